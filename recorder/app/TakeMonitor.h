#pragma once
// The main window's view of a take as it arrives: the input's level (a bar with a held peak and
// the peak in dB, read ten and more times a second), a mark when the take has been silent for
// SilenceWatch::kSilentMs, the time recorded, the time a programmed recording has left, and the
// countdown to a programmed start. Its controls sit in the window's free column (see
// MainWindowControls.h); the window tells it when a take starts and ends.
//
// The level comes from "status capture level", which the media service answers from a peak the
// audio thread keeps without waiting; reading it here costs the recording nothing else.
#include <QObject>

#include <chrono>
#include <optional>

#include "app/Clock.h"
#include "app/LevelHold.h"
#include "app/SilenceWatch.h"
#include "capture/RecordingState.h"
#include "service/MediaService.h"

class QGroupBox;
class QLabel;
class QTimer;
class QWidget;

namespace orvane::recorder {

class LevelBar;

class TakeMonitor : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMeterIntervalMs = 50;

  // Builds the controls on `window`; MeterTimer starts at once.
  TakeMonitor(QWidget* window, MediaService& service, RecordingState& state, Clock& clock);

  QTimer* MeterTimer() const { return meterTimer_; }
  bool Recording() const { return recordingSince_.has_value(); }

  // A recording has just started.
  void TakeStarted();
  // The take is paused or goes on again: the elapsed time stands meanwhile, the meter still
  // reads the input, and silence is not watched.
  void SetPaused(bool paused);
  bool Paused() const { return pausedAt_.has_value(); }
  // The take has been silent for StopOnSilence seconds (not counting a pause), and is to stop.
  bool SilenceStopDue() const;
  // The recording has stopped, or a fresh device has dropped it; a no-op when none records.
  void TakeEnded();
  // The times as they stand now (Timer2's ticks).
  void ShowTimes();
  // One reading of the level while a take records (MeterTimer's ticks).
  void MeterTick();

 signals:
  // A take started (true) or ended (false).
  void RecordingChanged(bool recording);

 private:
  void ShowLevel();

  MediaService& service_;
  RecordingState& state_;
  Clock& clock_;
  std::optional<std::chrono::sys_seconds> recordingSince_;
  std::optional<std::chrono::sys_seconds> pausedAt_;
  std::chrono::seconds pausedFor_{0};  // earlier pauses of the take
  LevelHold hold_;
  SilenceWatch silence_;
  QGroupBox* frmLevel_ = nullptr;
  LevelBar* picLevel_ = nullptr;
  QLabel* lblLevel_ = nullptr;
  QGroupBox* frmTakeTime_ = nullptr;
  QLabel* lblElapsed_ = nullptr;
  QLabel* lblTimeLeft_ = nullptr;
  QLabel* lblCountdown_ = nullptr;
  QTimer* meterTimer_ = nullptr;
};

}  // namespace orvane::recorder
