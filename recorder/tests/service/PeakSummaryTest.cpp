// The waveform's peaks, kept by the spool as a take is written, against the take's samples: any
// stretch and any number of columns, samples given in pieces that split frames, and a take cut
// back and recorded on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ServiceTestSupport.h"
#include "service/SpoolFile.h"

namespace orvane::recorder::test {
namespace {

constexpr std::uint64_t kBlock = PeakSummary::kBlockFrames;

// Samples with a few loud ones among quiet noise, so that a peak in the wrong column shows.
std::vector<std::uint8_t> Samples(const PcmFormat& format, std::uint64_t frames, unsigned seed) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t state = seed;
  for (std::uint64_t i = 0; i < frames * static_cast<std::uint64_t>(format.channels); ++i) {
    state = state * 1664525u + 1013904223u;
    const bool loud = (state >> 24) < 2;
    int value = static_cast<int>((state >> 8) % (loud ? 60000 : 4000)) - (loud ? 30000 : 2000);
    if (format.bitsPerSample == 8) {
      bytes.push_back(static_cast<std::uint8_t>(128 + value / 256));
    } else {
      bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
  }
  return bytes;
}

// The largest magnitude, all channels, of frames [from, to) of the samples.
std::uint16_t SamplePeak(const std::vector<std::uint8_t>& bytes, const PcmFormat& format,
                         std::uint64_t from, std::uint64_t to) {
  int peak = 0;
  for (std::uint64_t f = from; f < to; ++f) {
    for (int c = 0; c < format.channels; ++c) {
      const std::size_t i = static_cast<std::size_t>(f * format.channels + c);
      const int value = format.bitsPerSample == 8
                            ? (bytes[i] - 128) * 256
                            : static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
      peak = std::max(peak, std::abs(value));
    }
  }
  return static_cast<std::uint16_t>(peak);
}

// What a column must show: the samples of the blocks its stretch touches.
std::vector<std::uint16_t> Expected(const std::vector<std::uint8_t>& bytes, const PcmFormat& format,
                                    std::uint64_t first, std::uint64_t end, std::size_t columns) {
  const std::uint64_t frames = bytes.size() / static_cast<std::size_t>(format.BlockAlign());
  std::vector<std::uint16_t> peaks(columns, 0);
  for (std::size_t i = 0; i < columns; ++i) {
    const std::uint64_t from = first + (end - first) * i / columns;
    const std::uint64_t to =
        std::min(std::max(first + (end - first) * (i + 1) / columns, from + 1), frames);
    if (from >= to) continue;
    peaks[i] = SamplePeak(bytes, format, from / kBlock * kBlock,
                          std::min((to + kBlock - 1) / kBlock * kBlock, frames));
  }
  return peaks;
}

TEST(PeakSummary, ColumnsHoldThePeaksOfTheTakesSamples) {
  struct Case {
    const char* name;
    PcmFormat format;
    std::uint64_t frames;
    std::size_t piece;  // bytes per Append: odd ones split frames
    std::uint64_t first, end;
    std::size_t columns;
  };
  const Case cases[] = {
      {"whole take, stereo, more frames than columns",
       {2, 16, 44100},
       300000,
       4096,
       0,
       300000,
       400},
      {"frames split between appends", {2, 16, 44100}, 100000, 999, 0, 100000, 137},
      {"8-bit mono", {1, 8, 8000}, 50000, 1001, 0, 50000, 64},
      {"last seconds, block in progress", {2, 16, 48000}, 200123, 4000, 150000, 200123, 300},
      {"more columns than blocks", {1, 16, 11025}, 3000, 512, 0, 3000, 50},
      {"stretch past the end reads silence", {1, 16, 11025}, 20000, 512, 10000, 40000, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    auto spool = SpoolFile::Create(folder.Path().string(), c.format);
    ASSERT_TRUE(spool);
    const std::vector<std::uint8_t> bytes = Samples(c.format, c.frames, 7);
    for (std::size_t at = 0; at < bytes.size(); at += c.piece) {
      ASSERT_TRUE(spool->Append(bytes.data() + at, std::min(c.piece, bytes.size() - at)));
    }
    EXPECT_EQ(spool->Peaks().Frames(), c.frames);
    EXPECT_EQ(spool->Peaks().Columns(c.first, c.end, c.columns),
              Expected(bytes, c.format, c.first, c.end, c.columns));
  }
}

// Recording again from a position cuts the take there: the peaks after it go, those before it
// stay, the part block before the cut included, and what is recorded on follows.
TEST(PeakSummary, FollowsATakeCutBackAndRecordedOn) {
  const PcmFormat format{2, 16, 44100};
  ScratchFolder folder;
  auto spool = SpoolFile::Create(folder.Path().string(), format);
  std::vector<std::uint8_t> bytes = Samples(format, 100000, 3);
  ASSERT_TRUE(spool->Append(bytes.data(), bytes.size()));
  const std::uint64_t cut = 40000 + kBlock / 3;
  ASSERT_TRUE(spool->Truncate(cut * 4));
  bytes.resize(cut * 4);
  const std::vector<std::uint8_t> more = Samples(format, 30000, 11);
  ASSERT_TRUE(spool->Append(more.data(), more.size()));
  bytes.insert(bytes.end(), more.begin(), more.end());
  EXPECT_EQ(spool->Peaks().Frames(), cut + 30000);
  EXPECT_EQ(spool->Peaks().Columns(0, cut + 30000, 211),
            Expected(bytes, format, 0, cut + 30000, 211));
}

}  // namespace
}  // namespace orvane::recorder::test
