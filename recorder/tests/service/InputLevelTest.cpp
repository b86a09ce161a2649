#include "service/InputLevel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace orvane::recorder {
namespace {

struct PeakCase {
  const char* name;
  PcmFormat format;
  std::vector<std::uint8_t> bytes;
  std::uint32_t peak;
};

// 16-bit samples are little-endian: {low byte, high byte}.
const PeakCase kPeakCases[] = {
    {"SixteenBitSilence", {1, 16, 44100}, {0, 0, 0, 0}, 0},
    {"SixteenBitPositive", {1, 16, 44100}, {0x10, 0x00, 0xE8, 0x03, 0x20, 0x00}, 1000},
    {"SixteenBitNegativeIsAMagnitude", {1, 16, 44100}, {0x18, 0xFC, 0x64, 0x00}, 1000},
    {"SixteenBitLowestIsFullScale", {1, 16, 44100}, {0x00, 0x80, 0xFF, 0x7F}, 32768},
    {"SixteenBitHighest", {1, 16, 44100}, {0xFF, 0x7F}, 32767},
    {"StereoRightChannelCounts", {2, 16, 44100}, {0x01, 0x00, 0x00, 0x10}, 4096},
    {"EightBitSilenceIs128", {1, 8, 11025}, {128, 128, 128}, 0},
    {"EightBitAbove", {1, 8, 11025}, {128, 192, 128}, 64 * 256},
    {"EightBitBelow", {1, 8, 11025}, {127, 128, 96}, 32 * 256},
    {"EightBitLowestIsFullScale", {2, 8, 11025}, {0, 255}, 32768},
    {"NoFrames", {2, 16, 44100}, {}, 0},
};

class PcmPeakTest : public testing::TestWithParam<PeakCase> {};

TEST_P(PcmPeakTest, IsTheLargestMagnitudeOnTheSixteenBitScale) {
  const PeakCase& c = GetParam();
  const auto frames = c.bytes.size() / static_cast<std::size_t>(c.format.BlockAlign());
  EXPECT_EQ(PcmPeak(c.bytes.data(), frames, c.format), c.peak);
}

INSTANTIATE_TEST_SUITE_P(Formats, PcmPeakTest, testing::ValuesIn(kPeakCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputLevel, KeepsTheLargestPeakUntilTakenThenStartsAfresh) {
  InputLevel level;
  EXPECT_EQ(level.Take(), 0u);
  level.Note(300);
  level.Note(9000);
  level.Note(40);
  EXPECT_EQ(level.Take(), 9000u);
  EXPECT_EQ(level.Take(), 0u);
  level.Note(12);
  EXPECT_EQ(level.Take(), 12u);
}

// The callback notes while the window takes: no peak is lost between a Take and a Note, and none
// is reported twice.
TEST(InputLevel, LosesNoPeakBetweenAProducerAndATaker) {
  InputLevel level;
  constexpr std::uint32_t kNotes = 200000;
  std::atomic<bool> done{false};
  std::vector<std::uint32_t> taken;
  std::thread taker([&] {
    while (!done.load()) {
      if (const std::uint32_t peak = level.Take(); peak != 0) taken.push_back(peak);
    }
    if (const std::uint32_t peak = level.Take(); peak != 0) taken.push_back(peak);
  });
  // Each peak is larger than all before it, so every one is either taken or beaten by a later.
  for (std::uint32_t i = 1; i <= kNotes; ++i) level.Note(i);
  done = true;
  taker.join();
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.back(), kNotes);
  for (std::size_t i = 1; i < taken.size(); ++i) ASSERT_LT(taken[i - 1], taken[i]) << i;
}

}  // namespace
}  // namespace orvane::recorder
