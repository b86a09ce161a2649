#include "board/BoardWheel.h"

#include <QApplication>
#include <QScrollBar>

namespace orvane::composer {

namespace {

constexpr int kNotch = 120;

}  // namespace

void BoardWheel::Turn(QPoint angleDelta, Qt::KeyboardModifiers modifiers) {
  int rows = angleDelta.y();
  int columns = angleDelta.x();
  if (modifiers & Qt::ShiftModifier) {
    // Some systems turn Shift+wheel sideways themselves; either way it scrolls the columns.
    if (columns == 0) columns = rows;
    rows = 0;
  }
  Scroll(rows_, rowRest_, rows);
  Scroll(columns_, columnRest_, columns);
}

void BoardWheel::Scroll(QScrollBar* bar, int& rest, int delta) {
  rest += delta;
  const int notches = rest / kNotch;
  rest -= notches * kNotch;
  if (notches == 0) return;
  // Turning the wheel away from the user (a positive delta) shows what lies above or to the
  // left, as in any scrolled view. setValue keeps to the bar's range.
  bar->setValue(bar->value() - notches * QApplication::wheelScrollLines() * bar->singleStep());
}

}  // namespace orvane::composer
