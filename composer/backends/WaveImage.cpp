#include "backends/WaveImage.h"

#include <limits>

namespace orvane::composer {

namespace {

void Append(std::string& image, uint32_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i)
    image.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

std::string WaveHeader(uint64_t sampleCount, int channels, int sampleRate) {
  constexpr uint64_t kHeaderBytes = 44;
  const uint64_t dataBytes = sampleCount * 2u;
  if (dataBytes + kHeaderBytes - 8 > std::numeric_limits<uint32_t>::max()) return {};
  std::string image;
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
  return image;
}

void AppendWaveSamples(const int16_t* samples, size_t count, std::string& bytes) {
  for (size_t i = 0; i < count; ++i) Append(bytes, static_cast<uint16_t>(samples[i]), 2);
}

}  // namespace orvane::composer
