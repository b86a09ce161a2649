#pragma once
// The level of what a recording takes in, for a meter: the largest sample magnitude since the
// meter last read it. The audio callback folds in the peak of each buffer and the reader takes
// the peak and starts afresh; neither ever waits for the other, so reading the meter as often as
// it likes costs the audio thread nothing but one atomic compare-and-swap per buffer.
//
// Peaks are on a 16-bit scale: 0 (silence) to kFullScale, the magnitude of the lowest 16-bit
// sample; an 8-bit sample counts 256 times its distance from 128.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "service/PcmFormat.h"

namespace orvane::recorder {

inline constexpr std::uint32_t kFullScale = 32768;

// The largest magnitude among `frames` frames of `format` at `pcm` (all channels).
std::uint32_t PcmPeak(const void* pcm, std::size_t frames, const PcmFormat& format);

class InputLevel {
 public:
  // Any number of producers: keeps the larger of `peak` and the peak not yet taken.
  void Note(std::uint32_t peak) {
    std::uint32_t held = peak_.load(std::memory_order_relaxed);
    while (peak > held && !peak_.compare_exchange_weak(held, peak, std::memory_order_relaxed)) {
    }
  }
  // The peak noted since the last Take (0 when nothing was), and a fresh start.
  std::uint32_t Take() { return peak_.exchange(0, std::memory_order_relaxed); }

 private:
  std::atomic<std::uint32_t> peak_{0};
};

}  // namespace orvane::recorder
