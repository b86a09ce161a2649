#pragma once
// The take's waveform below the main window's controls: one peak per pixel column, the channels
// folded, drawn as a bar about the middle line. While recording it shows the last seconds,
// scrolling; after Stop the whole take with the play position, and a click puts the play
// position where it was clicked (the window hands that to the slider). It draws what it is
// given: the media service keeps the peaks as the take is written, so an hour's take costs no
// more than a second's.
#include <QImage>
#include <QWidget>

#include <vector>

namespace orvane::recorder {

inline const QRect kPicWaveformPlace(8, 256, 457, 64);
// How much of a take that records is shown at once.
inline constexpr int kScrollingSpanMs = 10000;

class WaveformView : public QWidget {
  Q_OBJECT

 public:
  explicit WaveformView(QWidget* parent);

  // Peaks 0..32768, one per column (Columns() of them); `lengthMs` is the take's length, for
  // placing the play position and for clicks (0: a take that records, which takes no clicks).
  void ShowPeaks(const std::vector<int>& peaks, int lengthMs);
  // The play position in milliseconds; -1: none.
  void SetPosition(int positionMs);
  void Clear();
  int Columns() const { return width(); }
  // What was drawn, for tests.
  const QImage& Image() const { return image_; }

 signals:
  void PositionClicked(int positionMs);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Redraw();

  std::vector<int> peaks_;
  int lengthMs_ = 0;
  int positionMs_ = -1;
  QImage image_;
};

}  // namespace orvane::recorder
