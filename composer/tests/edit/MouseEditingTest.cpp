// Mouse editing on the board: draw, erase, start position, select and hover, as press, drag and
// release events in board pixels, with the messages they send.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "edit/SongFixture.h"
#include "midi/MessageText.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer::testing {
namespace {

using test::MessageTexts;
using Texts = std::vector<std::string>;
constexpr BoardButton kLeft = BoardButton::kLeft;
constexpr BoardButton kRight = BoardButton::kRight;
// Stands for whatever button is neither left nor right.
constexpr BoardButton kMiddle = BoardButton::kOther;

// The middle of board cell c.
double Mid(int c) { return 16.0 * c + 8.0; }

// Gives each case an empty song wired to an output that records what is sent. The cases call the
// press, drag and release handlers directly, with pixel positions mostly made by Mid, and then
// compare the returned BoardUpdate, the grid and the recorded messages.
class MouseTest : public ::testing::Test {
 protected:
  MouseTest() { song.IsLoading = false; }

  void Note(int track, int row, int first, int length, int instrument = 0) {
    WriteNote(song, track, row, first, length, instrument);
  }

  // Declared before song because members are built in this order and destroyed in reverse, so the
  // output exists for as long as the song that was given its address.
  test::RecordingMidiOutput output;
  Composer song{&output};
};

// ---- Pixel to cell ---------------------------------------------------------------------------

TEST(BoardCellAtTest, RoundsHalvesToEvenThenDividesTowardZero) {
  // Cells are 16 pixels wide. 15.5 rounds to 16 and gives cell 1, while 14.5 rounds to 14 and
  // gives 0; -15 divides to 0 and not to -1. Huge values are capped: 1e9 gives 6250, the cell of
  // pixel 100000. NaN counts as 0.
  const struct {
    double Pixel;
    int Cell;
  } cases[] = {
      {0, 0},      {15, 0},     {15.4, 0},     {15.5, 1},
      {14.5, 0},   {16.5, 1},   {31.5, 2},     {-15, 0},
      {-15.5, -1}, {-16, -1},   {-8.5, 0},     {639, 39},
      {640, 40},   {1e9, 6250}, {-1e9, -6250}, {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(BoardCellAt(c.Pixel), c.Cell) << "pixel " << c.Pixel;
}

// ---- Drawing ---------------------------------------------------------------------------------

struct DrawCase {
  const char* Name;
  int ScrollColumn, TopRow;
  double PressX, PressY, ReleaseX;
  // In song columns and rows, whereas the press and release are board pixels: a press on board row
  // 2 with TopRow 55 is row 57.
  NoteSpan Written;
};
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.Name; }

class DrawTest : public MouseTest, public ::testing::WithParamInterface<DrawCase> {};

// Runs one whole draw gesture and checks that the song stays empty until the release. The view's
// end column and row are set by hand because the case writes ScrollColumn and TopRow directly.
TEST_P(DrawTest, TheReleaseWritesTheNoteOnTheEditTrack) {
  const DrawCase& c = GetParam();
  song.ScrollColumn = static_cast<int16_t>(c.ScrollColumn);
  song.ViewEndColumn = static_cast<int16_t>(c.ScrollColumn + song.LastViewColumn);
  song.TopRow = static_cast<int16_t>(c.TopRow);
  song.ViewEndRow = static_cast<int16_t>(c.TopRow + song.LastViewRow);
  song.EditTrack = 3;
  song.TrackInstrument[3] = 24;

  EXPECT_EQ(song.PressBoard(kLeft, c.PressX, c.PressY), BoardUpdate::kStartNoteFrame);
  EXPECT_EQ(song.DragOnBoard(c.ReleaseX), BoardUpdate::kMoveNoteFrame);
  // DragColumn is a board column, so the scroll offset is added to compare it with the song. For
  // DragRight that is 0 + 7 against 4 + 4 - 1.
  EXPECT_EQ(song.ScrollColumn + song.DragColumn, c.Written.First + c.Written.Length - 1)
      << "the frame ends where the note will";
  EXPECT_EQ(song.NoteGrid, Composer().NoteGrid) << "the song changes only at the release";
  EXPECT_EQ(song.ReleaseBoard(kLeft, c.ReleaseX, c.PressY), BoardUpdate::kRedrawBoard);

  EXPECT_EQ(NotesOn(song, 3), Notes{c.Written});
  for (int t : {0, 1, 2, 4, 5, 6, 7}) EXPECT_TRUE(NotesOn(song, t).empty()) << "track " << t;
  EXPECT_FALSE(song.MouseIsDown);
}

// The board shows 40 columns and 25 rows. Pixel 640 would be cell 40 and pixel 400 row 25, so both
// are held to the last visible ones, 39 and 24, and row 24 below TopRow 55 gives 79. A release at
// 5000 likewise ends in column 39, ten columns from the press at 30.
INSTANTIATE_TEST_SUITE_P(
    Gestures, DrawTest,
    ::testing::Values(
        DrawCase{"DragRight", 0, 55, Mid(4), Mid(2), Mid(7), {4, 4, 57, 24}},
        DrawCase{
            "ReleaseLeftOfThePressGivesOneColumn", 0, 55, Mid(4), Mid(2), Mid(1), {4, 1, 57, 24}},
        DrawCase{"ReleasePastTheRightEdgeEndsInTheLastVisibleColumn",
                 0,
                 55,
                 Mid(30),
                 Mid(0),
                 5000,
                 {30, 10, 55, 24}},
        DrawCase{"PressOnTheLastPixelColumnAndRow", 0, 55, 640, 400, 640, {39, 1, 79, 24}},
        DrawCase{"ScrolledView", 960, 103, Mid(38), Mid(24), Mid(39), {998, 2, 127, 24}},
        DrawCase{"HalfPixelsRoundToEven", 0, 0, 15.5, 15.5, 31.5, {1, 2, 1, 24}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The draw covers 13 to 15 on row 6. Columns 16 to 20 become a note of their own with the old
// instrument 2, and they must not run on into the separate note at 21, although it has the same
// row and instrument.
TEST_F(MouseTest, DrawingOverTheMiddleOfANoteSplitsItAroundTheNewNote) {
  song.TopRow = 0;
  song.TrackInstrument[0] = 9;
  Note(0, 4, 10, 11, 2);  // 10..20 on row 4
  Note(0, 4, 21, 2, 2);   // a note of its own right after it
  Note(1, 6, 13, 3, 5);   // another track is not touched

  song.PressBoard(kLeft, Mid(13), Mid(6));
  song.ReleaseBoard(kLeft, Mid(15), Mid(6));

  EXPECT_EQ(NotesOn(song, 0), (Notes{{10, 3, 4, 2}, {13, 3, 6, 9}, {16, 5, 4, 2}, {21, 2, 4, 2}}));
  EXPECT_EQ(NotesOn(song, 1), (Notes{{13, 3, 6, 5}}));
}

// A row sounds as key 127 minus the row, so board row 7 under TopRow 60 is row 67 and key 60. The
// percussion note does not follow this: row 70 would give 57, but 37 is expected. Its note also
// goes out with no bank or program messages before it.
TEST_F(MouseTest, ADrawSoundsTheNewPitchAndTheVisibleTracksInTheColumnUntilTheRelease) {
  song.EditTrack = 1;
  song.TopRow = 60;
  Note(2, 0, 3, 4, 24);    // row 0 sounds too; pressed in its held part
  Note(3, 50, 5, 1, 40);   // hidden
  Note(4, 70, 5, 1, 130);  // percussion: key 37 on channel 9
  Note(0, 80, 6, 1, 7);    // another column
  Note(1, 90, 4, 3, 11);   // the edit track's own note in the column is drawn over, not sounded
  song.SetTrackHidden(3, true);

  song.PressBoard(kLeft, Mid(5), Mid(7));
  EXPECT_EQ(MessageTexts(output), (Texts{"on 1 60 127", "control 2 0 0", "control 2 32 0",
                                         "program 2 24", "on 2 127 127", "on 9 37 127"}));
  // Emptied so that the next check sees only what the drag itself sends.
  output.Sent.clear();

  song.DragOnBoard(Mid(9));
  EXPECT_TRUE(output.Sent.empty()) << "a drag sounds nothing new";

  song.ReleaseBoard(kLeft, Mid(9), Mid(7));
  // The release ends the same notes the press started, including the one on track 2, which was
  // found through a held cell. Track 1's old note keeps column 4 only, since the new one covers 5
  // to 9.
  EXPECT_EQ(MessageTexts(output), (Texts{"off 1 60", "control 2 0 0", "control 2 32 0",
                                         "program 2 24", "off 2 127", "off 9 37"}));
  EXPECT_EQ(NotesOn(song, 1), (Notes{{4, 1, 90, 11}, {5, 5, 67, 0}}));
}

// ---- One gesture at a time -------------------------------------------------------------------

TEST_F(MouseTest, OtherButtonsDuringADrawAreIgnoredAndItsReleaseEndsEverything) {
  Note(0, 60, 10, 5);
  song.EditTrack = 0;
  song.TopRow = 60;
  song.PressBoard(kLeft, Mid(2), Mid(3));
  output.Sent.clear();

  // Column 12 lies in the note at 10..14, so a right press accepted here would erase it.
  EXPECT_EQ(song.PressBoard(kRight, Mid(12), Mid(0)), BoardUpdate::kNothing);
  EXPECT_EQ(song.ReleaseBoard(kRight, Mid(12), Mid(0)), BoardUpdate::kNothing);
  EXPECT_EQ(NotesOn(song, 0), (Notes{{10, 5, 60, 0}})) << "no erase in the middle of a draw";
  EXPECT_TRUE(song.MouseIsDown);

  // No drag came before this release, so the end column, 4, comes from the release position
  // itself.
  EXPECT_EQ(song.ReleaseBoard(kLeft, Mid(4), Mid(3)), BoardUpdate::kRedrawBoard);
  EXPECT_EQ(MessageTexts(output), (Texts{"off 0 64"}));
  EXPECT_EQ(NotesOn(song, 0), (Notes{{2, 3, 63, 0}, {10, 5, 60, 0}}));

  // A middle press is a gesture of its own: a left press waits for its release.
  EXPECT_EQ(song.PressBoard(kMiddle, Mid(1), Mid(1)), BoardUpdate::kNothing);
  EXPECT_EQ(song.PressBoard(kLeft, Mid(1), Mid(1)), BoardUpdate::kNothing);
  song.ReleaseBoard(kMiddle, Mid(1), Mid(1));
  EXPECT_EQ(song.PressBoard(kLeft, Mid(1), Mid(1)), BoardUpdate::kStartNoteFrame);
}

TEST_F(MouseTest, EveryPressStartsItsDragAfresh) {
  song.PressBoard(kLeft, Mid(5), Mid(0));
  // Mid(5) + 3 is pixel 91, still cell 5. Only a move to another cell asks for the frame to be
  // redrawn.
  EXPECT_EQ(song.DragOnBoard(Mid(5) + 3), BoardUpdate::kNothing) << "still the pressed column";
  EXPECT_EQ(song.DragOnBoard(Mid(8)), BoardUpdate::kMoveNoteFrame);
  EXPECT_EQ(song.DragColumn, 8);
  EXPECT_EQ(song.DragOnBoard(Mid(8) + 2), BoardUpdate::kNothing);
  song.ReleaseBoard(kLeft, Mid(8), Mid(0));

  // The first movement of the next drag lands where the last one ended; it must still count.
  song.PressBoard(kLeft, Mid(2), Mid(1));
  EXPECT_EQ(song.DragOnBoard(Mid(8)), BoardUpdate::kMoveNoteFrame);
  EXPECT_EQ(song.DragColumn, 8);
  // Pixel -40 is cell -2, a new pointer cell, so the frame is updated even though its end is held
  // at column 2.
  EXPECT_EQ(song.DragOnBoard(-40), BoardUpdate::kMoveNoteFrame);
  EXPECT_EQ(song.DragColumn, 2) << "left of the anchor the frame keeps the anchor cell";
}

// Playback is checked at two moments: before a press, where nothing may start or sound with the
// tools tried, and during a draw, where the release must still send the note-off or the note would
// keep sounding.
TEST_F(MouseTest, PlayingRefusesPressesAndEndsAGestureWithoutWriting) {
  song.IsPlaying = true;
  for (int tool : {kDrawMode, kStartPositionMode, kSelectMode}) {
    song.ToolMode = static_cast<int16_t>(tool);
    EXPECT_EQ(song.PressBoard(kLeft, Mid(3), Mid(3)), BoardUpdate::kNothing);
    EXPECT_FALSE(song.PressTopBar(Mid(3)));
  }
  EXPECT_EQ(song.StartColumn, 0);
  EXPECT_TRUE(output.Sent.empty());

  // A draw under way when playback began: its release only ends its notes.
  song.IsPlaying = false;
  song.ToolMode = kDrawMode;
  song.PressBoard(kLeft, Mid(3), Mid(3));
  song.IsPlaying = true;
  EXPECT_EQ(song.DragOnBoard(Mid(6)), BoardUpdate::kNothing);
  output.Sent.clear();
  EXPECT_EQ(song.ReleaseBoard(kLeft, Mid(6), Mid(3)), BoardUpdate::kNothing);
  // Board row 3 is row 58 here, and 127 - 58 = 69.
  EXPECT_EQ(MessageTexts(output), (Texts{"off 0 69"}));
  EXPECT_EQ(song.NoteGrid, Composer().NoteGrid);
  EXPECT_FALSE(song.MouseIsDown);
}

// The press sounded the new note and the one on track 5 in the same column, so cancelling has to
// end both. It also frees the board without a release: a second cancel finds nothing to do, and
// the next press starts a new frame.
TEST_F(MouseTest, ACancelledDrawEndsItsNotesWritesNothingAndFreesTheBoard) {
  Note(5, 10, 3, 1, 0);
  song.PressBoard(kLeft, Mid(3), Mid(0));
  output.Sent.clear();
  EXPECT_EQ(song.CancelGesture(), BoardUpdate::kRedrawBoard);
  EXPECT_EQ(MessageTexts(output),
            (Texts{"off 0 72", "control 5 0 0", "control 5 32 0", "program 5 0", "off 5 117"}));
  EXPECT_TRUE(NotesOn(song, 0).empty());
  EXPECT_EQ(song.CancelGesture(), BoardUpdate::kNothing);
  EXPECT_EQ(song.PressBoard(kLeft, Mid(1), Mid(0)), BoardUpdate::kStartNoteFrame);
}

// ---- Erasing ---------------------------------------------------------------------------------

struct EraseCase {
  const char* Name;
  int ScrollColumn;
  int PressColumn;  // board column
  int PressRow;     // board row; the row does not matter
  Notes Left;       // the edit track afterwards
};
void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.Name; }

class EraseTest : public MouseTest, public ::testing::WithParamInterface<EraseCase> {};

// The three notes touch, so the erase must find both ends of the pressed note by its first cell
// and not by looking for an empty column. The work is done by the press, and no message is sent.
TEST_P(EraseTest, ARightPressErasesTheWholeNoteInThePressedColumn) {
  const EraseCase& c = GetParam();
  song.EditTrack = 2;
  song.ScrollColumn = static_cast<int16_t>(c.ScrollColumn);
  Note(2, 40, 5, 5, 3);    // 5..9
  Note(2, 41, 10, 11, 4);  // 10..20, right after it
  Note(2, 42, 21, 2, 5);   // 21..22, right after that
  Note(1, 40, 15, 1, 6);   // another track

  const BoardUpdate update = song.PressBoard(kRight, Mid(c.PressColumn), Mid(c.PressRow));
  // Three notes were written, so any other count means the press removed one and must have asked
  // for a redraw.
  const bool erased = NotesOn(song, 2).size() != 3;
  EXPECT_EQ(update, erased ? BoardUpdate::kRedrawBoard : BoardUpdate::kNothing);
  song.ReleaseBoard(kRight, Mid(c.PressColumn), Mid(c.PressRow));

  EXPECT_EQ(NotesOn(song, 2), c.Left);
  // Board columns 0 to 39 take in all three notes. An erased cell must lose its instrument as well
  // as its row.
  for (int col = 0; col < 40; ++col) {
    if (song.NoteGrid[2][col] < 0) {
      EXPECT_EQ(song.InstrumentGrid[2][col], 0) << "column " << col;
    }
  }
  EXPECT_EQ(NotesOn(song, 1), (Notes{{15, 1, 40, 6}}));
  EXPECT_TRUE(output.Sent.empty());
}

// With the view scrolled to 12, board column 0 is song column 12. The note there begins at 10, so
// the search for its first cell has to go on past the left edge of the view.
INSTANTIATE_TEST_SUITE_P(
    Presses, EraseTest,
    ::testing::Values(
        EraseCase{"HeldCellOnAnotherRow", 0, 15, 0, Notes{{5, 5, 40, 3}, {21, 2, 42, 5}}},
        EraseCase{"FirstCell", 0, 10, 7, Notes{{5, 5, 40, 3}, {21, 2, 42, 5}}},
        EraseCase{"LastCell", 0, 20, 7, Notes{{5, 5, 40, 3}, {21, 2, 42, 5}}},
        EraseCase{"NoteBegunLeftOfTheView", 12, 0, 3, Notes{{5, 5, 40, 3}, {21, 2, 42, 5}}},
        EraseCase{"HeldCellOfTheNoteAfter", 0, 22, 3, Notes{{5, 5, 40, 3}, {10, 11, 41, 4}}},
        EraseCase{"EmptyColumn", 0, 30, 3, Notes{{5, 5, 40, 3}, {10, 11, 41, 4}, {21, 2, 42, 5}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// From column 1 the search leftwards meets only held cells and must stop at column 0. From column
// 1000 the search for the end has no next column to look at.
TEST_F(MouseTest, ErasingADamagedNoteStopsAtTheSongsEdges) {
  song.NoteGrid[0][0] = 1040;  // held cells with no first cell, as a damaged file may hold
  song.NoteGrid[0][1] = 1040;
  song.NoteGrid[0][999] = 50;
  song.NoteGrid[0][1000] = 1050;
  EXPECT_TRUE(song.EraseNoteAt(1));
  EXPECT_TRUE(song.EraseNoteAt(1000));
  EXPECT_TRUE(NotesOn(song, 0).empty());
}

// ---- Start position --------------------------------------------------------------------------

TEST_F(MouseTest, TheStartPositionToolAndTheTopBarMoveTheStartColumn) {
  song.ScrollColumn = 100;
  song.ToolMode = kStartPositionMode;
  // With this tool the button makes no difference, and the new start is the scroll offset plus the
  // board column, 100 + 7.
  for (BoardButton button : {kLeft, kRight, kMiddle}) {
    song.StartColumn = 0;
    EXPECT_EQ(song.PressBoard(button, Mid(7), Mid(3)), BoardUpdate::kRedrawBoard);
    EXPECT_EQ(song.StartColumn, 107);
    song.ReleaseBoard(button, Mid(7), Mid(3));
  }
  for (int tool : {kDrawMode, kStartPositionMode, kSelectMode}) {
    song.ToolMode = static_cast<int16_t>(tool);
    // The top bar works with each of these tools and, unlike the board, takes one press after
    // another with no release between them.
    EXPECT_TRUE(song.PressTopBar(Mid(12)));
    EXPECT_EQ(song.StartColumn, 112);
  }
  EXPECT_TRUE(song.PressTopBar(639));
  EXPECT_EQ(song.StartColumn, 139) << "the top bar's last pixel is the last visible column";
  EXPECT_TRUE(song.PressTopBar(5000));
  EXPECT_EQ(song.StartColumn, 139);
  EXPECT_EQ(song.NoteGrid, Composer().NoteGrid);
}

// ---- Selecting -------------------------------------------------------------------------------

TEST_F(MouseTest, SelectPressDragAndRelease) {
  song.ToolMode = kSelectMode;
  const auto press = [&](BoardButton button, int c) {
    return song.PressBoard(button, Mid(c), Mid(4));
  };
  const auto release = [&](BoardButton button, int c) {
    return song.ReleaseBoard(button, Mid(c), Mid(4));
  };
  const auto selection = [&] { return std::vector<int>{song.SelStart, song.SelEnd}; };

  EXPECT_EQ(press(kLeft, 10), BoardUpdate::kStartRubberBand);
  EXPECT_EQ(selection(), (std::vector<int>{10, -1}));
  EXPECT_EQ(song.DragOnBoard(Mid(15)), BoardUpdate::kMoveRubberBand);
  EXPECT_EQ(song.DragColumn, 15);
  EXPECT_EQ(release(kLeft, 15), BoardUpdate::kRedrawBoard);
  EXPECT_EQ(selection(), (std::vector<int>{10, 15}));

  press(kLeft, 12);  // inside: the start stays, the release moves the end
  EXPECT_EQ(selection(), (std::vector<int>{10, 15}));
  release(kLeft, 20);
  EXPECT_EQ(selection(), (std::vector<int>{10, 20}));
  press(kLeft, 18);
  release(kLeft, 14);  // left of the press: the end stays at the press column
  EXPECT_EQ(selection(), (std::vector<int>{10, 18}));

  press(kLeft, 5);  // left of the start: a new selection
  EXPECT_EQ(selection(), (std::vector<int>{5, -1}));
  release(kLeft, 2);  // left of the press: ends at the press column
  EXPECT_EQ(selection(), (std::vector<int>{5, 5}));

  EXPECT_EQ(press(kMiddle, 30), BoardUpdate::kNothing);
  release(kMiddle, 30);
  EXPECT_EQ(selection(), (std::vector<int>{5, 5}));

  // Board column 3 is now song column 103. It lies outside the selection 5..5 but right of its
  // start, and that alone is enough for the start to stay at 5.
  song.ScrollColumn = 100;
  press(kLeft, 3);
  release(kLeft, 500);
  EXPECT_EQ(selection(), (std::vector<int>{5, 139})) << "the end stops at the last visible column";

  EXPECT_EQ(press(kRight, 8), BoardUpdate::kRedrawBoard);
  EXPECT_EQ(selection(), (std::vector<int>{-1, -1}));
}

// ---- Hover -----------------------------------------------------------------------------------

TEST_F(MouseTest, HoverNamesTheEditTracksNoteInTheColumnOncePerColumn) {
  song.EditTrack = 1;
  Note(1, 70, 4, 3, 24);
  Note(2, 70, 9, 1, 5);  // not the edit track
  std::string label = "stale";

  EXPECT_TRUE(song.HoverOverBoard(Mid(9), label));
  EXPECT_EQ(label, "");
  EXPECT_TRUE(song.HoverOverBoard(Mid(6), label));
  EXPECT_EQ(label, "24 Nylon Guitar");
  label = "unchanged";
  // Pixel 109 is still in column 6, so the label is not written again.
  EXPECT_FALSE(song.HoverOverBoard(Mid(6) + 5, label));
  EXPECT_EQ(label, "unchanged");

  song.IsPlaying = true;  // names still follow the pointer during playback
  EXPECT_TRUE(song.HoverOverBoard(Mid(4), label));
  EXPECT_EQ(label, "24 Nylon Guitar");
  EXPECT_TRUE(song.HoverOverBoard(Mid(7), label));
  EXPECT_EQ(label, "");

  song.ToolMode = kSelectMode;
  EXPECT_FALSE(song.HoverOverBoard(Mid(5), label));
}

}  // namespace
}  // namespace orvane::composer::testing
