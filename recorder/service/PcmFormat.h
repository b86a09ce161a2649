#pragma once
// The PCM format of a recording. 8-bit samples are unsigned (silence 128), 16-bit samples are
// signed little-endian; stereo frames hold the left sample first.
#include <cstdint>

namespace orvane::recorder {

struct PcmFormat {
  int channels = 1;              // 1 or 2
  int bitsPerSample = 8;         // 8 or 16
  int samplesPerSecond = 11025;  // frames per second, kMinSampleRate..kMaxSampleRate

  int BlockAlign() const { return channels * bitsPerSample / 8; }  // bytes per frame
  std::int64_t BytesPerSecond() const {
    return static_cast<std::int64_t>(BlockAlign()) * samplesPerSecond;
  }
  bool operator==(const PcmFormat&) const = default;
};

// Below 1000 frames per second a millisecond would hold no whole frame.
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 384000;

// 8 or 16 bits, 1 or 2 channels and a rate within the limits above.
bool IsSupportedPcm(const PcmFormat& format);

}  // namespace orvane::recorder
