/*
 * Builds the row that sets after how much silence a recording stops, and keeps its spin box and
 * the recording state in step. Edits reach the state through the valueChanged connection; Load
 * brings the state's value into the box. The state is held by reference and must outlive the row.
 */
#include "app/SilenceRow.h"

#include <QLabel>
#include <QSpinBox>

namespace orvane::recorder {

namespace {

QLabel* RowLabel(const char* name, const char* caption, const QRect& place, QWidget* window) {
  auto* label = new QLabel(caption, window);
  label->setObjectName(name);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

}  // namespace

SilenceRow::SilenceRow(QWidget* window, RecordingState& state) : QObject(window), state_(state) {
  lblStopAfter_ = RowLabel("lblStopAfter", kLblStopAfterCaption, kLblStopAfterPlace, window);
  spnStopOnSilence_ = new QSpinBox(window);
  spnStopOnSilence_->setObjectName("spnStopOnSilence");
  spnStopOnSilence_->setGeometry(kSpnStopOnSilencePlace);
  spnStopOnSilence_->setRange(0, kMaxStopOnSilence);
  spnStopOnSilence_->setToolTip(kSpnStopOnSilenceTooltip);
  lblStopAfter_->setBuddy(spnStopOnSilence_);
  lblSilence_ = RowLabel("lblSilence", kLblSilenceCaption, kLblSilencePlace, window);
  // Loaded before the connection is made, so that filling the box for the first time does not
  // write to the state.
  Load();
  connect(spnStopOnSilence_, &QSpinBox::valueChanged, this,
          [this](int seconds) { state_.StopOnSilence = seconds; });
}

// Once connected, a value that changes the box is also stored back, as the box holds it after
// limiting it to its range.
void SilenceRow::Load() { spnStopOnSilence_->setValue(state_.StopOnSilence); }

}  // namespace orvane::recorder
