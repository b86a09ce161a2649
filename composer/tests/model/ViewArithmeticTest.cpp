// The board's view arithmetic: layout from the client size, scroll bars, Rewind, page turns.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/Composer.h"

namespace orvane::composer {
namespace {

// The last view column and row are offsets from the left column and top row, so 39 means that 40
// columns are visible.
struct LayoutCase {
  const char* Name;
  int Width, Height;         // client area in pixels
  int ScrollColumn, TopRow;  // before
  int LastViewColumn, LastViewRow, ExpectedScroll, ExpectedTop;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.Name; }

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The derived fields are checked against the same expectations: with last view column 39 the half
// view is (39 + 1) / 2 = 20 columns and the board is 16 * 39 + 17 = 641 pixels wide.
TEST_P(LayoutTest, TheViewFollowsTheClientSizeWithinTheSong) {
  const LayoutCase& c = GetParam();
  Composer view;
  view.ScrollColumn = static_cast<int16_t>(c.ScrollColumn);
  view.TopRow = static_cast<int16_t>(c.TopRow);

  view.LayOutView(c.Width, c.Height);

  EXPECT_EQ(view.LastViewColumn, c.LastViewColumn);
  EXPECT_EQ(view.LastViewRow, c.LastViewRow);
  EXPECT_EQ(view.ScrollColumn, c.ExpectedScroll);
  EXPECT_EQ(view.TopRow, c.ExpectedTop);
  EXPECT_EQ(view.ViewEndColumn, c.ExpectedScroll + c.LastViewColumn);
  EXPECT_EQ(view.ViewEndRow, c.ExpectedTop + c.LastViewRow);
  EXPECT_EQ(view.HalfViewColumns, (c.LastViewColumn + 1) / 2);
  EXPECT_EQ(view.HalfViewRows, (c.LastViewRow + 1) / 2);
  EXPECT_EQ(view.BoardWidth(), 16 * c.LastViewColumn + 17);
  EXPECT_EQ(view.BoardHeight(), 16 * c.LastViewRow + 17);
}

// A cell takes 16 pixels, and width 726 and height 341 are the first with 41 columns and 11 rows.
// When the view grows at the right end, 960 + 114 would pass column 999, so it moves back to 999 -
// 114 = 885, and the top row to 127 - 53 = 74. A window larger than the song shows all of it from
// 0.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LayoutTest,
    ::testing::Values(LayoutCase{"Smallest", 718, 325, 0, 55, 39, 9, 0, 55},
                      LayoutCase{"JustUnderTheNextColumnAndRow", 725, 340, 10, 20, 39, 9, 10, 20},
                      LayoutCase{"NextColumnAndRow", 726, 341, 10, 20, 40, 10, 10, 20},
                      LayoutCase{"FullHd", 1920, 1037, 0, 55, 114, 53, 0, 55},
                      LayoutCase{"GrowingAtTheRightEndMovesTheViewLeft", 1920, 1037, 960, 100, 114,
                                 53, 885, 74},
                      LayoutCase{"WiderThanTheSong", 40000, 4000, 500, 55, 999, 127, 0, 0},
                      LayoutCase{"NoRoomAtAll", 0, 0, 5, 5, 0, 0, 5, 5}),
    [](const auto& info) { return std::string(info.param.Name); });

// A scroll bar value is the first visible column or row plus half the view. With 40 columns the
// half is 20, so scroll columns 0 to 960 give values 20 to 980. With 25 rows the half is 12,
// rounded down, and top row 55 gives 67.
TEST(ScrollBarTest, RangesAndValuesStandForTheMiddleOfTheView) {
  Composer view;
  view.LayOutView(718, 565);  // 40 columns, 25 rows
  EXPECT_EQ(view.HorizontalScrollBar(), (ScrollBarSetting{20, 980, 40, 1, 20}));
  EXPECT_EQ(view.VerticalScrollBar(), (ScrollBarSetting{12, 115, 25, 1, 67}));

  view.ScrollColumnsTo(980);
  EXPECT_EQ(view.ScrollColumn, 960);
  EXPECT_EQ(view.ViewEndColumn, 999);
  // Back from the value to the view: 21 - 20 = 1, and the visible columns are then 1 to 40.
  view.ScrollColumnsTo(21);
  EXPECT_EQ(view.ScrollColumn, 1);
  EXPECT_EQ(view.ViewEndColumn, 40);
  EXPECT_EQ(view.HorizontalScrollBar().Value, 21);
  view.ScrollColumnsTo(5000);
  EXPECT_EQ(view.ScrollColumn, 960) << "values beyond the range are held at its end";

  view.ScrollRowsTo(12);
  EXPECT_EQ(view.TopRow, 0) << "row 0 (10G) in the top board row";
  view.ScrollRowsTo(115);
  EXPECT_EQ(view.TopRow, 103);
  EXPECT_EQ(view.ViewEndRow, 127) << "row 127 (0C) in the bottom board row";
  // Values below the range are held at its lower end, so the top row cannot become negative.
  view.ScrollRowsTo(-3);
  EXPECT_EQ(view.TopRow, 0);
}

// Rewind must reset the scroll position and the start column together with what depends on them,
// the view's end and the scroll bar. The row position is no part of it, so top row 30 stays.
TEST(RewindTest, ViewAndStartPositionGoBackToColumnZero) {
  Composer view;
  view.LayOutView(1000, 600);
  view.ScrollColumnsTo(500);
  view.StartColumn = 700;
  view.TopRow = 30;
  view.Rewind();
  EXPECT_EQ(view.ScrollColumn, 0);
  EXPECT_EQ(view.StartColumn, 0);
  EXPECT_EQ(view.ViewEndColumn, view.LastViewColumn);
  EXPECT_EQ(view.HorizontalScrollBar().Value, view.HalfViewColumns);
  EXPECT_EQ(view.TopRow, 30);
}

// Turn holds whether the page turned and then the cursor's column within the view, or -1 when the
// cursor is not on the board.
struct PageCase {
  const char* Name;
  int ScrollColumn;
  int PlayPosition;
  PageTurn Turn;
  int ScrollAfter;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.Name; }

class PageTurnTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageTurnTest, TheCursorTurnsThePageOnlyPastTheRightEdge) {
  const PageCase& c = GetParam();
  Composer view;  // 40 columns
  // Both ends of the view are set by hand and must agree, 39 columns apart, because no layout or
  // scroll call sets them here.
  view.ScrollColumn = static_cast<int16_t>(c.ScrollColumn);
  view.ViewEndColumn = static_cast<int16_t>(c.ScrollColumn + 39);
  EXPECT_EQ(view.TurnPageFor(c.PlayPosition), c.Turn);
  EXPECT_EQ(view.ScrollColumn, c.ScrollAfter);
  EXPECT_EQ(view.ViewEndColumn, c.ScrollAfter + 39);
}

// A new page starts at the cursor: position 40 is past column 39, so the view starts at 40 with
// the cursor in its column 0. Near the end the view stops at 960, which puts position 975 in
// column 975 - 960 = 15. A cursor left of the view turns nothing, so a user who scrolled ahead
// keeps that view.
INSTANTIATE_TEST_SUITE_P(
    Positions, PageTurnTest,
    ::testing::Values(PageCase{"FirstColumn", 0, 0, {false, 0}, 0},
                      PageCase{"LastColumnOnScreen", 0, 39, {false, 39}, 0},
                      PageCase{"OnePastTheEdge", 0, 40, {true, 0}, 40},
                      PageCase{"NearTheSongsEndTheLastPage", 920, 975, {true, 15}, 960},
                      PageCase{"LastPageLastColumn", 960, 999, {false, 39}, 960},
                      PageCase{"Column1000IsNotOnTheBoard", 960, 1000, {false, -1}, 960},
                      PageCase{"ScrolledAheadOfTheCursor", 100, 50, {false, -1}, 100}),
    [](const auto& info) { return std::string(info.param.Name); });

// The calls build on each other, each starting from the view the last one left. Column 39 is
// already visible, so nothing moves and the result is false. Unlike TurnPageFor, ShowPageAt also
// goes back, from 40 to 10. Column 990 gives the last full page, 960 to 999.
TEST(ShowPageTest, PlaybackShowsTheStartColumnsPage) {
  Composer view;  // 40 columns
  EXPECT_FALSE(view.ShowPageAt(39));
  EXPECT_EQ(view.ScrollColumn, 0);
  EXPECT_TRUE(view.ShowPageAt(40));
  EXPECT_EQ(view.ScrollColumn, 40);
  EXPECT_TRUE(view.ShowPageAt(10));
  EXPECT_EQ(view.ScrollColumn, 10);
  EXPECT_TRUE(view.ShowPageAt(990));
  EXPECT_EQ(view.ScrollColumn, 960);
  EXPECT_EQ(view.ViewEndColumn, 999);
}

}  // namespace
}  // namespace orvane::composer
