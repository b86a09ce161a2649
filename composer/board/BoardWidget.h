#pragma once
// The board on screen (MusicBox): shows the painter's image and hands mouse events, in board
// pixels, to its handler. It keeps the keyboard focus but keys do nothing here.
#include <QWidget>
#include <functional>

#include "board/BoardPainter.h"

namespace orvane::composer {

class BoardWidget : public QWidget {
  Q_OBJECT
 public:
  BoardWidget(BoardPainter& painter, QWidget* parent);

  // Called with the event's button(s) and position in board pixels.
  std::function<void(Qt::MouseButton, Qt::MouseButtons, QPointF)> OnPress;
  std::function<void(Qt::MouseButtons, QPointF)> OnMove;
  std::function<void(Qt::MouseButton, Qt::MouseButtons, QPointF)> OnRelease;
  // The wheel: its angle delta (eighths of a degree) and the keys held.
  std::function<void(QPoint, Qt::KeyboardModifiers)> OnWheel;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  BoardPainter& painter_;
};

}  // namespace orvane::composer
