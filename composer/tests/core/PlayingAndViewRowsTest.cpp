// The Composer's playback flag and the sharp rows of the view, which the window only shows.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/Composer.h"

namespace orvane::composer {
namespace {

// One row of the playback table. Step is a member pointer, so a single test body can run either
// StartPlayback or EndPlayback.
struct PlayingCase {
  const char* Name;
  bool PlayingBefore;
  bool (Composer::*Step)();
  // True exactly in the cases where PlayingBefore and PlayingAfter differ.
  bool Returned;
  bool PlayingAfter;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const PlayingCase& c, std::ostream* os) { *os << c.Name; }

class PlayingTest : public ::testing::TestWithParam<PlayingCase> {};

TEST_P(PlayingTest, OnlyAChangeOfTheFlagCounts) {
  const PlayingCase& c = GetParam();
  Composer composer;
  composer.IsPlaying = c.PlayingBefore;

  EXPECT_EQ((composer.*c.Step)(), c.Returned);
  EXPECT_EQ(composer.IsPlaying, c.PlayingAfter);
}

// Both steps run from both states, so repeating a step must return false and leave the flag alone.
INSTANTIATE_TEST_SUITE_P(
    StartAndEnd, PlayingTest,
    ::testing::Values(PlayingCase{"StartWhileStopped", false, &Composer::StartPlayback, true, true},
                      PlayingCase{"StartWhilePlaying", true, &Composer::StartPlayback, false, true},
                      PlayingCase{"EndWhilePlaying", true, &Composer::EndPlayback, true, false},
                      PlayingCase{"EndWhileStopped", false, &Composer::EndPlayback, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct SharpCase {
  const char* Name;
  // LastViewRow is a board row counted from TopRow, not a key row: 65 and 4 cover rows 65 to 69.
  int TopRow, LastViewRow;
  // Holds LastViewRow + 1 entries, since the last row is included; a LastViewRow of 0 still gives
  // one.
  std::vector<bool> Sharp;  // per board row
};
void PrintTo(const SharpCase& c, std::ostream* os) { *os << c.Name; }

class SharpRowsTest : public ::testing::TestWithParam<SharpCase> {};

TEST_P(SharpRowsTest, BoardRowsFollowTheKeysUnderThem) {
  const SharpCase& c = GetParam();
  Composer view;
  view.TopRow = static_cast<int16_t>(c.TopRow);
  view.LastViewRow = static_cast<int16_t>(c.LastViewRow);

  // Comparing whole vectors checks the length too. From TopRow 125, board rows 0 to 2 are keys 2,
  // 1 and 0, of which only key 1 is sharp; rows 3 and 4 lie below the lowest key and must still be
  // present, as false.
  EXPECT_EQ(view.SharpRowsInView(), c.Sharp);
}

// Row r holds key 127 - r: row 0 is G, row 1 F#, row 67 middle C, row 127 the lowest C.
INSTANTIATE_TEST_SUITE_P(
    Views, SharpRowsTest,
    ::testing::Values(SharpCase{"TopOfTheKeys", 0, 3, {false, true, false, false}},
                      SharpCase{"AroundMiddleC", 65, 4, {false, true, false, false, true}},
                      SharpCase{"OneOctave",
                                55,
                                11,
                                {false, false, true, false, true, false, true, false, false, true,
                                 false, true}},
                      SharpCase{"PastTheLowestKey", 125, 4, {false, true, false, false, false}},
                      SharpCase{"OneRow", 56, 0, {false}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orvane::composer
