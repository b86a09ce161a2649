#pragma once
// Playback and the instrument preview for the window: the playback engine on its own thread
// with the steady clock; the board draws the play cursor on the window's thread from the
// columns the playback thread posts. The window's thread never waits for the playback thread
// (except when the window closes, which ends the playback at once first), and the playback thread
// never touches a widget.
#include <QObject>
#include <list>
#include <memory>

#include "board/PlaybackControls.h"
#include "midi/PlaybackEngine.h"
#include "midi/PlaybackThread.h"
#include "midi/SteadyClock.h"

namespace orvane::composer {

class MainWindow;

class SoundPlayback : public QObject, public PlaybackControls {
  Q_OBJECT
 public:
  static constexpr int kPreviewMs = 250;

  // Installs itself as the window's playback controls; the window must outlive it.
  explicit SoundPlayback(MainWindow& window);
  ~SoundPlayback() override;

  void Play() override;
  void Stop() override;
  void PreviewInstrument() override;
  void EndNow() override;

  int CursorColumn() const;  // board column of the play cursor, -1 none

 signals:
  // Posted from the playback thread; run counts the playbacks from 1.
  void columnPlayed(int run, int column);
  void endReached(int run);
  void playbackEnded(int run);

 private:
  class RunObserver;
  void ColumnPlayed(int run, int column);
  void EndReached(int run);
  void PlaybackEnded(int run);

  MainWindow& window_;
  SteadyClock clock_;
  PlaybackEngine engine_;
  std::list<std::unique_ptr<RunObserver>> observers_;  // of the runs that may still report
  int run_ = 0;                                        // the latest playback
  PlaybackThread thread_;  // last: it ends before the engine and the observers go
};

}  // namespace orvane::composer
