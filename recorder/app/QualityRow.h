#pragma once
// The settings window's row of encoding choices, below its "Input" row: the quality of Ogg
// Vorbis, Opus and MP3 files (0..10) and FLAC's compression level (0..8). A change goes into the
// recording state at once, like the window's options, and counts from the next save.
#include <QObject>

class QSpinBox;
class QWidget;

namespace orvane::recorder {

struct RecordingState;

// Top of the row in the settings window's client area, and what the window grew by for it.
inline constexpr int kQualityRowTop = 396;
inline constexpr int kQualityRowHeight = 30;

class QualityRow : public QObject {
  Q_OBJECT

 public:
  // Builds the row's labels and boxes in `window`.
  QualityRow(QWidget* window, RecordingState& state);

  // Shows the values of the recording state.
  void Load();
  QSpinBox* First() const { return spnQuality_; }
  QSpinBox* Last() const { return spnFlacLevel_; }

 private:
  RecordingState& state_;
  QSpinBox* spnQuality_ = nullptr;
  QSpinBox* spnFlacLevel_ = nullptr;
};

}  // namespace orvane::recorder
