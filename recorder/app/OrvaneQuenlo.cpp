/*
 * Leads one take at a time through recording, stopping, playing and saving, with state_ shared by
 * this window, the capture, the monitor and the settings window. Opening a fresh capture raises
 * take_ and clears takeUnsaved_; starting a recording sets that flag, and saving or keeping the
 * take clears it. Record, Reset and Settings replace the take, so they ask MayDropTake first.
 * Events still arrive while a dialog stands, so take_ is compared before and after it. A Stop
 * click and a take ended by the system both finish in TakeStopped.
 */
#include "app/OrvaneQuenlo.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "app/AccessKeys.h"
#include "app/BackgroundSave.h"
#include "app/DeferredMessages.h"
#include "app/FrmSettings.h"
#include "app/MainWindowControls.h"
#include "app/PauseButton.h"
#include "app/PendingRename.h"
#include "app/PlaySlider.h"
#include "app/ProgramTitle.h"
#include "app/ProgrammedNotices.h"
#include "app/QuitLabel.h"
#include "app/RecordingNames.h"
#include "app/SavePathDialog.h"
#include "app/StoredSettings.h"
#include "app/TakeMessages.h"
#include "app/TakeMonitor.h"
#include "app/WaveformView.h"
#include "capture/ProgrammedTimes.h"

namespace orvane::recorder {

OrvaneQuenlo::OrvaneQuenlo(MediaService& service, AppDialogs& dialogs, SettingsStore& store,
                           Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      service_(service),
      dialogs_(dialogs),
      store_(store),
      clock_(clock),
      capture_(service, dialogs, state_) {
  setObjectName("OrvaneQuenlo");
  BuildControls();
  // Load runs before the timer exists, so the first Timer2Tick finds the controls built and the
  // state read.
  Load();
  timer2_ = new QTimer(this);
  timer2_->setObjectName("Timer2");
  timer2_->setInterval(kTimerIntervalMs);
  connect(timer2_, &QTimer::timeout, this, &OrvaneQuenlo::Timer2Tick);
  timer2_->start();
}

OrvaneQuenlo::~OrvaneQuenlo() = default;

void OrvaneQuenlo::BuildControls() {
  setWindowTitle(kProgramTitle);
  setFixedSize(kMainClientWidth, kMainClientHeight);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, kLightGrey);
  setPalette(grey);
  setAutoFillBackground(true);
  // Half the client size, 236 by 163 pixels, is taken off the screen's centre to get the window's
  // top left corner. Without a screen the window keeps its default place.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() -
         QPoint(kMainClientWidth / 2, kMainClientHeight / 2));
  }

  for (const MainButtonRow& row : kButtons) {
    auto* button = new QPushButton(row.caption, this);
    button->setObjectName(row.name);
    button->setGeometry(row.place);
    button->setToolTip(row.tooltip);
    button->setEnabled(row.enabledAtStart);
  }
  // These lookups depend on the names in kButtons; renaming a row there without changing it here
  // leaves a null pointer.
  cmdReset_ = findChild<QPushButton*>("cmdReset");
  cmdRecord_ = findChild<QPushButton*>("cmdRecord");
  cmdStop_ = findChild<QPushButton*>("cmdStop");
  cmdPlay_ = findChild<QPushButton*>("cmdPlay");
  cmdSave_ = findChild<QPushButton*>("cmdSave");
  cmdSettings_ = findChild<QPushButton*>("cmdSettings");

  frame5_ = new QGroupBox(kFrame5Caption, this);
  frame5_->setObjectName("Frame5");
  frame5_->setGeometry(kFrame5Place);
  slider1_ = new PlaySlider(this);
  slider1_->setObjectName("Slider1");
  slider1_->setGeometry(kSlider1Place);
  slider1_->setToolTip(kSlider1Tooltip);
  slider1_->setRange(0, kSliderEmptyMaximum);
  slider1_->setValue(0);
  // The slider is a child of the window, not of Frame5 whose area it lies in, so it has to stand
  // above the frame to be seen and dragged.
  slider1_->raise();

  frame4_ = new QGroupBox(kFrame4Caption, this);
  frame4_->setObjectName("Frame4");
  frame4_->setGeometry(kFrame4Place);
  statisticsLabel_ = new QLabel(" ", frame4_);
  statisticsLabel_->setObjectName("StatisticsLabel");
  statisticsLabel_->setGeometry(kStatisticsLabelPlace);
  statisticsLabel_->setToolTip(kStatisticsLabelTooltip);
  statisticsLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  statisticsLabel_->setTextFormat(Qt::PlainText);
  QPalette white = statisticsLabel_->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  statisticsLabel_->setPalette(white);
  statisticsLabel_->setAutoFillBackground(true);

  label1_ = new QuitLabel(kLabel1Caption, this);
  label1_->setObjectName("Label1");
  label1_->setGeometry(kLabel1Place);
  label1_->setAttribute(Qt::WA_TranslucentBackground);
  // The monitor has to exist before the pause button, which is given a reference to it, and before
  // BuildWaveform, which connects to its meter timer.
  monitor_ = new TakeMonitor(this, service_, state_, clock_);
  pause_ = new PauseButton(this, service_, dialogs_, state_, *monitor_);
  SetAccessKeys(this, kMainAccessKeys);
  BuildWaveform();

  connect(cmdReset_, &QPushButton::clicked, this, &OrvaneQuenlo::ResetClick);
  connect(cmdRecord_, &QPushButton::clicked, this, &OrvaneQuenlo::RecordClick);
  connect(cmdStop_, &QPushButton::clicked, this, &OrvaneQuenlo::StopClick);
  connect(cmdPlay_, &QPushButton::clicked, this, &OrvaneQuenlo::PlayClick);
  connect(cmdSave_, &QPushButton::clicked, this, &OrvaneQuenlo::SaveClick);
  connect(cmdSettings_, &QPushButton::clicked, this, &OrvaneQuenlo::SettingsClick);
  connect(label1_, &QuitLabel::Clicked, this, &OrvaneQuenlo::QuitClick);
}

void OrvaneQuenlo::BuildWaveform() {
  waveform_ = new WaveformView(this);
  // A click moves the slider, which moves the mark: one play position, wherever it was set.
  connect(waveform_, &WaveformView::PositionClicked, slider1_, &QSlider::setValue);
  connect(slider1_, &QSlider::valueChanged, waveform_, &WaveformView::SetPosition);
  connect(monitor_->MeterTimer(), &QTimer::timeout, this, &OrvaneQuenlo::WaveformTick);
}

void OrvaneQuenlo::WaveformTick() {
  // The meter timer also fires outside a recording; returning here leaves the picture drawn by
  // ShowWholeTake in place.
  if (!monitor_->Recording()) return;
  waveform_->ShowPeaks(capture_.GetPeaks(waveform_->Columns(), kScrollingSpanMs), 0);
}

void OrvaneQuenlo::Load() {
  ReadSettingsAndReopen();
  ReadStoredInput(store_, state_);
  ReadStoredStopOnSilence(store_, state_);
  // Configuring comes after the reads above, so that the values they put into state_ are there
  // when it runs.
  capture_.ConfigureCapture();
  SetTimes(state_, FreshTimes(clock_.Now()));
  state_.MidiFileName.clear();
  state_.RenamePending = false;
}

FrmSettings& OrvaneQuenlo::LoadedSettings() {
  if (!settings_) {
    // The connections belong to the new window and are made once for it; repeating them on a
    // loaded window would run each slot several times. Signals emitted by the constructor itself
    // reach nobody here, because the connections follow it.
    settings_ = new FrmSettings(this, state_, clock_, dialogs_, sources_);
    connect(settings_, &FrmSettings::RecordEnabled, cmdRecord_, &QPushButton::setEnabled);
    connect(settings_, &FrmSettings::ProgrammedArmed, this, &OrvaneQuenlo::CheckFreeSpace);
    connect(settings_, &FrmSettings::InputChanged, this, &OrvaneQuenlo::InputChanged);
  }
  return *settings_;
}

void OrvaneQuenlo::InputChanged() {
  // The device refuses another input while it records; the take goes on from its own.
  if (monitor_->Recording()) {
    dialogs_.ShowMessage(
        "The recording in progress goes on from the input it started with; the input chosen is "
        "used from the next recording on.");
  }
}

void OrvaneQuenlo::SetButtons(bool record, bool stop, bool play, bool save) {
  cmdRecord_->setEnabled(record);
  cmdStop_->setEnabled(stop);
  cmdPlay_->setEnabled(play);
  cmdSave_->setEnabled(save);
}

void OrvaneQuenlo::FocusOn(QPushButton* button) {
  // Qt hands the focus of a button that goes off to the next one on, which after Record is
  // Settings: a second Space there would throw the running take away.
  button->setFocus(Qt::OtherFocusReason);
}

void OrvaneQuenlo::ShowWholeTake(Capture& capture) {
  // The slider's maximum is the take's length, set just before; an empty take leaves it at rest.
  const bool empty = slider1_->maximum() == kSliderEmptyMaximum;
  waveform_->ShowPeaks(empty ? std::vector<int>() : capture.GetPeaks(waveform_->Columns()),
                       empty ? 0 : slider1_->maximum());
  waveform_->SetPosition(slider1_->value());
}

void OrvaneQuenlo::ResetSlider() {
  // The waveform is cleared directly because the slider emits no valueChanged when it already
  // stands at 0.
  waveform_->Clear();
  slider1_->setMaximum(kSliderEmptyMaximum);
  slider1_->setValue(0);
  slider1_->update();
}

void OrvaneQuenlo::OpenFreshCapture(Capture& capture) {
  // SaveClick and MayDropTake note this number before a dialog and compare it afterwards. Without
  // the increase, a take started meanwhile would pass for the old one.
  ++take_;
  takeUnsaved_ = false;
  capture.OpenCapture();
}

void OrvaneQuenlo::ReadSettingsAndReopen() {
  // Monitoring of the old take ends before its capture is opened anew. The capture is only opened
  // here, so Load, ResetClick and SettingsClick each call ConfigureCapture afterwards.
  monitor_->TakeEnded();
  OpenFreshCapture(capture_);
  ReadStoredSettings(store_, state_);
  // Set after the stored settings are read, so these four values hold whatever the read left in
  // state_.
  state_.ManualRecording = true;
  state_.ProgrammedDone = false;
  state_.ProgrammedActive = false;
  state_.PlaybackActive = false;
}

void OrvaneQuenlo::RecordClick() {
  if (!MayDropTake()) return;
  OpenFreshCapture(capture_);
  capture_.ConfigureCapture();
  capture_.StartRecording();
  // The take counts as unsaved from its start, so Record, Reset or Settings cannot replace it
  // without passing the checks in MayDropTake.
  takeUnsaved_ = true;
  takeProgrammed_ = false;
  state_.StartTime = clock_.Now();
  // Stop has to be enabled before it is given the focus, since Qt gives none to a disabled widget.
  SetButtons(false, true, false, false);
  FocusOn(cmdStop_);
  monitor_->TakeStarted();
}

void OrvaneQuenlo::StopClick() {
  // A take the system has ended meanwhile is told as such, not as a stop that failed.
  if (WatchTake()) return;
  // Reached while a recording still runs and also when playback is to be stopped; TakeStopped
  // tells the two apart by PlaybackActive.
  capture_.StopRecording();
  TakeStopped(capture_);
}

// Works on the capture it is given: StopClick passes the window's own, whose messages go to the
// dialogs, and WatchTake one that collects them quietly.
void OrvaneQuenlo::TakeStopped(Capture& capture) {
  monitor_->TakeEnded();
  cmdSave_->setEnabled(true);
  cmdPlay_->setEnabled(true);
  cmdStop_->setEnabled(false);
  // In manual mode the position is the take's length only after a recording. After playback it is
  // just where playing ended, so the maximum stays: a take of 5000 ms stopped at 2000 ms while
  // playing keeps 5000.
  if (capture.GetPosition() <= 0) {
    slider1_->setMaximum(kSliderEmptyMaximum);
  } else if (state_.ManualRecording ? !state_.PlaybackActive : state_.ProgrammedActive) {
    slider1_->setMaximum(capture.GetPosition());
  }
  ShowWholeTake(capture);
  // ProgrammedActive and PlaybackActive are still needed here and for the focus, so they are
  // cleared only further down.
  if (state_.ProgrammedActive) state_.ProgrammedDone = true;
  FocusOn(state_.PlaybackActive ? cmdPlay_ : cmdSave_);
  state_.StopTime = clock_.Now();
  state_.ProgrammedActive = false;
  state_.PlaybackActive = false;
  // This loads the settings window, hidden, when there is none, so settings_ is set after any
  // stop.
  LoadedSettings().SelectManualRecording();
}

void OrvaneQuenlo::PlayClick() {
  playFrom_ = slider1_->value();
  capture_.PlayFrom(playFrom_);
  // TakeStopped relies on this flag to leave the slider's maximum alone and to give the focus back
  // to Play.
  state_.PlaybackActive = true;
  cmdStop_->setEnabled(true);
  cmdPlay_->setEnabled(false);
  FocusOn(cmdStop_);
}

void OrvaneQuenlo::SaveClick() {
  // The take can change both while the dialog stands and during the save, so this number is
  // checked after each.
  const int offered = take_;
  const auto path = AskSavePath(dialogs_, SaveDefaultName(state_));
  if (!path) return;
  if (take_ != offered) {
    dialogs_.ShowMessage(
        "The recording was not saved: a programmed recording has started in "
        "its place.");
    return;
  }
  std::string converted;
  bool stopped = false;
  DeferredMessages failures = SaveInBackground(*path, &converted, &stopped);
  // A programmed start during the save has put a take of its own in place, not saved yet.
  if (failures.Empty() && !stopped && take_ == offered) takeUnsaved_ = false;
  // Shown only once takeUnsaved_ is settled, because a message box lets further events in while it
  // stands.
  failures.ShowThrough(dialogs_);
  // A file that holds the take otherwise than it was recorded is never passed over in silence.
  if (!converted.empty()) dialogs_.ShowMessage(ConvertedSaveMessage(*path, converted));
}

DeferredMessages OrvaneQuenlo::SaveInBackground(const std::string& path, std::string* converted,
                                                bool* stopped) {
  // The file's outcome is taken out of save only after Finish, when the work has ended.
  BackgroundSave save(service_, state_, path);
  save.Start();
  *stopped = save.Finish();
  *converted = std::move(save.converted);
  // A member of a local object is not moved implicitly on return; without std::move this would ask
  // for a copy.
  return std::move(save.messages);
}

bool OrvaneQuenlo::WatchTake() {
  if (!monitor_->Recording()) return false;
  // The check uses a temporary Capture on the same service and state, with messages that are
  // thrown away, so a failure while polling raises no box.
  DeferredMessages quiet;
  Capture watch(service_, quiet, state_);
  const Capture::TakeState take = watch.CheckRecording();
  if (take == Capture::TakeState::kRecording) return false;
  // Noted now because TakeStopped clears ProgrammedActive.
  const bool programmed = state_.ProgrammedActive;
  watch.StopEndedRecording();
  TakeStopped(watch);
  const std::string text = TakeEndedMessage(take, watch.GetLength());
  if (programmed) {
    dialogs_.ShowNotice(text);
  } else {
    // After the tick that found it: the ticks go on while the box stands.
    QTimer::singleShot(0, this, [this, text] { dialogs_.ShowMessage(text); });
  }
  // True tells StopClick that the take has already been wound up, so it does not stop it a second
  // time.
  return true;
}

bool OrvaneQuenlo::MayDropTake() {
  // A take the system ended is told before anything is asked about it.
  WatchTake();
  if (!takeUnsaved_) return true;
  // A programmed take is not asked about: it is kept in its spool and a notice says so. An empty
  // one gives no notice and may simply go.
  if (takeProgrammed_) {
    if (const std::string kept = KeepUnsavedTake(capture_); !kept.empty()) {
      dialogs_.ShowNotice(kept);
    }
    return true;
  }
  DeferredMessages quiet;
  const std::int32_t length = Capture(service_, quiet, state_).GetLength();
  // A take of length 0 has nothing to lose, so no question is put.
  if (length <= 0) return true;
  const int asked = take_;
  // A programmed start while the question stood has put its own take in place of this one.
  return dialogs_.AskDiscard(DiscardQuestion(length)) && take_ == asked;
}

std::string OrvaneQuenlo::KeepUnsavedTake(Capture& capture) {
  if (!takeUnsaved_) return {};
  DeferredMessages quiet;
  // The length is read before the close, while the take is still open, and goes into the notice.
  // An empty result tells the caller that nothing was kept.
  const std::int32_t length = Capture(service_, quiet, state_).GetLength();
  if (length <= 0) return {};
  capture.CloseCaptureKeepingTake();
  // Cleared so that the same take is not kept or asked about again, and a later close takes the
  // plain CloseCapture way.
  takeUnsaved_ = false;
  return KeptTakeNotice(length);
}

void OrvaneQuenlo::ResetClick() {
  if (!MayDropTake()) return;
  ResetSlider();
  SetButtons(true, false, false, false);
  ReadSettingsAndReopen();
  state_.MidiFileName.clear();
  capture_.ConfigureCapture();
  DoPendingRename();
  // A loaded settings window still shows the options from before the reset, so it is brought in
  // line with the state just read.
  if (settings_) settings_->ShowState();
}

void OrvaneQuenlo::SettingsClick() {
  if (!MayDropTake()) return;
  FrmSettings& settings = LoadedSettings();
  settings.show();
  settings.raise();
  settings.activateWindow();
  ResetSlider();
  SetButtons(true, false, false, false);
  ReadSettingsAndReopen();
  capture_.ConfigureCapture();
  // Both calls follow the reading of the settings; made earlier, they would leave the window
  // showing values that the read then replaces.
  settings.SelectManualRecording();
  settings.ShowState();
}

void OrvaneQuenlo::QuitClick() {
  closed_ = true;
  emit QuitRequested();
}

void OrvaneQuenlo::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    // Set before anything else, so that a second close event arriving while a message box stands
    // does not repeat the work.
    closed_ = true;
    // Both timers stop before the capture is closed, so no tick works on a closed take.
    timer2_->stop();
    monitor_->MeterTimer()->stop();
    // Closing does not ask: a take not saved stays for the next start, as after a crash.
    if (takeUnsaved_) {
      capture_.CloseCaptureKeepingTake();
    } else {
      capture_.CloseCapture();
    }
    WriteStoredSettings(store_, state_);
    // Settings that cannot be written, or a rename that fails below, are told in a box and closing
    // goes on; the event is accepted either way.
    if (const std::string problem = store_.Flush(); !problem.empty()) {
      dialogs_.ShowMessage(problem);
    }
    DoPendingRename();
    if (settings_) settings_->close();
  }
  event->accept();
}

void OrvaneQuenlo::DoPendingRename() {
  if (const std::string problem = RenamePending(state_); !problem.empty()) {
    dialogs_.ShowMessage(problem);
  }
}

}  // namespace orvane::recorder
