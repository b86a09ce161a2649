/*
 * Checks the fixed tables behind the board's rows and the instrument choice: note names, sharp
 * rows and the numbered instrument list. Some entries are compared with exact texts, and loops
 * over the whole tables check what must hold for each entry. Rows run from high to low, so row 0
 * is the highest note and row 127 the lowest.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "model/Tables.h"

namespace orvane::composer {
namespace {

struct RowName {
  int Row;
  const char* Name;
};
void PrintTo(const RowName& c, std::ostream* os) { *os << "row " << c.Row; }

class NoteNameTest : public ::testing::TestWithParam<RowName> {};

// The names follow from key = 127 - row, with key / 12 as the octave. Row 67 is key 60, so 5C; row
// 0 is key 127 = 10 * 12 + 7, so 10G.
TEST_P(NoteNameTest, OctaveComesBeforeLetter) {
  EXPECT_EQ(NoteNames()[GetParam().Row], GetParam().Name);
}

INSTANTIATE_TEST_SUITE_P(Rows, NoteNameTest,
                         ::testing::Values(RowName{0, "10G"}, RowName{7, "10C"}, RowName{8, "9B"},
                                           RowName{55, "6C"}, RowName{58, "5A"}, RowName{66, "5C#"},
                                           RowName{67, "5C"}, RowName{126, "0C#"},
                                           RowName{127, "0C"}));

TEST(NoteNames, EveryRowHasItsOwnName) {
  // Equal names collapse in a set, so 128 distinct entries mean that no two rows share a name.
  const std::set<std::string> distinct(NoteNames().begin(), NoteNames().end());
  EXPECT_EQ(distinct.size(), 128u);
  EXPECT_EQ(distinct.count(""), 0u);
}

TEST(NoteNames, SharpRowsAreTheFiveBlackKeysOfEachOctave) {
  int sharpRows = 0;
  for (int row = 0; row < kRowCount; ++row) sharpRows += IsSharpRow(row) ? 1 : 0;
  // Ten whole octaves of five, and C#, D#, F# in the top octave that stops at G.
  EXPECT_EQ(sharpRows, 53);
  // Row 66 is 5C#, one row above 5C at 67, because a smaller row is a higher note.
  EXPECT_TRUE(IsSharpRow(66));
  EXPECT_FALSE(IsSharpRow(67));
  EXPECT_TRUE(IsSharpRow(1));   // 10F#
  EXPECT_FALSE(IsSharpRow(2));  // 10F
}

struct Entry {
  int Index;
  const char* Text;
};
void PrintTo(const Entry& c, std::ostream* os) { *os << "entry " << c.Index; }

class InstrumentListTest : public ::testing::TestWithParam<Entry> {};

TEST_P(InstrumentListTest, EntryIsIndexSpaceName) {
  EXPECT_EQ(InstrumentList()[GetParam().Index], GetParam().Text);
}

// The entries on both sides of 127 and 128 mark the change from programs to percussion names; 174
// is the last entry.
INSTANTIATE_TEST_SUITE_P(
    Entries, InstrumentListTest,
    ::testing::Values(Entry{0, "0 Acoustic Grand Piano"}, Entry{21, "21 Accordian"},
                      Entry{81, "81 Lead 2 (sawtooth)"}, Entry{127, "127 Gunshot"},
                      Entry{128, "128 Acoustic Bass Drum"}, Entry{135, "135 Closed High-Hat"},
                      Entry{166, "166 Short Guiro"}, Entry{174, "174 Open Triangle"}));

TEST(InstrumentList, HasAProgramOrPercussionNameAfterEveryIndex) {
  // This must stop the test on failure, since the loop below indexes the list.
  ASSERT_EQ(InstrumentList().size(), 175u);
  for (int i = 0; i < kInstrumentCount; ++i) {
    const std::string prefix = std::to_string(i) + " ";
    const std::string& text = InstrumentList()[i];
    // Strictly longer than the prefix, so an entry with a number but no name fails.
    ASSERT_GT(text.size(), prefix.size()) << i;
    EXPECT_EQ(text.substr(0, prefix.size()), prefix) << i;
  }
}

}  // namespace
}  // namespace orvane::composer
