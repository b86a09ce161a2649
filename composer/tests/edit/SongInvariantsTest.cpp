// Every column operation and transform on many random songs, selections and start columns:
// the result must still be a well-formed song, and hidden tracks must not change at all.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "edit/SongFixture.h"

namespace orvane::composer::testing {
namespace {

// Column 0 never held, every held cell continues a note on its own row, no instrument left
// behind in an empty cell. Returns a description of the first fault, empty when none.
std::string FirstFault(const Grid& notes, const Grid& instruments, int track) {
  for (int c = 0; c <= kLastColumn; ++c) {
    const int16_t v = notes[track][c];
    if (v < -1 || (v > 127 && v < 1000) || v > 1127)
      return "cell value " + std::to_string(v) + " at " + std::to_string(c);
    if (v == kEmptyCell && instruments[track][c] != 0)
      return "instrument in empty cell " + std::to_string(c);
    if (!IsHeldCell(v)) continue;
    if (c == 0) return "held cell at column 0";
    const int16_t before = notes[track][c - 1];
    if (!HoldsNote(before) || RowOfCell(before) != RowOfCell(v))
      return "held cell " + std::to_string(c) + " continues no note on its row";
  }
  return {};
}

void FillRandomly(Composer& song, std::mt19937& random) {
  std::uniform_int_distribution<int> row(0, 127), gap(0, 40), length(1, 30), instrument(0, 174);
  for (int t = 0; t < kTrackCount; ++t) {
    for (int c = gap(random); c <= kLastColumn;) {
      const int n = length(random);
      WriteNote(song, t, row(random), c, n, instrument(random));
      c += n + gap(random);  // a gap of 0 puts two notes side by side
    }
    song.TrackVisible[t] = t == 0 || random() % 3 != 0;
  }
}

// A selection (or none) and a start column; the selection may begin or end inside notes.
void PickPositions(Composer& song, std::mt19937& random) {
  std::uniform_int_distribution<int> column(0, kLastViewableColumn);
  const int a = column(random), b = column(random);
  const bool selected = random() % 4 != 0;
  song.SelStart = static_cast<int16_t>(selected ? std::min(a, b) : -1);
  song.SelEnd = static_cast<int16_t>(selected ? std::max(a, b) : -1);
  song.StartColumn = static_cast<int16_t>(column(random));
}

struct Operation {
  const char* Name;
  std::function<void(Composer&, std::mt19937&)> Run;
  bool NeedsNotesAlignedToSelection = false;
};
void PrintTo(const Operation& c, std::ostream* os) { *os << c.Name; }

const Operation kOperations[] = {
    {"CopySelection", [](Composer& s, std::mt19937&) { s.CopySelection(); }},
    {"CutSelection", [](Composer& s, std::mt19937&) { s.CutSelection(); }},
    {"CopyThenPaste",
     [](Composer& s, std::mt19937&) {
       s.CopySelectionToClipboard();
       s.PasteOverwrite();
     }},
    {"CopyThenPasteInsert",
     [](Composer& s, std::mt19937&) {
       s.CopySelectionToClipboard();
       s.PasteInsert();
     }},
    {"InsertSpace",
     [](Composer& s, std::mt19937& r) { s.InsertSpace(1 + static_cast<int>(r() % 1200)); }},
    {"ReverseNotes", [](Composer& s, std::mt19937&) { s.ReverseNotes(); }},
    // Transposing or flipping a selection that cuts a note moves only part of it to another
    // row by design, so these run on selections that no note crosses.
    {"TransposeUp", [](Composer& s, std::mt19937&) { s.Transpose(1); }, true},
    {"TransposeDown", [](Composer& s, std::mt19937&) { s.Transpose(0); }, true},
    {"FlipNotes", [](Composer& s, std::mt19937&) { s.FlipNotes(); }, true},
};

class SongInvariantsTest : public ::testing::TestWithParam<Operation> {};

TEST_P(SongInvariantsTest, KeepsSongsWellFormedAndHiddenTracksUntouched) {
  const Operation& op = GetParam();
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    Composer song;
    FillRandomly(song, random);
    PickPositions(song, random);
    if (op.NeedsNotesAlignedToSelection && song.SelStart >= 0)
      for (int t = 0; t < kTrackCount; ++t) {
        SplitHeldCell(song, t, song.SelStart);
        SplitHeldCell(song, t, song.SelEnd + 1);
      }
    const Grid notesBefore = song.NoteGrid;
    const Grid instrumentsBefore = song.InstrumentGrid;
    TrackRow emptyRow;
    emptyRow.fill(kEmptyCell);

    op.Run(song, random);

    for (int t = 0; t < kTrackCount; ++t) {
      ASSERT_EQ(FirstFault(song.NoteGrid, song.InstrumentGrid, t), "") << "track " << t;
      if (!song.TrackVisible[t]) {
        ASSERT_EQ(song.NoteGrid[t], notesBefore[t]) << "hidden track " << t;
        ASSERT_EQ(song.InstrumentGrid[t], instrumentsBefore[t]) << "hidden track " << t;
        ASSERT_EQ(song.ClipNotes[t], emptyRow) << "clipboard of hidden track " << t;
      }
      ASSERT_FALSE(IsHeldCell(song.ClipNotes[t][0])) << "clipboard track " << t;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, SongInvariantsTest, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orvane::composer::testing
