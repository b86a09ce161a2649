#pragma once
// Board geometry in logical pixels: 16 x 16 pixel cells, the board W = 16 LastViewColumn + 17
// wide and H = 16 LastViewRow + 17 high (the extra pixel is the right and bottom edge line).
namespace orvane::composer {

constexpr int kCellSize = 16;

constexpr int BoardWidth(int lastViewColumn) { return kCellSize * lastViewColumn + 17; }
constexpr int BoardHeight(int lastViewRow) { return kCellSize * lastViewRow + 17; }

}  // namespace orvane::composer
