#pragma once
// "Pause" of the main window: on while a manual take records, it pauses the take and then reads
// "Resume". A programmed take is never paused, for its length is what was programmed.
#include <QObject>

#include "capture/Dialogs.h"
#include "capture/RecordingState.h"
#include "service/MediaService.h"

class QPushButton;
class QWidget;

namespace orvane::recorder {

class TakeMonitor;

class PauseButton : public QObject {
  Q_OBJECT

 public:
  // Builds the button on `window`; it follows the takes that `monitor` is told of.
  PauseButton(QWidget* window, MediaService& service, Dialogs& dialogs, RecordingState& state,
              TakeMonitor& monitor);

  QPushButton* Button() const { return cmdPause_; }
  void PauseClick();

 private:
  void RecordingChanged(bool recording);
  void ShowPaused(bool paused);

  MediaService& service_;
  Dialogs& dialogs_;
  RecordingState& state_;
  TakeMonitor& monitor_;
  QPushButton* cmdPause_ = nullptr;
};

}  // namespace orvane::recorder
