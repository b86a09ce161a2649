/*
 * Checks the three commands that rewrite notes in place: transpose, flip and reverse. Tests place
 * notes with Note, may narrow the range with Select or drop a track with Hide, run one command and
 * compare the grids. A note's first cell in NoteGrid holds its row, each held cell holds the row
 * plus 1000, and -1 is an empty cell; InstrumentGrid has an instrument for the same cell. NotesOn
 * reads the cells back as spans of first column, length, row and instrument, while CellsOf shows
 * raw values where a selection edge cuts a note.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "edit/SongFixture.h"

namespace orvane::composer::testing {
namespace {

// ---- Transpose -------------------------------------------------------------------------------

struct TransposeCase {
  const char* Name;
  int Row;
  // 0 adds one to the row and 1 takes one away, so row 40 becomes 41 or 39.
  int Button;
  int ExpectedRow;
};
// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const TransposeCase& c, std::ostream* os) { *os << c.Name; }

class TransposeTest : public SongTest, public ::testing::WithParamInterface<TransposeCase> {};

TEST_P(TransposeTest, MovesWholeNotesOneRowAndWrapsAtTheEnds) {
  const TransposeCase& p = GetParam();
  Note(2, p.Row, 998, 3, 11);  // reaches column 1000, which belongs to the whole-song range
  song.Transpose(p.Button);
  // For row 40 moved down the cells are 41, 1041, 1041: start and held cells move together. The
  // casts are needed because braces do not allow narrowing from int.
  EXPECT_EQ(CellsOf(song.NoteGrid, 2, 998, 1000),
            (Cells{static_cast<int16_t>(p.ExpectedRow), static_cast<int16_t>(p.ExpectedRow + 1000),
                   static_cast<int16_t>(p.ExpectedRow + 1000)}));
  EXPECT_EQ(CellsOf(song.InstrumentGrid, 2, 998, 1000), (Cells{11, 11, 11}));
}

// Rows form a ring of 0..127, so stepping past either end lands on the other; rows 1 and 126 check
// that the wrap does not come a step early.
INSTANTIATE_TEST_SUITE_P(Rows, TransposeTest,
                         ::testing::Values(TransposeCase{"DownOneRow", 40, 0, 41},
                                           TransposeCase{"UpOneRow", 40, 1, 39},
                                           TransposeCase{"UpFromTheTopRowWraps", 0, 1, 127},
                                           TransposeCase{"DownFromTheBottomRowWraps", 127, 0, 0},
                                           TransposeCase{"UpToTheTopRow", 1, 1, 0},
                                           TransposeCase{"DownToTheBottomRow", 126, 0, 127}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SongTest, TransposeLeavesHiddenTracksAndUnknownButtonsAlone) {
  Note(0, 40, 5, 2);
  Note(6, 40, 5, 2);
  Hide(6);
  // Only 0 and 1 are directions; 2 and -1 must not be taken as one of them.
  song.Transpose(2);
  song.Transpose(-1);
  EXPECT_EQ(NotesOn(song, 0), (Notes{{5, 2, 40, 0}}));
  song.Transpose(1);
  EXPECT_EQ(NotesOn(song, 0), (Notes{{5, 2, 39, 0}}));
  EXPECT_EQ(NotesOn(song, 6), (Notes{{5, 2, 40, 0}}));
}

TEST_F(SongTest, TransposeOfASelectionStartingInsideANoteMovesOnlyItsSelectedCells) {
  Note(0, 40, 8, 7);   // 8..14
  Note(1, 50, 20, 2);  // outside the selection
  Select(10, 12);
  song.Transpose(0);
  // Columns 10..12 go from 1040 to 1041 and stay held cells, though no start cell of row 41
  // precedes them. The cells on both sides keep row 40.
  EXPECT_EQ(CellsOf(song.NoteGrid, 0, 8, 14), (Cells{40, 1040, 1041, 1041, 1041, 1040, 1040}));
  EXPECT_EQ(NotesOn(song, 1), (Notes{{20, 2, 50, 0}}));
  EXPECT_EQ(song.SelStart, 10);
  EXPECT_EQ(song.SelEnd, 12);
}

// ---- Flip Notes ------------------------------------------------------------------------------

TEST_F(SongTest, FlipMirrorsRowsAndKeepsHeldCellsHeld) {
  Note(0, 0, 0, 3, 1);
  Note(0, 127, 10, 2, 2);
  Note(1, 67, 990, 11, 3);  // up to 1000
  Note(2, 30, 0, 4, 4);     // hidden
  Hide(2);
  song.FlipNotes();
  // Row r becomes 127 - r, so 0 and 127 change places and 67 becomes 60. Columns, lengths and
  // instruments stay.
  EXPECT_EQ(NotesOn(song, 0), (Notes{{0, 3, 127, 1}, {10, 2, 0, 2}}));
  EXPECT_EQ(NotesOn(song, 1), (Notes{{990, 11, 60, 3}}));
  EXPECT_EQ(NotesOn(song, 2), (Notes{{0, 4, 30, 4}}));
}

TEST_F(SongTest, FlipTwiceRestoresTheSong) {
  Note(0, 0, 0, 3, 1);
  Note(0, 64, 3, 1, 2);
  Note(3, 127, 500, 501, 3);
  Note(7, 12, 40, 9, 4);
  const Grid before = song.NoteGrid;
  song.FlipNotes();
  // Without this check a flip that did nothing would pass as its own inverse.
  ASSERT_NE(song.NoteGrid, before);
  song.FlipNotes();
  EXPECT_EQ(song.NoteGrid, before);

  Select(40, 48);  // the whole of track 7's note
  song.FlipNotes();
  song.FlipNotes();
  EXPECT_EQ(song.NoteGrid, before);
}

TEST_F(SongTest, FlipOfASelectionEndingInsideANoteStartsItsRestAfresh) {
  Note(0, 30, 10, 11, 5);  // 10..20
  Select(5, 14);
  song.FlipNotes();
  // Columns 10..14 move to row 97. Column 15 held row 30 and would now follow a note on another
  // row, so it turns from 1030 into 30 and starts a note of 6 cells.
  EXPECT_EQ(NotesOn(song, 0), (Notes{{10, 5, 97, 5}, {15, 6, 30, 5}}));
}

TEST_F(SongTest, FlipOfASelectionStartingInsideANoteGivesNoRepairAtItsStart) {
  Note(0, 30, 8, 5);  // 8..12
  Select(10, 15);
  song.FlipNotes();
  // The selected cells become 1097 and are not turned into a start, unlike the cell after a
  // selection's end. The empty column 13 stays -1, as there is no row to mirror.
  EXPECT_EQ(CellsOf(song.NoteGrid, 0, 8, 13), (Cells{30, 1030, 1097, 1097, 1097, -1}));
}

// ---- Reverse Notes ---------------------------------------------------------------------------

TEST_F(SongTest, ReverseOfTheWholeSongMirrorsColumnsZeroToSongEnd) {
  Note(0, 20, 10, 5, 1);
  Note(0, 30, 50, 3, 2);
  Note(0, 40, 98, 3, 3);  // ends at 100
  Note(1, 50, 60, 10, 4);
  Note(2, 60, 10, 1, 5);  // hidden, and ignored by the song end
  Note(2, 61, 900, 1, 5);
  Hide(2);

  song.ReverseNotes();

  EXPECT_EQ(song.SongEnd, 100);
  // With the song end at 100, column c goes to 100 - c: the note at 10..14 lands on 86..90 and the
  // one at 98..100 on 0..2. Counting the hidden note at column 900 would have shifted them all.
  EXPECT_EQ(NotesOn(song, 0), (Notes{{0, 3, 40, 3}, {48, 3, 30, 2}, {86, 5, 20, 1}}));
  EXPECT_EQ(NotesOn(song, 1), (Notes{{31, 10, 50, 4}}));
  EXPECT_EQ(NotesOn(song, 2), (Notes{{10, 1, 60, 5}, {900, 1, 61, 5}}));
}

TEST_F(SongTest, ReverseKeepsEachCellsInstrumentWithItsCell) {
  Note(0, 40, 3, 3, 1);  // 3..5
  song.InstrumentGrid[0][4] = 2;
  song.InstrumentGrid[0][5] = 3;
  Note(0, 41, 6, 1, 9);  // directly after it
  Select(0, 9);

  song.ReverseNotes();

  // Column c goes to 9 - c, so 3..5 lands on 4..6. The start value has to move to the new left
  // end, column 4, while the instruments 1, 2, 3 simply come out as 3, 2, 1.
  EXPECT_EQ(CellsOf(song.NoteGrid, 0, 2, 7), (Cells{-1, 41, 40, 1040, 1040, -1}));
  EXPECT_EQ(CellsOf(song.InstrumentGrid, 0, 3, 6), (Cells{9, 3, 2, 1}));
}

struct ReverseCase {
  const char* Name;
  int SelStart;
  int SelEnd;
  Notes Before;
  Notes After;
};
void PrintTo(const ReverseCase& c, std::ostream* os) { *os << c.Name; }

class ReverseSelectionTest : public SongTest, public ::testing::WithParamInterface<ReverseCase> {};

TEST_P(ReverseSelectionTest, MirrorsTheSelectedColumns) {
  const ReverseCase& p = GetParam();
  // Notes go in as the same spans that NotesOn returns, so Before and After read alike.
  for (const NoteSpan& n : p.Before) Note(0, n.Row, n.First, n.Length, n.Instrument);
  Select(p.SelStart, p.SelEnd);
  song.ReverseNotes();
  EXPECT_EQ(NotesOn(song, 0), p.After);
  EXPECT_EQ(song.SelStart, p.SelStart);
  EXPECT_EQ(song.SelEnd, p.SelEnd);
}

// Column c goes to SelStart + SelEnd - c. For 10..20 that is 30 - c: the inside part 10..12 of a
// note at 8..12 lands on 18..20, and 15..20 lands on 10..15. Adjacent notes share row 40 on
// purpose, as only their start cells keep them apart.
INSTANTIATE_TEST_SUITE_P(
    Selections, ReverseSelectionTest,
    ::testing::Values(
        ReverseCase{"NoteInsideTheSelection", 0, 9, {{3, 3, 40, 1}}, {{4, 3, 40, 1}}},
        ReverseCase{"AdjacentNotesStaySeparate",
                    0,
                    9,
                    {{3, 2, 40, 1}, {5, 2, 40, 2}},
                    {{3, 2, 40, 2}, {5, 2, 40, 1}}},
        // The part of a note left of the selection stays; the part inside ends at the right edge.
        ReverseCase{
            "SelectionStartsInsideANote", 10, 20, {{8, 5, 30, 1}}, {{8, 2, 30, 1}, {18, 3, 30, 1}}},
        // The part inside moves to the left edge; the part after the selection starts afresh.
        ReverseCase{"SelectionEndsInsideANote",
                    10,
                    20,
                    {{15, 11, 30, 1}},
                    {{10, 6, 30, 1}, {21, 5, 30, 1}}},
        ReverseCase{"SelectionEndsAtColumn999InsideANote",
                    990,
                    999,
                    {{995, 6, 30, 1}},
                    {{990, 5, 30, 1}, {1000, 1, 30, 1}}},
        ReverseCase{"EmptySelection", 0, 9, {{20, 2, 30, 1}}, {{20, 2, 30, 1}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SongTest, ReverseTwiceRestoresASelectionNoNoteCrosses) {
  Note(0, 20, 10, 5, 1);
  Note(0, 21, 15, 1, 2);
  Note(4, 0, 12, 8, 3);
  Note(4, 1, 30, 3, 3);  // outside
  const Grid notes = song.NoteGrid;
  const Grid instruments = song.InstrumentGrid;
  // Both edges fall between notes. A note across an edge would be split by the first reverse, and
  // the second would not join it again.
  Select(10, 19);
  song.ReverseNotes();
  ASSERT_NE(song.NoteGrid, notes);
  song.ReverseNotes();
  EXPECT_EQ(song.NoteGrid, notes);
  EXPECT_EQ(song.InstrumentGrid, instruments);
}

TEST_F(SongTest, ReverseWithoutNotesOnVisibleTracksChangesNothing) {
  Note(3, 40, 0, 1, 4);
  Note(3, 41, 5, 3, 4);
  Hide(3);
  // A stale value that the command must replace: with the only notes on a hidden track, the song
  // end is worked out as 0.
  song.SongEnd = 500;
  const Grid notes = song.NoteGrid;
  song.ReverseNotes();
  EXPECT_EQ(song.SongEnd, 0);
  EXPECT_EQ(song.NoteGrid, notes);
}

TEST_F(SongTest, ReverseWaitsForThePlaybackLock) {
  Note(0, 40, 0, 1, 4);
  Note(0, 41, 9, 1, 4);
  // Stands in for playback holding the song, so the command on the other thread has to wait before
  // it changes a cell.
  std::unique_lock playback(song.SongLock);
  std::thread command([this] { song.ReverseNotes(); });
  // Gives the thread time to reach the lock. The check after it holds however late the thread
  // starts, since the notes cannot change before the unlock.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(NotesOn(song, 0), (Notes{{0, 1, 40, 4}, {9, 1, 41, 4}}));
  // Must come before the join, which would otherwise wait forever for a thread that waits for this
  // lock.
  playback.unlock();
  command.join();
  EXPECT_EQ(NotesOn(song, 0), (Notes{{0, 1, 41, 4}, {9, 1, 40, 4}}));
}

}  // namespace
}  // namespace orvane::composer::testing
