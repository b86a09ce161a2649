/*
 * Switches a manual take between paused and running, and keeps the button's caption and enabled
 * state in step with the take. The monitor holds the paused flag: its RecordingChanged signal
 * resets the button, and a click reads the flag, sends the capture command and writes the flag
 * back only when that succeeded.
 */
#include "app/PauseButton.h"

#include <QPushButton>

#include "app/MainWindowControls.h"
#include "app/TakeMonitor.h"
#include "capture/Capture.h"

namespace orvane::recorder {

PauseButton::PauseButton(QWidget* window, MediaService& service, Dialogs& dialogs,
                         RecordingState& state, TakeMonitor& monitor)
    : QObject(window), service_(service), dialogs_(dialogs), state_(state), monitor_(monitor) {
  cmdPause_ = new QPushButton(kCmdPauseCaption, window);
  cmdPause_->setObjectName("cmdPause");
  cmdPause_->setGeometry(kCmdPausePlace);
  cmdPause_->setToolTip(kCmdPauseTooltip);
  cmdPause_->setEnabled(false);
  connect(cmdPause_, &QPushButton::clicked, this, &PauseButton::PauseClick);
  connect(&monitor_, &TakeMonitor::RecordingChanged, this, &PauseButton::RecordingChanged);
}

// Runs at both start and end of a take, so one that ended while paused does not leave "Resume" on
// the button.
void PauseButton::RecordingChanged(bool recording) {
  ShowPaused(false);
  cmdPause_->setEnabled(recording && state_.ManualRecording && !state_.ProgrammedActive);
}

void PauseButton::PauseClick() {
  if (!monitor_.Recording() || state_.ProgrammedActive) return;
  Capture capture(service_, dialogs_, state_);
  const bool pause = !monitor_.Paused();
  // On failure the flag and caption stay as they were, so the next click tries the same command
  // again.
  if (!(pause ? capture.PauseRecording() : capture.ResumeRecording())) return;
  monitor_.SetPaused(pause);
  ShowPaused(pause);
}

void PauseButton::ShowPaused(bool paused) {
  // A button's new text brings the shortcut of its own mnemonic, none here: the access key stays.
  const QKeySequence key = cmdPause_->shortcut();
  cmdPause_->setText(paused ? kCmdResumeCaption : kCmdPauseCaption);
  cmdPause_->setShortcut(key);
}

}  // namespace orvane::recorder
