#pragma once
// The bytes of a canonical WAV file (RIFF, "fmt " chunk with PCM format 1, "data" chunk) for
// 16-bit samples, channels interleaved, little-endian whatever the host's byte order.
#include <cstddef>
#include <cstdint>
#include <string>

namespace orvane::composer {

// The 44 bytes before sampleCount samples: channels 1..8, sampleRate in Hz, samples interleaved.
// Empty when the data would not fit the format's 32-bit sizes.
std::string WaveHeader(uint64_t sampleCount, int channels, int sampleRate);

// The samples as the file holds them, appended to bytes.
void AppendWaveSamples(const int16_t* samples, size_t count, std::string& bytes);

}  // namespace orvane::composer
