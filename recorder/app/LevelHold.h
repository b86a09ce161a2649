#pragma once
// What the level meter shows of the peaks it reads: a bar that rises at once to each peak and
// falls back smoothly, so that a reading that came between two buffers of sound does not make it
// flicker; and a hold mark that stays at the highest peak for kHoldMs, then rides on the bar.
// Levels are in dB below full scale (dBFS), kMeterFloorDb for silence and anything quieter.
#include <cstdint>

namespace orvane::recorder {

inline constexpr double kMeterFloorDb = -60.0;

// dBFS of a peak on the 0..32768 scale of "status capture level"; never below kMeterFloorDb.
double PeakDb(std::int32_t peak);

class LevelHold {
 public:
  static constexpr std::int64_t kHoldMs = 1500;
  static constexpr double kFallDbPerSecond = 24.0;

  // A peak read at tickMs (Clock::TickMs).
  void Feed(std::int32_t peak, std::int64_t tickMs);
  // Back to silence: a new take, or none.
  void Clear() { *this = LevelHold(); }

  double LevelDb() const { return levelDb_; }
  double HoldDb() const { return holdDb_; }

 private:
  double levelDb_ = kMeterFloorDb;
  double holdDb_ = kMeterFloorDb;
  std::int64_t holdSinceMs_ = 0;
  std::int64_t lastMs_ = 0;
  bool fed_ = false;
};

}  // namespace orvane::recorder
