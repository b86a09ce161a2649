#pragma once
// The mouse wheel over the board: it turns the rows, and with Shift (or a sideways wheel) the
// columns, through the board's own scroll bars, so that their steps and limits hold for it just
// as for the bars themselves. A notch moves the system's wheel lines (usually 3) single steps.
#include <QPoint>
#include <Qt>

class QScrollBar;

namespace orvane::composer {

class BoardWheel {
 public:
  // rows: the vertical bar (VScroll1), columns: the horizontal one (HScroll1); not owned.
  BoardWheel(QScrollBar* rows, QScrollBar* columns) : rows_(rows), columns_(columns) {}

  // angleDelta in eighths of a degree, as QWheelEvent gives it (120 for one notch).
  void Turn(QPoint angleDelta, Qt::KeyboardModifiers modifiers);

 private:
  static void Scroll(QScrollBar* bar, int& rest, int delta);

  QScrollBar* rows_;
  QScrollBar* columns_;
  // What fine-grained wheels (touchpads) turned short of a notch, kept for the next turn.
  int rowRest_ = 0;
  int columnRest_ = 0;
};

}  // namespace orvane::composer
