#pragma once
// Timed playback of the song, column by column from StartColumn to SongEnd, through the
// composer's NoteOn, NoteOff and SelectInstrument so that the channel state is shared with live
// editing. Knows nothing of windows: Run can be called on a thread of its own, and the play
// cursor follows through a PlaybackObserver.
//
// Run performs the whole playback and returns only after the note-offs of every note still
// sounding. One Run at a time: a new playback starts once the previous Run has returned, which
// EndNow makes immediate (PlaybackThread does both without blocking its caller).
//
// Through an output that plays ahead of time (MidiOutput::BeginAhead), each column's messages
// go out kLookAheadMs before the column's moment, stamped with it, but never before the moment
// of the column before: so at most the next column is ever queued, and Stop still finds exactly
// one more column to play. A tempo change moves the queued column to its new moment; EndNow
// drops its note-ons. The observer hears of a column when it is heard, AheadLatencyMs after its
// moment, and of the end once the last note-offs are heard. Other outputs get each column's
// messages at its moment, as Run sends them without look-ahead.
//
// Locking: the grids, TrackVisible, StartColumn and SongEnd are read under Composer::SongLock,
// one short hold per column. ColumnInterval is read atomically at every check of a wait;
// SetTempo and the requests wake the wait in progress, so a new tempo applies to it at once. The
// MIDI channel state (CurrentChannel, DrumChannel, DrumNote) belongs to the engine while Run runs;
// the window keeps the controls that would use it disabled.
#include <array>
#include <atomic>
#include <cstdint>

#include "core/Composer.h"
#include "midi/PlaybackRequests.h"

namespace orvane::composer {

class Clock;
class PlaybackObserver;

class PlaybackEngine {
 public:
  static constexpr uint32_t kLookAheadMs = 100;

  PlaybackEngine(Composer& composer, Clock& clock) : state_(composer), playClock_(clock) {}
  PlaybackEngine(const PlaybackEngine&) = delete;
  PlaybackEngine& operator=(const PlaybackEngine&) = delete;

  // Plays the song: Begin; then, until a stop is requested or the end is passed, one wait of
  // ColumnInterval milliseconds, PlayColumn and Advance; then one more wait and Finish.
  // Stop is tested only before each wait, so after it one more column sounds and the sound
  // ends one interval after it. EndNow is tested at every check of a wait: Run skips the
  // rest, sends the note-offs and returns.
  void Run(PlaybackRequests& requests, PlaybackObserver* observer = nullptr);

  // Tempo 20..300 for the song (Composer::SetTempo), also in the wait in progress.
  void SetTempo(int tempo);
  // Ends the wait in progress so that it re-reads ColumnInterval and the requests. Call it
  // after setting a request.
  void Wake();

  // The steps of Run, for callers that time the columns themselves.
  void Begin();       // PlayPosition = StartColumn, forgets every track, FindSongEnd; no sound
  void PlayColumn();  // note messages of column PlayPosition, visible tracks in track order
  bool Advance();     // PlayPosition + 1; false once it is past SongEnd
  void Finish();      // note-offs of the sounding notes; CurrentChannel = last visible track

  int PlayPosition() const { return position_; }  // column 0..1001 that plays next
  uint32_t TickMark() const { return mark_; }     // tick count at which the last wait began

 private:
  bool WaitOneInterval(const PlaybackRequests& requests);  // false when ended by EndNow
  void RunAhead(PlaybackRequests& requests, PlaybackObserver* observer);
  void PlayTrack(int track, int16_t cell, int16_t instrument);

  Composer& state_;
  Clock& playClock_;
  int position_ = 0;
  uint32_t mark_ = 0;
  std::array<int16_t, kTrackCount>
      lastInstrument_{};  // instrument of the last note started, -1 none
  // Where each track's sounding note-on went. Kept explicitly rather than deduced from the
  // cell played before: a track whose first column played is a held cell has nothing to end.
  std::array<SoundingNote, kTrackCount> sounding_{};
};

}  // namespace orvane::composer
