/*
 * Decodes a sound file through libsndfile into a mono mix, then measures tone power and loudness
 * over a span of samples. ReadWave fills the Mono samples and SampleRate that a caller can hand to
 * ToneEnergy and Loudness. Both of those cut the span off at the end of the samples.
 */
#include "backends/WaveReader.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace orvane::composer::test {

WaveContents ReadWave(const std::string& path) {
  WaveContents contents;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  // Opened stays false and Mono empty, which is how a caller learns of the failure.
  if (!file) return contents;
  contents.Opened = true;
  contents.Format = info.format;
  contents.Channels = info.channels;
  contents.SampleRate = info.samplerate;
  std::vector<float> frames(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t read = sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  // Sized by the frames actually read, which can be fewer than the header announces.
  contents.Mono.resize(static_cast<size_t>(read));
  for (sf_count_t f = 0; f < read; ++f) {
    float sum = 0;
    for (int c = 0; c < info.channels; ++c)
      sum += frames[static_cast<size_t>(f * info.channels + c)];
    contents.Mono[static_cast<size_t>(f)] = sum / static_cast<float>(info.channels);
  }
  return contents;
}

double ToneEnergy(const std::vector<float>& mono, int sampleRate, double frequency, size_t first,
                  size_t count) {
  const size_t end = std::min(mono.size(), first + count);
  const double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / sampleRate);
  double previous = 0, beforePrevious = 0;
  // Goertzel recurrence: its last two states are enough to compute the power at the end.
  for (size_t i = first; i < end; ++i) {
    const double current = mono[i] + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  return previous * previous + beforePrevious * beforePrevious -
         coefficient * previous * beforePrevious;
}

double Loudness(const std::vector<float>& mono, size_t first, size_t count) {
  const size_t end = std::min(mono.size(), first + count);
  // An empty span would divide by zero below.
  if (end <= first) return 0;
  double sum = 0;
  for (size_t i = first; i < end; ++i) sum += static_cast<double>(mono[i]) * mono[i];
  return std::sqrt(sum / static_cast<double>(end - first));
}

}  // namespace orvane::composer::test
