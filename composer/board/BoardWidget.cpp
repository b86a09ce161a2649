/*
 * Paints the requested part of the painter's image and forwards mouse and wheel events to
 * whichever handlers are set; without a handler, the event has no effect on the board.
 */
#include "board/BoardWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace orvane::composer {

BoardWidget::BoardWidget(BoardPainter& painter, QWidget* parent)
    : QWidget(parent), painter_(painter) {
  // Qt no longer clears the background before painting, so paintEvent has to cover the whole area
  // it is given.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

void BoardWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  const qreal ratio = painter_.Image().devicePixelRatio();
  // The source rectangle counts device pixels: at ratio 1.5, an area at x 10 with width 20 reads
  // from 15 with width 30.
  const QRect source(qRound(area.x() * ratio), qRound(area.y() * ratio),
                     qRound(area.width() * ratio), qRound(area.height() * ratio));
  painter.drawImage(area, painter_.Image(), source);
}

void BoardWidget::mousePressEvent(QMouseEvent* event) {
  if (OnPress) OnPress(event->button(), event->buttons(), event->position());
}

void BoardWidget::mouseMoveEvent(QMouseEvent* event) {
  if (OnMove) OnMove(event->buttons(), event->position());
}

void BoardWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (OnRelease) OnRelease(event->button(), event->buttons(), event->position());
}

// A double click is a second press for the tools; Qt would otherwise swallow it.
void BoardWidget::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void BoardWidget::wheelEvent(QWheelEvent* event) {
  if (OnWheel) OnWheel(event->angleDelta(), event->modifiers());
  event->accept();
}

// Accepted so that Qt does not pass the key on to the parent widget.
void BoardWidget::keyPressEvent(QKeyEvent* event) { event->accept(); }
void BoardWidget::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

}  // namespace orvane::composer
