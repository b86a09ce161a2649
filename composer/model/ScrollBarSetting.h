#pragma once
// What the board's scroll bars and play cursor need from the view arithmetic.

namespace orvane::composer {

// Range and value of a scroll bar, in song columns (horizontal) or rows (vertical). The value
// stands for the column or row near the middle of the view.
struct ScrollBarSetting {
  int Minimum = 0;
  int Maximum = 0;
  int PageStep = 1;  // one view: LastViewColumn + 1 or LastViewRow + 1
  int SingleStep = 1;
  int Value = 0;  // Minimum..Maximum
  bool operator==(const ScrollBarSetting&) const = default;
};

// Where the play cursor goes for a play position.
struct PageTurn {
  bool Turned = false;    // the view moved: set the horizontal scroll bar without a redraw of
                          // its own, then RedrawBoard
  int CursorColumn = -1;  // board column 0..LastViewColumn, -1 when the column is not on the
                          // board (column 1000)
  bool operator==(const PageTurn&) const = default;
};

}  // namespace orvane::composer
