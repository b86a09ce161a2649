/*
 * Builds the level and time displays of the main window and keeps them current while a take
 * records. recordingSince_ governs the rest: TakeStarted sets it, TakeEnded clears it, and without
 * it meter ticks, pauses and the silence stop have no effect. A timer started at construction
 * reads the level and feeds each peak to both the held level and the silence watch. The silence
 * stop is only reported here, not carried out.
 */
#include "app/TakeMonitor.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include <cmath>

#include "app/DeferredMessages.h"
#include "app/LevelBar.h"
#include "app/MainWindowControls.h"
#include "capture/Capture.h"
#include "capture/ProgrammedTimes.h"

namespace orvane::recorder {

namespace {

QLabel* NewLabel(const char* name, const QRect& place, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(place);
  // Otherwise QLabel would guess from the text whether to show it as rich text.
  label->setTextFormat(Qt::PlainText);
  return label;
}

void SetText(QLabel* label, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  // Called many times a second, so a text that has not changed is not set again.
  if (label->text() != shown) label->setText(shown);
}

}  // namespace

TakeMonitor::TakeMonitor(QWidget* window, MediaService& service, RecordingState& state,
                         Clock& clock)
    : QObject(window), service_(service), state_(state), clock_(clock) {
  frmLevel_ = new QGroupBox(kFrmLevelCaption, window);
  frmLevel_->setObjectName("frmLevel");
  frmLevel_->setGeometry(kFrmLevelPlace);
  picLevel_ = new LevelBar(frmLevel_);
  picLevel_->setObjectName("picLevel");
  picLevel_->setGeometry(kPicLevelPlace);
  picLevel_->setToolTip(kPicLevelTooltip);
  lblLevel_ = NewLabel("lblLevel", kLblLevelPlace, frmLevel_);

  frmTakeTime_ = new QGroupBox(kFrmTakeTimeCaption, window);
  frmTakeTime_->setObjectName("frmTakeTime");
  frmTakeTime_->setGeometry(kFrmTakeTimePlace);
  lblElapsed_ = NewLabel("lblElapsed", kLblElapsedPlace, frmTakeTime_);
  lblTimeLeft_ = NewLabel("lblTimeLeft", kLblTimeLeftPlace, frmTakeTime_);
  lblCountdown_ = NewLabel("lblCountdown", kLblCountdownPlace, frmTakeTime_);

  meterTimer_ = new QTimer(this);
  meterTimer_->setObjectName("MeterTimer");
  meterTimer_->setInterval(kMeterIntervalMs);
  connect(meterTimer_, &QTimer::timeout, this, &TakeMonitor::MeterTick);
  meterTimer_->start();
}

void TakeMonitor::TakeStarted() {
  recordingSince_ = clock_.Now();
  // Pauses and levels of an earlier take must not carry over into this one.
  pausedAt_.reset();
  pausedFor_ = std::chrono::seconds(0);
  hold_.Clear();
  silence_.Start(clock_.TickMs());
  ShowLevel();
  ShowTimes();
  emit RecordingChanged(true);
}

void TakeMonitor::SetPaused(bool paused) {
  // Repeating the present state would do harm: a second pause would move pausedAt_ forward and
  // lose paused time, and a second resume would read an empty pausedAt_.
  if (!recordingSince_ || paused == Paused()) return;
  if (paused) {
    pausedAt_ = clock_.Now();
  } else {
    pausedFor_ += clock_.Now() - *pausedAt_;
    pausedAt_.reset();
    // What was silent before the pause does not count towards a stop on silence.
    silence_.Start(clock_.TickMs());
  }
  ShowLevel();
  ShowTimes();
}

bool TakeMonitor::SilenceStopDue() const {
  return recordingSince_ && !Paused() && state_.StopOnSilence > 0 &&
         silence_.SilentForMs(clock_.TickMs()) >= std::int64_t{state_.StopOnSilence} * 1000;
}

void TakeMonitor::TakeEnded() {
  if (!recordingSince_) return;
  // State and displays change before the signal goes out, so a directly connected slot finds
  // Recording() already false.
  recordingSince_.reset();
  pausedAt_.reset();
  hold_.Clear();
  ShowLevel();
  ShowTimes();
  emit RecordingChanged(false);
}

void TakeMonitor::ShowTimes() {
  const auto now = clock_.Now();
  // The elapsed time leaves the pauses out.
  std::optional<std::chrono::sys_seconds> since = recordingSince_;
  // Pauses push the start forward. A take begun at 100 s with 5 s of earlier pauses, paused at 120
  // s and shown at 130 s, counts from 115 s and reads 0:00:15. During a pause the start moves
  // along with now, so the figure stands still.
  if (since) *since += pausedFor_ + (pausedAt_ ? now - *pausedAt_ : std::chrono::seconds(0));
  const TakeTimeTexts texts = TakeTimes(state_, since, now);
  SetText(lblElapsed_, texts.elapsed);
  SetText(lblTimeLeft_, texts.timeLeft);
  SetText(lblCountdown_, texts.countdown);
}

void TakeMonitor::MeterTick() {
  if (!recordingSince_) return;
  // Only there to satisfy Capture's constructor: GetLevel gives a failure as 0 and shows no
  // message.
  DeferredMessages none;
  const std::int32_t peak = Capture(service_, none, state_).GetLevel();
  const std::int64_t now = clock_.TickMs();
  // Both get the same tick. Silence is fed during a pause as well, but resuming starts it afresh.
  hold_.Feed(peak, now);
  silence_.Feed(peak, now);
  ShowLevel();
}

void TakeMonitor::ShowLevel() {
  picLevel_->SetLevels(hold_.LevelDb(), hold_.HoldDb());
  const std::int64_t tick = clock_.TickMs();
  // The mark has its own fixed limit, apart from StopOnSilence: a take can be marked long before
  // it stops, or without ever stopping.
  const bool silent = recordingSince_ && !Paused() && silence_.Silent(tick);
  std::string text;
  if (silent) {
    text = "Silent for " + ClockText(std::chrono::seconds(silence_.SilentForMs(tick) / 1000));
  } else if (recordingSince_) {
    text = hold_.HoldDb() <= kMeterFloorDb
               ? "Peak < " + std::to_string(static_cast<int>(kMeterFloorDb)) + " dB"
               : "Peak " + std::to_string(static_cast<int>(std::lround(hold_.HoldDb()))) + " dB";
  }
  SetText(lblLevel_, text);
  const QColor colour = silent ? QColor(192, 0, 0) : QColor(Qt::black);
  if (lblLevel_->palette().color(QPalette::WindowText) != colour) {
    QPalette palette = lblLevel_->palette();
    palette.setColor(QPalette::WindowText, colour);
    lblLevel_->setPalette(palette);
  }
}

}  // namespace orvane::recorder
