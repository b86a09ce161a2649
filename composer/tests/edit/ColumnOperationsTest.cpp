/*
 * Checks copy, cut, both kinds of paste and space insertion cell by cell on small songs. A note's
 * first cell holds its row and each held cell 1000 plus the row, with -1 for empty, so three
 * columns on row 40 read 40, 1040, 1040. Each case writes notes, sets a selection or StartColumn,
 * runs its operations and reads tracks back with NotesOn or CellsOf. Where an operation cuts a
 * note, the part left without its beginning must open with a first cell, or NotesOn marks the span
 * as starting held.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "edit/SongFixture.h"

namespace orvane::composer::testing {
namespace {

// ---- Copy and Cut without a usable selection -------------------------------------------------

struct NoSelectionCase {
  const char* Name;
  int SelStart;
  int SelEnd;
};
void PrintTo(const NoSelectionCase& c, std::ostream* os) { *os << c.Name; }

class NoSelectionTest : public SongTest, public ::testing::WithParamInterface<NoSelectionCase> {};

TEST_P(NoSelectionTest, CopyAndCutChangeNothing) {
  Note(0, 40, 5, 10, 3);
  Select(200, 201);
  song.CopySelectionToClipboard();  // something already in the clipboard
  Select(GetParam().SelStart, GetParam().SelEnd);
  const Grid notes = song.NoteGrid;
  const Grid clip = song.ClipNotes;

  // Both commands run on one song with no reset between them, so the second also relies on the
  // first having changed nothing. A copy or cut that went ahead would clear the selection and
  // switch to kStartPositionMode.
  for (auto command : {&Composer::CopySelection, &Composer::CutSelection}) {
    (song.*command)();
    EXPECT_EQ(song.NoteGrid, notes);
    EXPECT_EQ(song.ClipNotes, clip);
    EXPECT_EQ(song.ClipWidth, 1);
    EXPECT_EQ(song.SelStart, GetParam().SelStart);
    EXPECT_EQ(song.SelEnd, GetParam().SelEnd);
    EXPECT_EQ(song.ToolMode, kDrawMode);
  }
}

INSTANTIATE_TEST_SUITE_P(Selections, NoSelectionTest,
                         ::testing::Values(NoSelectionCase{"Nothing", -1, -1},
                                           NoSelectionCase{"StillDragging", 7, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- Copy ------------------------------------------------------------------------------------

TEST_F(SongTest, CopyTakesTheVisibleTracksOfTheSelectedColumns) {
  Note(0, 40, 10, 3, 7);
  Note(1, 0, 14, 2, 130);
  Note(3, 90, 10, 5, 2);  // hidden
  Hide(3);
  Select(10, 14);
  const Grid before = song.NoteGrid;

  song.CopySelection();

  // The width is SelEnd minus SelStart, 14 - 10 = 4, one less than the number of columns copied.
  EXPECT_EQ(song.ClipWidth, 4);
  EXPECT_EQ(CellsOf(song.ClipNotes, 0, 0, 5), (Cells{40, 1040, 1040, -1, -1, -1}));
  EXPECT_EQ(CellsOf(song.ClipInstruments, 0, 0, 3), (Cells{7, 7, 7, 0}));
  // Row 0 gives a first cell the value 0, so only -1 can mean empty.
  EXPECT_EQ(CellsOf(song.ClipNotes, 1, 0, 5), (Cells{-1, -1, -1, -1, 0, -1}));
  EXPECT_EQ(song.ClipInstruments[1][4], 130);
  EXPECT_EQ(CellsOf(song.ClipNotes, 3, 0, 5), Cells(6, -1));
  EXPECT_EQ(song.NoteGrid, before);
  EXPECT_EQ(song.SelStart, -1);
  EXPECT_EQ(song.SelEnd, -1);
  EXPECT_EQ(song.ToolMode, kStartPositionMode);
}

// Column 10 is a held cell of the note in 8..14, 1040 in the song. The copy turns it into 40, so
// the clipboard does not open with a cell that continues a note left behind.
TEST_F(SongTest, CopyStartingInsideANoteBeginsTheClipboardWithAFirstCell) {
  Note(2, 40, 8, 7, 5);
  Select(10, 12);
  song.CopySelectionToClipboard();
  EXPECT_EQ(CellsOf(song.ClipNotes, 2, 0, 3), (Cells{40, 1040, 1040, -1}));
  EXPECT_EQ(song.NoteGrid[2][10], 1040);  // the song keeps its note
}

// The second copy covers just two empty columns, yet clipboard columns 2 to 19 must be emptied
// too, even on track 6, which is hidden by then.
TEST_F(SongTest, ANarrowerCopyEmptiesTheRestOfTheClipboard) {
  Note(0, 40, 0, 20, 5);
  Note(6, 41, 0, 20, 5);
  Select(0, 19);
  song.CopySelectionToClipboard();
  Hide(6);
  Select(30, 31);
  song.CopySelectionToClipboard();
  EXPECT_EQ(song.ClipWidth, 1);
  for (int t : {0, 6}) {
    EXPECT_EQ(CellsOf(song.ClipNotes, t, 0, 19), Cells(20, -1)) << t;
    EXPECT_EQ(CellsOf(song.ClipInstruments, t, 0, 19), Cells(20, 0)) << t;
  }
}

// ---- Cut -------------------------------------------------------------------------------------

TEST_F(SongTest, CutMovesTheRestOfTheVisibleTracksLeft) {
  Note(0, 20, 13, 2, 4);
  Note(0, 30, 998, 3, 9);
  Note(5, 50, 13, 2, 1);  // hidden: falls out of step
  Hide(5);
  Select(10, 12);

  song.CutSelection();

  // Three columns go, so 13 moves to 10 and 998 to 995. Nothing is left to move into 998 to 1000,
  // which must end up empty with instrument 0.
  EXPECT_EQ(NotesOn(song, 0), (Notes{{10, 2, 20, 4}, {995, 3, 30, 9}}));
  EXPECT_EQ(CellsOf(song.InstrumentGrid, 0, 998, 1000), Cells(3, 0));
  EXPECT_EQ(NotesOn(song, 5), (Notes{{13, 2, 50, 1}}));
  EXPECT_EQ(song.SelStart, -1);
  EXPECT_EQ(song.SelEnd, -1);
  EXPECT_EQ(song.ToolMode, kStartPositionMode);
}

// Columns 8 and 9 stay while 13 and 14 move to 10 and 11. Column 10 gets a first cell, which keeps
// the remains from joining into one note of four columns.
TEST_F(SongTest, CutInsideANoteLeavesTwoNotesOnItsRow) {
  Note(0, 40, 8, 7, 6);  // 8..14
  Select(10, 12);
  song.CutSelection();
  EXPECT_EQ(NotesOn(song, 0), (Notes{{8, 2, 40, 6}, {10, 2, 40, 6}}));
  EXPECT_EQ(CellsOf(song.ClipNotes, 0, 0, 2), (Cells{40, 1040, 1040}));
}

// Removing columns 0 to 999 leaves only column 1000 to move to the front. It was a held cell and
// must become a first cell, as column 0 has nothing before it to continue.
TEST_F(SongTest, CutOfEveryViewableColumnBringsColumn1000ToTheFront) {
  Note(1, 40, 995, 6, 3);  // held up to 1000
  Select(0, 999);
  song.CutSelection();
  EXPECT_EQ(song.ClipWidth, 999);
  EXPECT_EQ(NotesOn(song, 1), (Notes{{0, 1, 40, 3}}));
  EXPECT_EQ(CellsOf(song.ClipNotes, 1, 995, 1000), (Cells{40, 1040, 1040, 1040, 1040, -1}));
}

// ---- Paste (Overwrite) -----------------------------------------------------------------------

TEST_F(SongTest, PasteNearTheEndWritesOnlyUpToColumn1000) {
  Note(0, 50, 100, 10, 8);
  Select(100, 109);
  song.CopySelectionToClipboard();
  // Ten columns from 995 would reach 1004, so the last four are dropped.
  song.StartColumn = 995;
  song.PasteOverwrite();
  EXPECT_EQ(NotesOn(song, 0), (Notes{{100, 10, 50, 8}, {995, 6, 50, 8}}));
}

TEST_F(SongTest, PasteIntoALongerNoteSplitsOffItsRest) {
  Note(0, 60, 20, 21, 3);  // 20..40
  Note(0, 10, 100, 2, 9);
  Select(100, 101);
  song.CopySelectionToClipboard();
  song.StartColumn = 25;

  // The paste covers 25 and 26. The old note keeps 20 to 24, and column 27 must become a first
  // cell because the cell before it is now on another row.
  song.PasteOverwrite();

  EXPECT_EQ(NotesOn(song, 0),
            (Notes{{20, 5, 60, 3}, {25, 2, 10, 9}, {27, 14, 60, 3}, {100, 2, 10, 9}}));
}

TEST_F(SongTest, PasteKeepsTheClipboardSelectionToolAndStartColumn) {
  Note(0, 10, 0, 2, 9);
  Select(0, 1);
  song.CopySelectionToClipboard();
  Select(50, 60);
  song.ToolMode = kSelectMode;
  song.StartColumn = 300;
  song.PasteOverwrite();
  song.StartColumn = 400;
  song.PasteOverwrite();
  EXPECT_EQ(NotesOn(song, 0), (Notes{{0, 2, 10, 9}, {300, 2, 10, 9}, {400, 2, 10, 9}}));
  EXPECT_EQ(song.SelStart, 50);
  EXPECT_EQ(song.SelEnd, 60);
  EXPECT_EQ(song.ToolMode, kSelectMode);
  EXPECT_EQ(song.StartColumn, 400);
}

TEST_F(SongTest, PasteBeforeAnyCopyEmptiesOneColumnOfTheVisibleTracks) {
  Note(0, 40, 10, 3, 2);
  Note(4, 40, 10, 3, 2);
  Hide(4);
  song.StartColumn = 10;
  song.PasteOverwrite();
  EXPECT_EQ(NotesOn(song, 0), (Notes{{11, 2, 40, 2}}));
  EXPECT_EQ(song.InstrumentGrid[0][10], 0);
  EXPECT_EQ(NotesOn(song, 4), (Notes{{10, 3, 40, 2}}));
}

// Track 1 was hidden during the copy, so its clipboard row is empty and the paste clears 71. Track
// 2 is hidden during the paste and keeps 72.
TEST_F(SongTest, PasteFollowsTheTrackStatesOfCopyAndPaste) {
  Note(0, 40, 0, 2, 1);
  Note(1, 41, 0, 2, 1);
  Note(0, 70, 50, 2, 5);
  Note(1, 71, 50, 2, 5);
  Note(2, 72, 50, 2, 5);
  Hide(1);
  Select(0, 1);
  song.CopySelectionToClipboard();
  song.TrackVisible[1] = true;  // hidden at copy time, shown for the paste
  Hide(2);                      // hidden at paste time
  song.StartColumn = 50;

  song.PasteOverwrite();

  EXPECT_EQ(CellsOf(song.NoteGrid, 0, 50, 51), (Cells{40, 1040}));
  EXPECT_EQ(CellsOf(song.NoteGrid, 1, 50, 51), (Cells{-1, -1}));
  EXPECT_EQ(CellsOf(song.NoteGrid, 2, 50, 51), (Cells{72, 1072}));
}

// ---- Insert Space ----------------------------------------------------------------------------

TEST_F(SongTest, InsertSpaceInsideANoteSplitsItAroundAnEmptyColumn) {
  Note(0, 40, 10, 6, 4);  // 10..15
  Note(3, 41, 10, 6, 4);  // hidden
  Hide(3);
  Select(1, 2);
  song.ToolMode = kSelectMode;
  song.StartColumn = 12;

  song.InsertOneColumn();

  EXPECT_EQ(NotesOn(song, 0), (Notes{{10, 2, 40, 4}, {13, 4, 40, 4}}));
  EXPECT_EQ(song.InstrumentGrid[0][12], 0);
  EXPECT_EQ(NotesOn(song, 3), (Notes{{10, 6, 41, 4}}));
  EXPECT_EQ(song.StartColumn, 12);
  EXPECT_EQ(song.SelStart, 1);
  EXPECT_EQ(song.SelEnd, 2);
  EXPECT_EQ(song.ToolMode, kSelectMode);
}

struct InsertCase {
  const char* Name;
  int Count;
  Notes Expected;
};
void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.Name; }

class InsertSpaceTest : public SongTest, public ::testing::WithParamInterface<InsertCase> {};

// Two one-column markers at 10 and 500 and a gap opened at 10: each marker moves right by the
// gap's width or falls off the end of the song.
TEST_P(InsertSpaceTest, StaysInsideTheSongForAnyWidth) {
  Note(0, 1, 10, 1, 1);
  Note(0, 2, 500, 1, 2);
  song.StartColumn = 10;
  song.InsertSpace(GetParam().Count);
  EXPECT_EQ(NotesOn(song, 0), GetParam().Expected);
}

// The grid ends at column 1000, so the marker at 500 survives counts up to 500 and the one at 10
// counts up to 990. INT_MAX is there for the arithmetic: added to start column 10 it would
// overflow an int.
INSTANTIATE_TEST_SUITE_P(
    Widths, InsertSpaceTest,
    ::testing::Values(InsertCase{"One", 1, {{11, 1, 1, 1}, {501, 1, 2, 2}}},
                      InsertCase{
                          "PushesTheLaterMarkerTo990", 490, {{500, 1, 1, 1}, {990, 1, 2, 2}}},
                      InsertCase{"LaterMarkerFallsOff", 501, {{511, 1, 1, 1}}},
                      InsertCase{"FirstMarkerReaches1000", 990, {{1000, 1, 1, 1}}},
                      InsertCase{"EverythingFallsOff", 991, {}},
                      InsertCase{"WiderThanTheSong", 5000, {}},
                      InsertCase{"LargestCount", INT_MAX, {}},
                      InsertCase{"ZeroDoesNothing", 0, {{10, 1, 1, 1}, {500, 1, 2, 2}}},
                      InsertCase{"NegativeDoesNothing", -3, {{10, 1, 1, 1}, {500, 1, 2, 2}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The first insert moves 999 to 1000 and pushes the old 1000 out. A count of 2 then pushes out all
// that is left from 999, and the column after the gap would be 1001, outside the grid.
TEST_F(SongTest, InsertSpaceAtTheLastColumnSplitsNothingBeyondIt) {
  Note(0, 40, 995, 6, 4);  // 995..1000
  song.StartColumn = 999;
  song.InsertSpace(1);
  EXPECT_EQ(NotesOn(song, 0), (Notes{{995, 4, 40, 4}, {1000, 1, 40, 4}}));
  song.InsertSpace(2);
  EXPECT_EQ(NotesOn(song, 0), (Notes{{995, 4, 40, 4}}));
}

// ---- Paste (Insert) --------------------------------------------------------------------------

TEST_F(SongTest, PasteInsertOpensAGapInsideANoteAndFillsIt) {
  Note(0, 40, 10, 6, 4);  // 10..15
  Note(0, 9, 100, 2, 7);
  Select(100, 101);
  song.CopySelectionToClipboard();
  song.StartColumn = 12;

  // The gap is as wide as the clipboard, two columns, so the cell at 12 moves to 14 and the note
  // at 100 to 102 before 12 and 13 are filled.
  song.PasteInsert();

  EXPECT_EQ(NotesOn(song, 0),
            (Notes{{10, 2, 40, 4}, {12, 2, 9, 7}, {14, 4, 40, 4}, {102, 2, 9, 7}}));
}

// Twenty columns go in where only 990 to 1000 remain, so eleven are written. Track 1 was empty in
// the copied columns and keeps just 985 to 989.
TEST_F(SongTest, PasteInsertNearTheEndPushesOutWhatWasThere) {
  Note(0, 5, 100, 20, 4);
  Note(0, 70, 990, 5, 2);
  Note(1, 71, 985, 16, 3);  // 985..1000, cut at 990
  Select(100, 119);
  song.CopySelectionToClipboard();
  song.StartColumn = 990;

  song.PasteInsert();

  EXPECT_EQ(NotesOn(song, 0), (Notes{{100, 20, 5, 4}, {990, 11, 5, 4}}));
  EXPECT_EQ(NotesOn(song, 1), (Notes{{985, 5, 71, 3}}));
}

}  // namespace
}  // namespace orvane::composer::testing
