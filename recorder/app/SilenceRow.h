#pragma once
// The settings window's "Stop after [N] s of silence" row, beneath its other controls: a take
// that has had no peak above -60 dB (the meter's silence) for N seconds stops by itself; 0, the
// default, never stops. The spin box changes StopOnSilence at once.
#include <QObject>
#include <QRect>

#include <cstdint>

#include "capture/RecordingState.h"

class QLabel;
class QSpinBox;
class QWidget;

namespace orvane::recorder {

inline constexpr std::int32_t kMaxStopOnSilence = 24 * 3600;  // seconds

// Places in the settings window's client area; the window grew by this row.
inline constexpr char kLblStopAfterCaption[] = "Stop after";
inline const QRect kLblStopAfterPlace(8, 366, 57, 22);
inline const QRect kSpnStopOnSilencePlace(64, 366, 65, 22);
inline constexpr char kLblSilenceCaption[] = "s of silence";
inline const QRect kLblSilencePlace(136, 366, 81, 22);
inline constexpr char kSpnStopOnSilenceTooltip[] =
    "Seconds without a peak above -60 dB after which a recording stops by itself; 0 = never";

class SilenceRow : public QObject {
  Q_OBJECT

 public:
  SilenceRow(QWidget* window, RecordingState& state);

  QSpinBox* SpinBox() const { return spnStopOnSilence_; }
  // Shows StopOnSilence.
  void Load();

 private:
  RecordingState& state_;
  QLabel* lblStopAfter_ = nullptr;
  QSpinBox* spnStopOnSilence_ = nullptr;
  QLabel* lblSilence_ = nullptr;
};

}  // namespace orvane::recorder
