#include "board/SideBar.h"

#include <QPainter>

#include "board/BoardGeometry.h"

namespace orvane::composer {

SideBar::SideBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void SideBar::SetNames(const QStringList& names) {
  if (names == Lines) return;
  Lines = names;
  update();
}

void SideBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.setPen(Qt::white);
  painter.setFont(font());
  for (int r = 0; r < Lines.size(); ++r)
    painter.drawText(QRect(2, kCellSize * r, width() - 2, kCellSize),
                     Qt::AlignLeft | Qt::AlignVCenter, Lines[r]);
}

}  // namespace orvane::composer
