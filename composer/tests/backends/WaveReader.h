#pragma once
// A WAV file read back through libsndfile, and the energy of one frequency in part of it.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::composer::test {

struct WaveContents {
  bool Opened = false;
  int Format = 0;  // libsndfile's format word
  int Channels = 0;
  int SampleRate = 0;
  std::vector<float> Mono;  // the channels averaged, -1..1
};

WaveContents ReadWave(const std::string& path);

// Goertzel power of frequency (Hz) over samples [first, first + count) of mono.
double ToneEnergy(const std::vector<float>& mono, int sampleRate, double frequency, size_t first,
                  size_t count);

// Root mean square over samples [first, first + count).
double Loudness(const std::vector<float>& mono, size_t first, size_t count);

}  // namespace orvane::composer::test
