// Timer2: the Statistics box, the times label and programmed recording.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/FreeSpace.h"
#include "app/FrmSettings.h"
#include "app/OrvaneQuenlo.h"
#include "app/RecordingNames.h"
#include "capture/CommandText.h"

namespace orvane {

void OrvaneQuenlo::Timer2Tick() {
  if (busy_ > 0 || closed_) return;
  const Busy busy(busy_);
  if (!timesBuilt_ || timesStart_ != state_.StartTime || timesStop_ != state_.StopTime) {
    timesText_ = TimesText(state_);
    timesStart_ = state_.StartTime;
    timesStop_ = state_.StopTime;
    timesBuilt_ = true;
  }
  const std::string& times = timesText_;
  capture_.GetStatistics();
  if (!state_.ManualRecording) {
    state_.StatisticsText += "Programmed recording";
    state_.StatisticsText += state_.AutomaticSave ? " (automatic save)" : " (manual save)";
    state_.StatisticsText += "\r\n\r\n" + times;
  }
  StatisticsLabel_->setText(QString::fromStdString(state_.StatisticsText));
  const QString timesText = QString::fromStdString(times);
  FrmSettings& settings = LoadedSettings();
  if (settings.TimesLabelText() != timesText) settings.SetTimesLabelText(timesText);

  const auto now = clock_.Now();
  if (now > state_.StartTime && !state_.ProgrammedDone && !state_.ManualRecording &&
      !state_.ProgrammedActive) {
    ProgrammedStart();
  }
  if (now > state_.StopTime && !state_.ProgrammedDone && !state_.ManualRecording) {
    ProgrammedStop();
  }
}

void OrvaneQuenlo::ProgrammedStart() {
  capture_.OpenCapture();
  capture_.ConfigureCapture();
  capture_.StartRecording();
  state_.ProgrammedActive = true;
  SetButtons(false, true, false, false);
  // Nobody may be at the window: the recording starts first, and the warning stands beside
  // it without holding up the ticks that will stop it.
  if (const std::string warning = FreeSpaceWarningText(); !warning.empty())
    dialogs_.ShowNotice(warning);
}

void OrvaneQuenlo::ProgrammedStop() {
  capture_.StopRecording();
  cmdSave_->setEnabled(true);
  cmdPlay_->setEnabled(true);
  cmdStop_->setEnabled(false);
  Slider1_->setMaximum(capture_.GetPosition() >= 1 ? capture_.GetPosition() : 10);
  state_.ProgrammedActive = false;
  state_.ProgrammedDone = true;
  if (state_.AutomaticSave) {
    state_.AutoSaveName = AutomaticFileName(state_);
    SaveInBackground(state_.AutoSaveName);
    dialogs_.ShowMessage("Recording has been saved\r\nFilename: " + state_.AutoSaveName);
  } else {
    dialogs_.ShowMessage("Recording is ready\r\nDon't forget to save recording...");
  }
  LoadedSettings().SelectManualRecording();
}

void OrvaneQuenlo::CheckFreeSpace() {
  if (const std::string warning = FreeSpaceWarningText(); !warning.empty())
    dialogs_.ShowMessage(warning);
}

std::string OrvaneQuenlo::FreeSpaceWarningText() const {
  if (state_.ManualRecording) return {};
  const auto seconds = (state_.StopTime - state_.StartTime).count();
  const std::int64_t bytesPerSecond =
      static_cast<std::int64_t>(BlockAlignment(state_.SampleBits, state_.ChannelCount)) *
      state_.SampleRate;
  std::vector<std::string> folders{spoolFolder_};
  if (state_.AutomaticSave) folders.push_back(QDir::currentPath().toStdString());
  return FreeSpaceWarning(folders, seconds, bytesPerSecond);
}

}  // namespace orvane
