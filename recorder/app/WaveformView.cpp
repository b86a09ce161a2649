/*
 * Draws a take's peaks and play position into an off-screen image, which painting merely copies to
 * the screen. New values are stored first and the whole image is then drawn again. Clicks go the
 * other way, from column to milliseconds, and leave as a signal without moving the position here.
 */
#include "app/WaveformView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orvane::recorder {

namespace {

const QColor kBackground(255, 255, 255);
const QColor kWave(0, 96, 160);
const QColor kPosition(200, 0, 0);
constexpr int kFullScale = 32768;

}  // namespace

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
  setObjectName("picWaveform");
  setGeometry(kPicWaveformPlace);
  setToolTip("The recording's waveform; a click sets the starting position for play");
  Redraw();
}

void WaveformView::ShowPeaks(const std::vector<int>& peaks, int lengthMs) {
  peaks_ = peaks;
  lengthMs_ = lengthMs;
  Redraw();
}

void WaveformView::SetPosition(int positionMs) {
  if (positionMs == positionMs_) return;
  positionMs_ = positionMs;
  Redraw();
}

void WaveformView::Clear() {
  peaks_.clear();
  lengthMs_ = 0;
  positionMs_ = -1;
  Redraw();
}

void WaveformView::Redraw() {
  image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(kBackground);
  QPainter painter(&image_);
  const int middle = height() / 2;
  painter.setPen(kWave);
  painter.drawLine(0, middle, width() - 1, middle);
  const int columns = std::min<int>(width(), static_cast<int>(peaks_.size()));
  for (int x = 0; x < columns; ++x) {
    // In a view 64 pixels high a peak of 16384 gives 16384 * 32 / 32768 = 16 pixels each way.
    // Peaks below 1024 come to 0 and leave just the middle line.
    const int half = static_cast<int>(static_cast<long long>(peaks_[x]) * middle / kFullScale);
    if (half > 0) painter.drawLine(x, middle - half, x, middle + half);
  }
  if (lengthMs_ > 0 && positionMs_ >= 0) {
    // Widened because at 457 pixels the product passes 32 bits after about 78 minutes.
    const int x = static_cast<int>(static_cast<long long>(positionMs_) * (width() - 1) / lengthMs_);
    painter.setPen(kPosition);
    painter.drawLine(x, 0, x, height() - 1);
  }
  painter.end();
  update();
}

void WaveformView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void WaveformView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || lengthMs_ <= 0) return;
  const int x = std::clamp(static_cast<int>(event->position().x()), 0, width() - 1);
  // The reverse of the marker's formula: at 457 pixels and 10000 ms, column 228 gives 5000 ms.
  emit PositionClicked(
      static_cast<int>(static_cast<long long>(x) * lengthMs_ / std::max(width() - 1, 1)));
}

}  // namespace orvane::recorder
