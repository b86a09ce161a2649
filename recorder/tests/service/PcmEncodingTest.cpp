/*
 * Feeds a few float samples to EncodePcm and compares the exact bytes it writes for 8-bit, 16-bit
 * stereo and mono formats, then does the same for FillSilence.
 */
#include "service/PcmEncoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orvane::recorder {
namespace {

TEST(PcmEncoding, EightBitIsUnsignedAroundOneHundredTwentyEight) {
  const float left[] = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f};
  const PcmFormat format{1, 8, 8000};
  std::vector<std::uint8_t> out(5);
  EncodePcm(left, left, 5, format, out.data());
  EXPECT_EQ(out, (std::vector<std::uint8_t>{128, 255, 0, 192, 255}));
}

TEST(PcmEncoding, SixteenBitStereoIsSignedLittleEndianLeftFirst) {
  const float left[] = {1.0f, -0.5f};
  const float right[] = {-1.0f, 0.0f};
  const PcmFormat format{2, 16, 44100};
  std::vector<std::uint8_t> out(8);
  EncodePcm(left, right, 2, format, out.data());
  // 32767, -32767, -16384 (rounded from -16383.5), 0
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0xff, 0x7f, 0x01, 0x80, 0x00, 0xc0, 0x00, 0x00}));
}

TEST(PcmEncoding, MonoIsTheMeanOfBothSidesAndSilenceMatchesTheFormat) {
  const float left[] = {0.5f};
  const float right[] = {-0.5f};
  // Filled with a non-zero value so that the zeros expected below must have been written.
  std::vector<std::uint8_t> out(2, 0xaa);
  EncodePcm(left, right, 1, PcmFormat{1, 16, 8000}, out.data());
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0}));
  // The buffer still holds zeros here, which at 8 bits are the lowest level and not silence.
  FillSilence(out.data(), 2, PcmFormat{2, 8, 8000});
  EXPECT_EQ(out, (std::vector<std::uint8_t>{128, 128}));
}

}  // namespace
}  // namespace orvane::recorder
