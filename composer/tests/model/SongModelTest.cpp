/*
 * Checks the song's two grids, notes and instruments by track and column, and the functions that
 * change or search them. A note cell holds its row in the note's first column, 1000 plus the row
 * in the columns where it is held, and -1 when empty. Most tests build their song with WriteNote,
 * so a mistake there can also show up in the tests of ClearSong, SplitHeldCell and FindSongEnd.
 * Columns run from 0 to 1000 inclusive, and many cases sit on that last column.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "model/NoteWriter.h"
#include "model/SongModel.h"

namespace orvane::composer {
namespace {

// An empty cell must also have instrument 0, so an instrument left behind without its note counts
// as not empty. The column loop includes kLastColumn itself.
bool GridsEmpty(const Song& song) {
  for (int t = 0; t < kTrackCount; ++t)
    for (int c = 0; c <= kLastColumn; ++c)
      if (song.NoteGrid[t][c] != kEmptyCell || song.InstrumentGrid[t][c] != 0) return false;
  return true;
}

TEST(Song, StartsEmpty) {
  const Song song;
  EXPECT_TRUE(GridsEmpty(song));
  EXPECT_EQ(song.Tempo, 120);
  EXPECT_EQ(song.SongEnd, 0);
}

TEST(ClearSong, EmptiesEveryCellAndKeepsTrackInstrumentsAndTempo) {
  Song song;
  WriteNote(song, 0, 0, 0, 3, 12);
  // The highest track, row and instrument, in a note that ends on the last column: 990 + 11 - 1 =
  // 1000.
  WriteNote(song, 7, 127, 990, 11, 174);
  song.TrackInstrument[3] = 140;
  song.Tempo = 200;
  song.SongEnd = 1000;

  ClearSong(song);

  EXPECT_TRUE(GridsEmpty(song));
  EXPECT_EQ(song.TrackInstrument[3], 140);
  EXPECT_EQ(song.Tempo, 200);
  // Clearing does not recompute the end: it stays 1000 although no note is left, until FindSongEnd
  // runs again.
  EXPECT_EQ(song.SongEnd, 1000);
}

struct SplitCase {
  const char* Name;
  int16_t Cell;
  int Column;
  int16_t Expected;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes when a test fails.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.Name; }

class SplitHeldCellTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitHeldCellTest, TurnsOnlyHeldCellsIntoFirstCells) {
  const SplitCase& p = GetParam();
  Song song;
  // For column 1001 the cell is planted at 1000 instead, inside the grid, while SplitHeldCell
  // still gets 1001. The 1040 must then stay, which shows that the call did not fall back to the
  // last column.
  const int column = std::min(p.Column, kLastColumn);
  song.NoteGrid[2][column] = p.Cell;
  SplitHeldCell(song, 2, p.Column);
  EXPECT_EQ(song.NoteGrid[2][column], p.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, SplitHeldCellTest,
    ::testing::Values(SplitCase{"Held", 1040, 10, 40}, SplitCase{"HeldOnRowZero", 1000, 10, 0},
                      SplitCase{"HeldOnBottomRow", 1127, 10, 127},
                      SplitCase{"FirstCellStays", 40, 10, 40},
                      SplitCase{"RowZeroFirstCellStays", 0, 10, 0},
                      SplitCase{"EmptyStays", -1, 10, -1},
                      SplitCase{"HeldAtLastColumn", 1040, 1000, 40},
                      // "last + 1" after a block ending at 1000 lies outside the song.
                      SplitCase{"ColumnAfterTheSong", 1040, 1001, 1040}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SplitHeldCell, ColumnsOutsideTheSongChangeNothing) {
  Song song;
  // Length 1001 fills columns 0 to 1000, so a write to any column of this track by a wrongly
  // clamped call would meet a held cell and change the grid.
  WriteNote(song, 0, 40, 0, 1001, 1);
  const Grid before = song.NoteGrid;
  SplitHeldCell(song, 0, -1);
  SplitHeldCell(song, 0, 1001);
  SplitHeldCell(song, 0, 30000);
  EXPECT_EQ(song.NoteGrid, before);
}

// Length counts the first cell too, so a note ends at First + Length - 1: first 10 with length 11
// ends at column 20.
struct NotePlacement {
  int Track;
  int Row;
  int First;
  int Length;
};

struct SongEndCase {
  const char* Name;
  std::vector<NotePlacement> Notes;
  std::vector<int> HiddenTracks;
  int Expected;
};
void PrintTo(const SongEndCase& c, std::ostream* os) { *os << c.Name; }

class FindSongEndTest : public ::testing::TestWithParam<SongEndCase> {};

TEST_P(FindSongEndTest, IsTheLastColumnHoldingANoteOnAVisibleTrack) {
  const SongEndCase& p = GetParam();
  Song song;
  song.SongEnd = 777;  // whatever an earlier walk left
  for (const NotePlacement& n : p.Notes) WriteNote(song, n.Track, n.Row, n.First, n.Length, 0);
  TrackFlags visible{true, true, true, true, true, true, true, true};
  for (int t : p.HiddenTracks) visible[t] = false;

  // The result is both returned and stored in the song, and the stale 777 must be replaced even
  // when no visible note exists and the end is 0.
  EXPECT_EQ(FindSongEnd(song, visible), p.Expected);
  EXPECT_EQ(song.SongEnd, p.Expected);
}

// In LatestTrackWins the middle note ends at 10 + 500 - 1 = 509, later than the one that starts at
// 300, so ends are compared and not starts. In HiddenTrackIgnored the hidden note reaches 900, but
// the visible one ends at 14.
INSTANTIATE_TEST_SUITE_P(
    Songs, FindSongEndTest,
    ::testing::Values(
        SongEndCase{"NoNotes", {}, {}, 0}, SongEndCase{"SingleCellAtZero", {{0, 40, 0, 1}}, {}, 0},
        SongEndCase{"HeldCellsCount", {{1, 40, 10, 11}}, {}, 20},
        SongEndCase{"RowZeroNote", {{1, 0, 10, 6}}, {}, 15},
        SongEndCase{
            "LatestTrackWins", {{0, 40, 300, 1}, {5, 40, 10, 500}, {7, 40, 20, 1}}, {}, 509},
        SongEndCase{"HiddenTrackIgnored", {{2, 40, 800, 101}, {0, 40, 10, 5}}, {2}, 14},
        SongEndCase{"OnlyHiddenNotes", {{2, 40, 800, 101}}, {2}, 0},
        SongEndCase{"HeldToLastColumn", {{4, 40, 990, 11}}, {}, 1000},
        // Single cells on each side of the edges where the search from the end steps by blocks.
        SongEndCase{"RowZeroCellAt985", {{3, 0, 985, 1}}, {}, 985},
        SongEndCase{"CellAt984", {{3, 40, 984, 1}}, {}, 984},
        SongEndCase{"CellAt9", {{6, 40, 9, 1}}, {}, 9},
        SongEndCase{"CellAt8", {{6, 40, 8, 1}}, {}, 8},
        SongEndCase{"HeldCellsAcrossAnEdge", {{6, 40, 980, 6}}, {}, 985}),
    [](const auto& info) { return std::string(info.param.Name); });

// Ten columns from 998 would reach 1007; the note is cut at 1000 and not refused. Row 5 is stored
// as 5 in the first cell and as 1005 in the held ones.
TEST(WriteNote, WritesFirstAndHeldCellsWithTheInstrumentUpToColumn1000) {
  Song song;
  WriteNote(song, 3, 5, 998, 10, 130);
  EXPECT_EQ(song.NoteGrid[3][997], kEmptyCell);
  EXPECT_EQ(song.NoteGrid[3][998], 5);
  EXPECT_EQ(song.NoteGrid[3][999], 1005);
  EXPECT_EQ(song.NoteGrid[3][1000], 1005);
  for (int c = 998; c <= 1000; ++c) EXPECT_EQ(song.InstrumentGrid[3][c], 130);
}

// One argument is out of range in each call: track, row, first column, length or instrument. The
// whole note is then dropped, unlike one that merely runs past the end of the song.
TEST(WriteNote, IgnoresPlacementsOutsideTheSong) {
  Song song;
  WriteNote(song, 8, 5, 10, 2, 0);
  WriteNote(song, -1, 5, 10, 2, 0);
  WriteNote(song, 0, 128, 10, 2, 0);
  WriteNote(song, 0, 5, 1001, 2, 0);
  WriteNote(song, 0, 5, -1, 2, 0);
  WriteNote(song, 0, 5, 10, 0, 0);
  WriteNote(song, 0, 5, 10, 2, 175);
  EXPECT_TRUE(GridsEmpty(song));
}

}  // namespace
}  // namespace orvane::composer
