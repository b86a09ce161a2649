#pragma once
// Play, Stop, Return to Start and the tempo bar, and which controls playback locks: the tool
// and track frames, the instrument box, Return to Start and the file and Flip Notes items.
// The sound itself is behind PlaybackControls; until a sound backend plugs in, nothing plays.
#include <QAction>
#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "board/PlaybackControls.h"

namespace orvane::composer {

class BoardView;
class Composer;
class MainWindowUi;

class TransportControls : public QObject {
  Q_OBJECT
 public:
  TransportControls(Composer& core, const MainWindowUi& ui, BoardView& board);
  ~TransportControls() override;

  void SetPlaybackControls(PlaybackControls* controls);  // not owned; null: nothing plays
  PlaybackControls& Playback() { return *playback_; }

  // The song ended or was stopped from the sound side: Stop pressed, controls back.
  void PlaybackFinished();  // and the board redrawn
  void PlaybackReachedEnd();
  // The window closes: playback ends at once, whatever it was doing.
  void EndNow();
  // The tempo bar's value shown and taken, as at the start.
  void TempoChanged(int value);
  bool Locked() const { return locked_; }  // playback runs: no undo, redo or file commands

  std::function<void()> OnSongEdited;   // the tempo changed outside a drag, or a drag ended
  std::function<void()> OnLockChanged;  // after Locked() changed

 private:
  void PlayClicked();
  void StopClicked();
  void RewindClicked();
  void SetLocked(bool locked);
  void ShowStopped();

  Composer& core_;
  const MainWindowUi& ui_;
  BoardView& board_;
  std::unique_ptr<PlaybackControls> silent_;
  PlaybackControls* playback_ = nullptr;
  std::vector<QWidget*> lockedControls_;
  std::vector<QAction*> lockedItems_;
  bool locked_ = false;
};

}  // namespace orvane::composer
