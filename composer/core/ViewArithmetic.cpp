// The board's view: its size from the window, the scroll bars, Rewind and the play cursor's page.
#include <algorithm>

#include "core/Composer.h"
#include "model/Tables.h"

namespace orvane::composer {

namespace {

// Room the window keeps beside and below the board, in pixels.
constexpr int kSideRoom = 70;
constexpr int kTopAndBottomRoom = 165;

}  // namespace

void Composer::LayOutView(int clientWidth, int clientHeight) {
  // A screen wider than the song or taller than the keys would give a view past column 999 or
  // row 127, and with it a negative ScrollColumn or TopRow.
  LastViewColumn =
      static_cast<int16_t>(std::clamp((clientWidth - kSideRoom) / 16 - 1, 0, kLastViewableColumn));
  LastViewRow = static_cast<int16_t>(
      std::clamp((clientHeight - kTopAndBottomRoom) / 16 - 1, 0, kRowCount - 1));
  HalfViewColumns = static_cast<int16_t>((LastViewColumn + 1) / 2);
  HalfViewRows = static_cast<int16_t>((LastViewRow + 1) / 2);
  ScrollColumn =
      static_cast<int16_t>(std::clamp<int>(ScrollColumn, 0, kLastViewableColumn - LastViewColumn));
  ViewEndColumn = static_cast<int16_t>(ScrollColumn + LastViewColumn);
  TopRow = static_cast<int16_t>(std::clamp<int>(TopRow, 0, kRowCount - 1 - LastViewRow));
  ViewEndRow = static_cast<int16_t>(TopRow + LastViewRow);
}

ScrollBarSetting Composer::HorizontalScrollBar() const {
  return {HalfViewColumns, HalfViewColumns - LastViewColumn + kLastViewableColumn,
          LastViewColumn + 1, 1, ScrollColumn + HalfViewColumns};
}

ScrollBarSetting Composer::VerticalScrollBar() const {
  return {HalfViewRows, HalfViewRows - LastViewRow + kRowCount - 1, LastViewRow + 1, 1,
          TopRow + HalfViewRows};
}

void Composer::ScrollColumnsTo(int value) {
  const ScrollBarSetting bar = HorizontalScrollBar();
  ScrollColumn =
      static_cast<int16_t>(std::clamp(value, bar.Minimum, bar.Maximum) - HalfViewColumns);
  ViewEndColumn = static_cast<int16_t>(LastViewColumn + ScrollColumn);
}

void Composer::ScrollRowsTo(int value) {
  const ScrollBarSetting bar = VerticalScrollBar();
  TopRow = static_cast<int16_t>(std::clamp(value, bar.Minimum, bar.Maximum) - HalfViewRows);
  ViewEndRow = static_cast<int16_t>(LastViewRow + TopRow);
}

void Composer::Rewind() {
  ScrollColumn = 0;
  ViewEndColumn = LastViewColumn;
  std::lock_guard lock(SongLock);
  StartColumn = 0;
}

bool Composer::ShowPageAt(int column) {
  if (column >= ScrollColumn && column <= ScrollColumn + LastViewColumn) return false;
  const int16_t before = ScrollColumn;
  ScrollColumn = static_cast<int16_t>(std::clamp(column, 0, kLastViewableColumn - LastViewColumn));
  ViewEndColumn = static_cast<int16_t>(ScrollColumn + LastViewColumn);
  return ScrollColumn != before;
}

PageTurn Composer::TurnPageFor(int playPosition) {
  PageTurn turn;
  if (playPosition - ScrollColumn > LastViewColumn) turn.Turned = ShowPageAt(playPosition);
  const int column = playPosition - ScrollColumn;
  // Column 1000 is never on the board, and the user may have scrolled ahead of the cursor.
  turn.CursorColumn = column >= 0 && column <= LastViewColumn ? column : -1;
  return turn;
}

std::vector<bool> Composer::SharpRowsInView() const {
  std::vector<bool> sharp(LastViewRow + 1, false);
  for (int r = 0; r <= LastViewRow; ++r) {
    const int row = TopRow + r;
    if (row < 0 || row >= kRowCount) break;
    sharp[r] = IsSharpRow(row);
  }
  return sharp;
}

}  // namespace orvane::composer
