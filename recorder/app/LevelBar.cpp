/*
 * Maps two dB levels linearly onto pixels and paints them as a three-colour bar with a hold mark;
 * SetLevels stores a changed pair and requests the repaint that paintEvent carries out.
 */
#include "app/LevelBar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "app/LevelHold.h"

namespace orvane::recorder {

LevelBar::LevelBar(QWidget* parent)
    : QWidget(parent), levelDb_(kMeterFloorDb), holdDb_(kMeterFloorDb) {
  // Qt no longer erases the background with this attribute, so paintEvent has to fill the whole
  // rectangle first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LevelBar::SetLevels(double levelDb, double holdDb) {
  if (levelDb == levelDb_ && holdDb == holdDb_) return;
  levelDb_ = levelDb;
  holdDb_ = holdDb;
  update();
}

int LevelBar::FillWidth(double db, int width) {
  // With the floor at -60, a level of -12 gives 48 / 60 = 0.8, which is 90 pixels of a 113 pixel
  // bar.
  const double part = (std::clamp(db, kMeterFloorDb, 0.0) - kMeterFloorDb) / -kMeterFloorDb;
  return static_cast<int>(std::lround(part * width));
}

void LevelBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  painter.fillRect(rect(), QColor(48, 48, 48));
  const int fill = FillWidth(levelDb_, w);
  const int loud = FillWidth(kLoudDb, w);
  const int clip = FillWidth(kClipDb, w);
  painter.fillRect(0, 0, std::min(fill, loud), h, QColor(0, 176, 0));
  if (fill > loud) painter.fillRect(loud, 0, std::min(fill, clip) - loud, h, QColor(224, 200, 0));
  if (fill > clip) painter.fillRect(clip, 0, fill - clip, h, QColor(224, 0, 0));
  if (holdDb_ > kMeterFloorDb) {
    const int mark = std::clamp(FillWidth(holdDb_, w) - 1, 0, w - 1);
    painter.fillRect(mark, 0, 2, h, Qt::white);
  }
}

}  // namespace orvane::recorder
