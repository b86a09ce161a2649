// Timer2: the Statistics box, the times label, the handle of a playback and programmed
// recording. Nobody need be at the window: the tick never waits on a modal box, and what its
// commands report stands in notices once its work is done.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/BackgroundSave.h"
#include "app/FreeSpace.h"
#include "app/FrmSettings.h"
#include "app/OrvaneQuenlo.h"
#include "app/PlaySlider.h"
#include "app/ProgrammedNotices.h"
#include "app/RecordingNames.h"
#include "app/TakeMonitor.h"
#include "capture/ProgrammedTimes.h"

namespace orvane::recorder {

void OrvaneQuenlo::Timer2Tick() {
  // A dialog of a handler does not hold the tick up; only the tick's own wait does.
  if (inTick_ || closed_) return;
  const InTick inTick(inTick_);
  if (!timesBuilt_ || timesStart_ != state_.StartTime || timesStop_ != state_.StopTime) {
    timesText_ = TimesText(state_);
    timesStart_ = state_.StartTime;
    timesStop_ = state_.StopTime;
    timesBuilt_ = true;
  }
  const std::string& times = timesText_;
  // Before the statistics, whose first status would report the end as its own failure.
  WatchTake();
  // Its own capture object: a handler waiting in a message box may be half-way through a
  // status reply of capture_.
  DeferredMessages statusFailures;
  Capture status(service_, statusFailures, state_);
  status.GetStatistics();
  if (!state_.ManualRecording) {
    state_.StatisticsText += ProgrammedStatistics(state_.AutomaticSave, times);
  }
  statisticsLabel_->setText(QString::fromStdString(state_.StatisticsText));
  const QString timesText = QString::fromStdString(times);
  FrmSettings& settings = LoadedSettings();
  if (settings.TimesLabelText() != timesText) settings.SetTimesLabelText(timesText);
  if (state_.PlaybackActive) FollowPlayback(status);
  ReportStatusFailures(statusFailures);

  const auto now = clock_.Now();
  if (ProgrammedStartDue(state_, now)) ProgrammedStart();
  if (ProgrammedStopDue(state_, now)) ProgrammedStop();
  if (monitor_->SilenceStopDue()) SilenceStop();
  monitor_->ShowTimes();
}

void OrvaneQuenlo::ReportStatusFailures(DeferredMessages& failures) {
  std::string text = failures.Take();
  if (text != statusFailures_ && !text.empty()) dialogs_.ShowNotice(text);
  statusFailures_ = std::move(text);
}

void OrvaneQuenlo::FollowPlayback(Capture& playback) {
  const std::int32_t position = playback.GetPosition();
  if (playback.IsPlaying()) {
    if (!slider1_->isSliderDown()) slider1_->setValue(position);
  } else {
    state_.PlaybackActive = false;
    slider1_->setValue(playFrom_);
    cmdStop_->setEnabled(false);
    cmdPlay_->setEnabled(true);
    cmdSave_->setEnabled(true);
    FocusOn(cmdPlay_);
  }
}

void OrvaneQuenlo::ProgrammedStart() {
  DeferredMessages failures;
  Capture unattended(service_, failures, state_, sources_);
  // Nobody may be there to be asked: a take not saved is kept for the next start.
  if (const std::string kept = KeepUnsavedTake(unattended); !kept.empty()) {
    failures.ShowMessage(kept);
  }
  OpenFreshCapture(unattended);
  unattended.ConfigureCapture();
  unattended.StartRecording();
  takeUnsaved_ = true;
  takeProgrammed_ = true;
  state_.ProgrammedActive = true;
  SetButtons(false, true, false, false);
  FocusOn(cmdStop_);
  monitor_->TakeStarted();
  // The recording runs first; what went wrong, and a disk that will not hold it, stand beside
  // it without holding up the ticks that will stop it.
  if (const std::string warning = FreeSpaceWarningText(); !warning.empty())
    failures.ShowMessage(warning);
  if (!failures.Empty()) dialogs_.ShowNotice(failures.Take());
}

void OrvaneQuenlo::SilenceStop() {
  if (state_.ProgrammedActive && !state_.ManualRecording) {
    ProgrammedStop("\r\nStopped on silence: no sound for " + std::to_string(state_.StopOnSilence) +
                   " s.");
    return;
  }
  StopClick();
}

void OrvaneQuenlo::ProgrammedStop(const std::string& why) {
  DeferredMessages failures;
  Capture unattended(service_, failures, state_);
  unattended.StopRecording();
  monitor_->TakeEnded();
  cmdSave_->setEnabled(true);
  cmdPlay_->setEnabled(true);
  cmdStop_->setEnabled(false);
  FocusOn(cmdSave_);
  const std::int32_t length = unattended.GetPosition() >= 1 ? unattended.GetPosition() : 0;
  slider1_->setMaximum(length >= 1 ? length : 10);
  state_.ProgrammedActive = false;
  state_.ProgrammedDone = true;
  const std::string lengthNote = why + LengthNote(length, ProgrammedSpan(TimesOf(state_)));
  if (!state_.AutomaticSave) {
    std::string notice = ReadyNotice() + lengthNote;
    if (!failures.Empty()) notice += "\r\n\r\n" + failures.Take();
    dialogs_.ShowNotice(notice);
    LoadedSettings().SelectManualRecording();
    return;
  }
  state_.AutoSaveName = AutomaticFileName(state_);
  const std::string folder = QDir::toNativeSeparators(QDir::currentPath()).toStdString();
  // The save takes the recording before this tick ends, and is waited for after it: the ticks
  // go on meanwhile (an hour's take in MP3 takes minutes), and so does what they start.
  BackgroundSave* save =
      automaticSaves_
          .emplace_back(std::make_unique<BackgroundSave>(service_, state_, state_.AutoSaveName))
          .get();
  if (!failures.Empty()) save->stopFailures.ShowMessage(failures.Take());
  save->Start();
  QTimer::singleShot(0, this, [this, save, take = take_, folder, lengthNote] {
    FinishAutomaticSave(save, take, folder, lengthNote);
  });
}

void OrvaneQuenlo::FinishAutomaticSave(BackgroundSave* save, int take, const std::string& folder,
                                       const std::string& lengthNote) {
  const bool stopped = save->Finish();
  const bool saved = save->messages.Empty() && !stopped;
  std::string notice = saved ? SavedNotice(save->path, folder) : NotSavedNotice(save->path, folder);
  // A programmed start during the save has put a take of its own in place, not saved yet.
  if (saved && take == take_) takeUnsaved_ = false;
  if (!save->converted.empty()) notice += "\r\n" + save->converted;
  if (!save->messages.Empty()) save->stopFailures.ShowMessage(save->messages.Take());
  notice += lengthNote;
  if (!save->stopFailures.Empty()) notice += "\r\n\r\n" + save->stopFailures.Take();
  automaticSaves_.remove_if(
      [save](const std::unique_ptr<BackgroundSave>& run) { return run.get() == save; });
  dialogs_.ShowNotice(notice);
  LoadedSettings().SelectManualRecording();
}

void OrvaneQuenlo::CheckFreeSpace() {
  if (const std::string warning = FreeSpaceWarningText(); !warning.empty())
    dialogs_.ShowMessage(warning);
}

std::string OrvaneQuenlo::FreeSpaceWarningText() const {
  return ProgrammedFreeSpaceWarning(state_, spoolFolder_, QDir::currentPath().toStdString());
}

}  // namespace orvane::recorder
