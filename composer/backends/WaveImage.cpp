/*
 * Builds a WAV file in memory by appending a 44-byte header field by field and then the samples,
 * lowest byte first.
 */
#include "backends/WaveImage.h"

#include <limits>

namespace orvane::composer {

namespace {

void Append(std::string& image, uint32_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i)
    image.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

std::string BuildWaveImage(const std::vector<int16_t>& samples, int channels, int sampleRate) {
  constexpr uint64_t kHeaderBytes = 44;
  const uint64_t dataBytes = static_cast<uint64_t>(samples.size()) * 2u;
  // The RIFF size leaves out its own first 8 bytes: 88200 samples make 176400 data bytes and a
  // size of 176436. The check comes before the narrowing casts, which would otherwise wrap
  // silently.
  if (dataBytes + kHeaderBytes - 8 > std::numeric_limits<uint32_t>::max()) return {};
  std::string image;
  image.reserve(static_cast<size_t>(kHeaderBytes + dataBytes));
  image += "RIFF";
  Append(image, static_cast<uint32_t>(dataBytes + kHeaderBytes - 8), 4);
  image += "WAVEfmt ";
  Append(image, 16, 4);
  Append(image, 1, 2);  // PCM
  Append(image, static_cast<uint32_t>(channels), 2);
  Append(image, static_cast<uint32_t>(sampleRate), 4);
  Append(image, static_cast<uint32_t>(sampleRate * channels * 2), 4);  // bytes per second
  Append(image, static_cast<uint32_t>(channels * 2), 2);               // bytes per frame
  Append(image, 16, 2);
  image += "data";
  Append(image, static_cast<uint32_t>(dataBytes), 4);
  // The cast keeps the sign bits, so -2 is stored as FE FF.
  for (int16_t sample : samples) Append(image, static_cast<uint16_t>(sample), 2);
  return image;
}

}  // namespace orvane::composer
