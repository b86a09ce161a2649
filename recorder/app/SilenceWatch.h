#pragma once
// Whether a take has been silent for a while: a radio that stopped, a muted input, a cable
// pulled. Silent means no peak above kSilentPeak, about -60 dBFS: quieter than the hiss of any
// real input, yet above the rounding of an 8-bit or 16-bit silence.
#include <cstdint>

namespace orvane::recorder {

class SilenceWatch {
 public:
  // Peaks on the 0..32768 scale of "status capture level": 32768 x 10^(-60/20) is 32.8.
  static constexpr std::int32_t kSilentPeak = 32;
  static constexpr std::int64_t kSilentMs = 10000;

  // A take starts at tickMs (Clock::TickMs): it has been silent for no time.
  void Start(std::int64_t tickMs) { soundMs_ = tickMs; }
  // A peak read at tickMs: sound above kSilentPeak starts the silence afresh.
  void Feed(std::int32_t peak, std::int64_t tickMs) {
    if (peak > kSilentPeak) soundMs_ = tickMs;
  }
  // Milliseconds since the last sound (or the start) at tickMs.
  std::int64_t SilentForMs(std::int64_t tickMs) const { return tickMs - soundMs_; }
  bool Silent(std::int64_t tickMs) const { return SilentForMs(tickMs) >= kSilentMs; }

 private:
  std::int64_t soundMs_ = 0;
};

}  // namespace orvane::recorder
