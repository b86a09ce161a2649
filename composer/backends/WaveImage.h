#pragma once
// The bytes of a canonical WAV file (RIFF, "fmt " chunk with PCM format 1, "data" chunk) for
// 16-bit samples, channels interleaved, little-endian whatever the host's byte order.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::composer {

// channels 1..8, sampleRate in Hz; samples interleaved. Empty when the data would not fit
// the format's 32-bit sizes.
std::string BuildWaveImage(const std::vector<int16_t>& samples, int channels, int sampleRate);

}  // namespace orvane::composer
