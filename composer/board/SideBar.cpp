/*
 * Paints a list of names as text rows one board cell high, and asks for a repaint only when the
 * list changes.
 */
#include "board/SideBar.h"

#include <QPainter>

#include "board/BoardGeometry.h"

namespace orvane::composer {

// Qt no longer clears the background, so paintEvent must fill the whole rectangle itself.
SideBar::SideBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void SideBar::SetNames(const QStringList& names) {
  if (names == lines_) return;
  lines_ = names;
  update();
}

void SideBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.setPen(Qt::white);
  painter.setFont(font());
  for (int r = 0; r < lines_.size(); ++r)
    painter.drawText(QRect(2, kCellSize * r, width() - 2, kCellSize),
                     Qt::AlignLeft | Qt::AlignVCenter, lines_[r]);
}

}  // namespace orvane::composer
