#pragma once
// What the play cursor needs to hear from a running playback. Called on the thread that runs
// PlaybackEngine::Run, between column steps; implementations must return quickly and must not
// take Composer::SongLock for long, since the next deadline is already counting.
namespace orvane::composer {

class PlaybackObserver {
 public:
  virtual ~PlaybackObserver() = default;
  // Column 0..1000 has just sounded; the cursor moves onto it.
  virtual void ColumnPlayed(int column) = 0;
  // The column just played was past or at SongEnd: playback stops as if Stop had been chosen,
  // after one more wait and the note-offs. Called right after the last ColumnPlayed.
  virtual void EndReached() {}
  // Run is about to return: every note has ended. Nothing of this run follows.
  virtual void PlaybackEnded() {}
};

}  // namespace orvane::composer
