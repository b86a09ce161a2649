/*
 * Turns float samples into interleaved PCM bytes: EncodePcm scales each to 16 bits, and PutSample
 * stores it whole or cut to 8 bits while moving the output pointer on.
 */
#include "service/PcmEncoding.h"

#include <cmath>
#include <cstring>

namespace orvane::recorder {

namespace {

// Scaling by 32767 keeps both signs symmetric, so -32768 is never produced; 0.25 becomes 8192.
std::int16_t ToInt16(float value) {
  if (!(value > -1.0f)) return -32767;  // also catches NaN
  if (value >= 1.0f) return 32767;
  return static_cast<std::int16_t>(std::lrintf(value * 32767.0f));
}

void PutSample(float value, int bits, std::uint8_t** out) {
  const std::int16_t sample = ToInt16(value);
  // Shifted to unsigned before the low byte is dropped: 0 becomes 128, 32767 becomes 255 and
  // -32767 becomes 0.
  if (bits == 8) {
    *(*out)++ = static_cast<std::uint8_t>((sample + 32768) >> 8);
  } else {
    const auto word = static_cast<std::uint16_t>(sample);
    *(*out)++ = static_cast<std::uint8_t>(word & 0xff);
    *(*out)++ = static_cast<std::uint8_t>(word >> 8);
  }
}

}  // namespace

void EncodePcm(const float* left, const float* right, std::size_t frames, const PcmFormat& format,
               std::uint8_t* out) {
  for (std::size_t i = 0; i < frames; ++i) {
    if (format.channels == 1) {
      PutSample(0.5f * (left[i] + right[i]), format.bitsPerSample, &out);
    } else {
      PutSample(left[i], format.bitsPerSample, &out);
      PutSample(right[i], format.bitsPerSample, &out);
    }
  }
}

void FillSilence(std::uint8_t* out, std::size_t bytes, const PcmFormat& format) {
  std::memset(out, format.bitsPerSample == 8 ? 128 : 0, bytes);
}

}  // namespace orvane::recorder
