#include "service/InputLevel.h"

#include <algorithm>
#include <cstdlib>

namespace orvane::recorder {

std::uint32_t PcmPeak(const void* pcm, std::size_t frames, const PcmFormat& format) {
  const std::size_t samples = frames * static_cast<std::size_t>(format.channels);
  const auto* bytes = static_cast<const std::uint8_t*>(pcm);
  int lowest = 0;
  int highest = 0;
  // Lowest and highest rather than magnitudes: two plain min/max passes vectorise, which keeps a
  // buffer of 44100 Hz stereo well under a microsecond of the callback's time.
  if (format.bitsPerSample == 8) {
    int low = 255;
    int high = 0;
    for (std::size_t i = 0; i < samples; ++i) {
      low = std::min<int>(low, bytes[i]);
      high = std::max<int>(high, bytes[i]);
    }
    if (samples == 0) return 0;
    lowest = (low - 128) * 256;
    highest = (high - 128) * 256;
  } else {
    std::int16_t low = 0;
    std::int16_t high = 0;
    for (std::size_t i = 0; i < samples; ++i) {
      // Little-endian, as the format says, whatever the machine's order.
      const auto sample = static_cast<std::int16_t>(
          static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
      low = std::min(low, sample);
      high = std::max(high, sample);
    }
    lowest = low;
    highest = high;
  }
  return static_cast<std::uint32_t>(std::max(std::abs(lowest), std::abs(highest)));
}

}  // namespace orvane::recorder
