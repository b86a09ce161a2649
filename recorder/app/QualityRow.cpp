/*
 * Puts two labelled spin boxes in the settings window and ties them to the recording state in both
 * directions. A change in a box goes into the state through its valueChanged connection, while
 * Load copies the state into the boxes with their signals held back. The row keeps a reference to
 * the state, which must outlive it; the window owns the row, its labels and its boxes.
 */
#include "app/QualityRow.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "capture/RecordingState.h"

namespace orvane::recorder {

namespace {

struct RowControl {
  const char* label;
  const char* labelName;
  const char* boxName;
  int left;  // of the label; its box follows it
  int labelWidth;
  int lowest, highest;
};

// The places read as the window's control table does: left, top, width, height.
constexpr RowControl kQuality{"Ogg, Opus, MP3 quality", "lblQuality",   "spnQuality", 8, 129,
                              kLowestQuality,           kHighestQuality};
constexpr RowControl kFlacLevel{"FLAC level", "lblFlacLevel",   "spnFlacLevel",   256,
                                65,           kLowestFlacLevel, kHighestFlacLevel};
constexpr int kBoxWidth = 49;
constexpr int kRowControlHeight = 22;

QSpinBox* Build(QWidget* window, const RowControl& control) {
  auto* label = new QLabel(control.label, window);
  label->setObjectName(control.labelName);
  label->setGeometry(control.left, kQualityRowTop, control.labelWidth, kRowControlHeight);
  auto* box = new QSpinBox(window);
  box->setObjectName(control.boxName);
  box->setRange(control.lowest, control.highest);
  // The box starts 8 pixels after its label ends: for the quality 8 + 129 + 8 = 145, so it ends at
  // 194, clear of the FLAC label at 256.
  box->setGeometry(control.left + control.labelWidth + 8, kQualityRowTop, kBoxWidth,
                   kRowControlHeight);
  label->setBuddy(box);
  return box;
}

}  // namespace

QualityRow::QualityRow(QWidget* window, RecordingState& state) : QObject(window), state_(state) {
  spnQuality_ = Build(window, kQuality);
  spnQuality_->setToolTip("Higher is better sound in larger files; 5 is the usual choice");
  spnFlacLevel_ = Build(window, kFlacLevel);
  spnFlacLevel_->setToolTip(
      "Higher is smaller files that take longer to save; the sound is the same");
  connect(spnQuality_, &QSpinBox::valueChanged, this,
          [this](int value) { state_.LossyQuality = value; });
  connect(spnFlacLevel_, &QSpinBox::valueChanged, this,
          [this](int value) { state_.FlacLevel = value; });
  Load();
}

void QualityRow::Load() {
  // Without the blockers setValue would write back into the state; a value outside a box's range
  // is shown as the nearest limit while the state keeps its own.
  const QSignalBlocker quality(spnQuality_);
  const QSignalBlocker level(spnFlacLevel_);
  spnQuality_->setValue(state_.LossyQuality);
  spnFlacLevel_->setValue(state_.FlacLevel);
}

}  // namespace orvane::recorder
