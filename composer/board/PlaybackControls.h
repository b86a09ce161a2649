#pragma once
// What the window's playback controls and instrument preview ask of the sound side. The window
// owns the buttons, the tempo bar and the device menu; its TransportControls call these after
// their own steps (focus back to the board, the button states). The sound side plugs in its
// implementation with MainWindow::SetPlaybackControls.
namespace orvane::composer {

class PlaybackControls {
 public:
  virtual ~PlaybackControls() = default;
  // "Play" chosen while stopped. The Composer's playback has already started and the controls
  // are locked; when the song ends the implementation calls TransportControls::PlaybackFinished
  // or, while its last notes still sound, PlaybackReachedEnd.
  virtual void Play() = 0;
  // "Stop" chosen while playing; the controls are already unlocked and the Composer's playback
  // has ended.
  virtual void Stop() = 0;
  // An instrument box choice made while not loading: the 250 ms preview of the edit track.
  virtual void PreviewInstrument() = 0;
  // The window closes: playback ends at once with its note-offs; on return nothing more is
  // sent, so the output may be closed.
  virtual void EndNow() {}
};

}  // namespace orvane::composer
