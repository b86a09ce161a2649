// A paused take leaves out what came while paused and joins the two pieces without a click: a
// tone fed through in buffers, paused for a while, must come out as the tone before and after,
// with no step at the join larger than the tone's own steps.
#include "service/PauseSeam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace orvane::recorder::test {
namespace {

struct SeamCase {
  const char* name;
  PcmFormat format;
  std::size_t buffer;      // frames per input buffer
  std::size_t pauseFrom;   // first buffer asked to pause
  std::size_t resumeFrom;  // first buffer asked to go on
};

// A 440 Hz tone at half scale, the right channel a quarter turn behind the left.
std::vector<int> Tone(const PcmFormat& format, std::size_t frames) {
  const double full = format.bitsPerSample == 8 ? 127.0 : 32767.0;
  std::vector<int> samples;
  for (std::size_t n = 0; n < frames; ++n) {
    for (int c = 0; c < format.channels; ++c) {
      const double phase = 2.0 * M_PI * 440.0 * static_cast<double>(n) / format.samplesPerSecond;
      samples.push_back(static_cast<int>(std::lround(0.5 * full * std::sin(phase - c * M_PI / 2))));
    }
  }
  return samples;
}

std::vector<std::uint8_t> Encode(const PcmFormat& format, const std::vector<int>& samples) {
  std::vector<std::uint8_t> bytes;
  for (int s : samples) {
    if (format.bitsPerSample == 8) {
      bytes.push_back(static_cast<std::uint8_t>(s + 128));
    } else {
      const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(s));
      bytes.push_back(static_cast<std::uint8_t>(bits & 0xff));
      bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
  }
  return bytes;
}

std::vector<int> Decode(const PcmFormat& format, const std::vector<std::uint8_t>& bytes) {
  std::vector<int> samples;
  if (format.bitsPerSample == 8) {
    for (std::uint8_t b : bytes) samples.push_back(static_cast<int>(b) - 128);
  } else {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      samples.push_back(
          static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8))));
    }
  }
  return samples;
}

// The largest step between neighbouring frames of one channel in frames [first, last).
int LargestStep(const std::vector<int>& samples, int channels, std::size_t first,
                std::size_t last) {
  int largest = 0;
  for (std::size_t n = std::max<std::size_t>(first, 1); n < last; ++n) {
    for (int c = 0; c < channels; ++c) {
      largest =
          std::max(largest, std::abs(samples[n * channels + c] - samples[(n - 1) * channels + c]));
    }
  }
  return largest;
}

class PauseSeamTest : public testing::TestWithParam<SeamCase> {};

TEST_P(PauseSeamTest, KeepsTheSoundAroundThePauseAndJoinsItWithoutAStep) {
  const SeamCase& c = GetParam();
  const int channels = c.format.channels;
  const std::size_t align = static_cast<std::size_t>(c.format.BlockAlign());
  PauseSeam seam(c.format);
  // The join and some tone after it.
  const std::size_t kBuffers = c.resumeFrom + seam.JoinFrames() / c.buffer + 3;
  const std::vector<int> tone = Tone(c.format, c.buffer * kBuffers);
  const std::vector<std::uint8_t> input = Encode(c.format, tone);

  std::vector<std::uint8_t> kept;
  for (std::size_t b = 0; b < kBuffers; ++b) {
    const bool pause = b >= c.pauseFrom && b < c.resumeFrom;
    const PauseSeam::Kept out = seam.Process(input.data() + b * c.buffer * align, c.buffer, pause);
    EXPECT_EQ(seam.Paused(), pause) << "buffer " << b;
    kept.insert(kept.end(), out.join, out.join + out.joinFrames * align);
    kept.insert(kept.end(), out.rest, out.rest + out.restFrames * align);
  }
  const std::vector<int> samples = Decode(c.format, kept);

  const std::size_t pausePoint = c.pauseFrom * c.buffer;
  const std::size_t left = (c.resumeFrom - c.pauseFrom) * c.buffer;
  ASSERT_EQ(samples.size(), tone.size() - left * channels) << "no gap and nothing more";
  const std::size_t joinEnd = pausePoint + seam.JoinFrames();
  ASSERT_LT(joinEnd, samples.size() / channels);
  EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + pausePoint * channels, tone.begin()))
      << "the sound before the pause as it came";
  EXPECT_TRUE(std::equal(samples.begin() + joinEnd * channels, samples.end(),
                         tone.begin() + (joinEnd + left) * channels))
      << "the sound after the join as it came";
  // Rounding of the faded samples may add a unit.
  const int toneStep = LargestStep(tone, channels, 0, tone.size() / channels);
  EXPECT_LE(LargestStep(samples, channels, pausePoint - 1, joinEnd + 2), toneStep + 1)
      << "the tone's own steps are at most " << toneStep;
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, PauseSeamTest,
    testing::Values(
        // Longer than the join: the join fades from the sound that followed the pause point.
        SeamCase{"Stereo16Bit44100", {2, 16, 44100}, 256, 10, 30},
        SeamCase{"Mono8Bit8000", {1, 8, 8000}, 90, 5, 10},
        // Shorter than the join: what followed the pause point goes on in the new input.
        SeamCase{"ShorterThanTheJoin", {2, 16, 44100}, 37, 20, 21},
        // A buffer as long as several joins.
        SeamCase{"LongBuffers", {1, 16, 22050}, 4000, 2, 3}),
    [](const testing::TestParamInfo<SeamCase>& info) { return info.param.name; });

// A pause asked for while a join still runs waits for the join's end, so the join is never cut
// short into a step.
TEST(PauseSeam, APauseDuringAJoinWaitsForItsEnd) {
  const PcmFormat format{1, 16, 44100};
  PauseSeam seam(format);
  const std::vector<std::uint8_t> input = Encode(format, Tone(format, 100));
  seam.Process(input.data(), 100, true);
  const PauseSeam::Kept joining = seam.Process(input.data(), 100, false);
  EXPECT_EQ(joining.joinFrames, 100u);
  const PauseSeam::Kept asked = seam.Process(input.data(), 100, true);
  EXPECT_FALSE(seam.Paused());
  EXPECT_EQ(asked.Frames(), 100u);
  std::size_t frames = 200;
  while (!seam.Paused()) {
    ASSERT_LE(frames, seam.JoinFrames() + 100) << "the pause never came";
    frames += seam.Process(input.data(), 100, true).Frames();
  }
  EXPECT_GE(frames, seam.JoinFrames());
}

}  // namespace
}  // namespace orvane::recorder::test
