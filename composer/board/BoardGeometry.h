#pragma once
// Board geometry in logical pixels: 16 x 16 pixel cells, the board W = 16 LastViewColumn + 17
// wide and H = 16 LastViewRow + 17 high (the extra pixel is the right and bottom edge line).
#include <cmath>

namespace orvane::composer {

constexpr int kCellSize = 16;

constexpr int BoardWidth(int lastViewColumn) { return kCellSize * lastViewColumn + 17; }
constexpr int BoardHeight(int lastViewRow) { return kCellSize * lastViewRow + 17; }

// Board column or row under a pointer coordinate in board pixels: the coordinate is taken to
// the nearest whole pixel, halves to the even one, then divided by 16 toward zero, so -15..15
// all give 0.
inline int CellAt(double pixel) {
  const int whole = static_cast<int>(std::nearbyint(pixel));
  return whole / kCellSize;
}

}  // namespace orvane::composer
