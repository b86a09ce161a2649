/*
 * Checks the text of the command that sets the capture format and the block alignment inside it.
 * FormatCommand takes rate, channels and bits and writes them out together with two derived
 * values: the alignment, which is bits times channels over eight, and the bytes per second, which
 * is rate times alignment. BlockAlignment is tested separately with products that do not divide by
 * eight, where rounding matters. Both tests are driven by tables, so a new case is a new row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "capture/CommandText.h"

namespace orvane::recorder {
namespace {

// One row holds the three inputs in the order FormatCommand takes them, then the complete expected
// text. The channels and bits are both 16-bit integers, so swapping them would compile without
// complaint and still give the same alignment; the spelled-out command is what exposes such a
// swap.
struct FormatCase {
  std::int32_t rate;
  std::int16_t channels;
  std::int16_t bits;
  const char* command;
};

class FormatCommandTest : public ::testing::TestWithParam<FormatCase> {};

// The whole string is compared, so the order of the fields, the single blanks between them and the
// plain digits without grouping are all part of what is fixed here.
TEST_P(FormatCommandTest, BuildsTheFormatCommand) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatCommand(c.rate, c.channels, c.bits), c.command);
}

// Five rates, each with one or two channels and 8 or 16 bits, give twenty rows. For 11025 samples,
// two channels and 16 bits, the alignment is 16 x 2 / 8 = 4 and the bytes per second are 11025 x 4
// = 44100. The expected texts are written out in full instead of being computed, so a mistake in
// the formula cannot repeat itself in the expectation.
INSTANTIATE_TEST_SUITE_P(
    EveryChoiceOfTheSettingsWindow, FormatCommandTest,
    ::testing::Values(FormatCase{6000, 1, 8,
                                 "set capture alignment 1 bitspersample 8 samplespersec 6000 "
                                 "channels 1 bytespersec 6000"},
                      FormatCase{6000, 2, 8,
                                 "set capture alignment 2 bitspersample 8 samplespersec 6000 "
                                 "channels 2 bytespersec 12000"},
                      FormatCase{6000, 1, 16,
                                 "set capture alignment 2 bitspersample 16 samplespersec 6000 "
                                 "channels 1 bytespersec 12000"},
                      FormatCase{6000, 2, 16,
                                 "set capture alignment 4 bitspersample 16 samplespersec 6000 "
                                 "channels 2 bytespersec 24000"},
                      FormatCase{8000, 1, 8,
                                 "set capture alignment 1 bitspersample 8 samplespersec 8000 "
                                 "channels 1 bytespersec 8000"},
                      FormatCase{8000, 2, 8,
                                 "set capture alignment 2 bitspersample 8 samplespersec 8000 "
                                 "channels 2 bytespersec 16000"},
                      FormatCase{8000, 1, 16,
                                 "set capture alignment 2 bitspersample 16 samplespersec 8000 "
                                 "channels 1 bytespersec 16000"},
                      FormatCase{8000, 2, 16,
                                 "set capture alignment 4 bitspersample 16 samplespersec 8000 "
                                 "channels 2 bytespersec 32000"},
                      FormatCase{11025, 1, 8,
                                 "set capture alignment 1 bitspersample 8 samplespersec 11025 "
                                 "channels 1 bytespersec 11025"},
                      FormatCase{11025, 2, 8,
                                 "set capture alignment 2 bitspersample 8 samplespersec 11025 "
                                 "channels 2 bytespersec 22050"},
                      FormatCase{11025, 1, 16,
                                 "set capture alignment 2 bitspersample 16 samplespersec 11025 "
                                 "channels 1 bytespersec 22050"},
                      FormatCase{11025, 2, 16,
                                 "set capture alignment 4 bitspersample 16 samplespersec 11025 "
                                 "channels 2 bytespersec 44100"},
                      FormatCase{22050, 1, 8,
                                 "set capture alignment 1 bitspersample 8 samplespersec 22050 "
                                 "channels 1 bytespersec 22050"},
                      FormatCase{22050, 2, 8,
                                 "set capture alignment 2 bitspersample 8 samplespersec 22050 "
                                 "channels 2 bytespersec 44100"},
                      FormatCase{22050, 1, 16,
                                 "set capture alignment 2 bitspersample 16 samplespersec 22050 "
                                 "channels 1 bytespersec 44100"},
                      FormatCase{22050, 2, 16,
                                 "set capture alignment 4 bitspersample 16 samplespersec 22050 "
                                 "channels 2 bytespersec 88200"},
                      FormatCase{44100, 1, 8,
                                 "set capture alignment 1 bitspersample 8 samplespersec 44100 "
                                 "channels 1 bytespersec 44100"},
                      FormatCase{44100, 2, 8,
                                 "set capture alignment 2 bitspersample 8 samplespersec 44100 "
                                 "channels 2 bytespersec 88200"},
                      FormatCase{44100, 1, 16,
                                 "set capture alignment 2 bitspersample 16 samplespersec 44100 "
                                 "channels 1 bytespersec 88200"},
                      FormatCase{44100, 2, 16,
                                 "set capture alignment 4 bitspersample 16 samplespersec 44100 "
                                 "channels 2 bytespersec 176400"}));

// Stored settings can hold other values; the rate and the product still go out as given.
INSTANTIATE_TEST_SUITE_P(
    OtherStoredValues, FormatCommandTest,
    ::testing::Values(
        FormatCase{48000, 2, 16,
                   "set capture alignment 4 bitspersample 16 samplespersec 48000 channels 2 "
                   "bytespersec 192000"},
        FormatCase{96000, 6, 24,
                   "set capture alignment 18 bitspersample 24 samplespersec 96000 channels 6 "
                   "bytespersec 1728000"},
        // 4 x 2147483647 lies beyond 32 bits and wraps; the service refuses the negative rate.
        FormatCase{2147483647, 2, 16,
                   "set capture alignment 4 bitspersample 16 samplespersec 2147483647 channels 2 "
                   "bytespersec -4"}));

// The inputs are 16-bit but the result is 32-bit, because the product of two large inputs over
// eight does not fit in 16 bits.
struct AlignmentCase {
  std::int16_t bits;
  std::int16_t channels;
  std::int32_t alignment;
};

class BlockAlignmentTest : public ::testing::TestWithParam<AlignmentCase> {};

// A quotient exactly halfway between two whole numbers goes to the even one, and other fractions
// go to the nearest. The row's inputs are added to the failure text because these cases carry no
// names.
TEST_P(BlockAlignmentTest, RoundsHalvesToEven) {
  const AlignmentCase& c = GetParam();
  EXPECT_EQ(BlockAlignment(c.bits, c.channels), c.alignment)
      << c.bits << " bits x " << c.channels << " channels";
}

// The rows tell rounding rules apart. 12 x 1 / 8 = 1.5 gives 2, where cutting off the fraction
// would give 1; 20 x 1 / 8 = 2.5 gives 2, where rounding halves upwards would give 3. The negative
// rows hold the same rule below zero. In the last row 32767 x 32767 = 1073676289, which still fits
// in 32 bits, and an eighth of it is 134209536.125.
INSTANTIATE_TEST_SUITE_P(
    Products, BlockAlignmentTest,
    ::testing::Values(AlignmentCase{4, 1, 0},                             // 0.5
                      AlignmentCase{12, 1, 2},                            // 1.5
                      AlignmentCase{20, 1, 2},                            // 2.5
                      AlignmentCase{28, 1, 4},                            // 3.5
                      AlignmentCase{3, 1, 0},                             // 0.375
                      AlignmentCase{5, 1, 1},                             // 0.625
                      AlignmentCase{8, 3, 3},                             // 3
                      AlignmentCase{0, 2, 0}, AlignmentCase{-12, 1, -2},  // -1.5
                      AlignmentCase{-20, 1, -2},                          // -2.5
                      AlignmentCase{32767, 32767, 134209536}));  // beyond 16 bits, no overflow

}  // namespace
}  // namespace orvane::recorder
