/*
 * Turns raw peaks into dB and carries a bar level and a hold level from one reading to the next,
 * by the time passed between them.
 */
#include "app/LevelHold.h"

#include <algorithm>
#include <cmath>

#include "service/InputLevel.h"

namespace orvane::recorder {

double PeakDb(std::int32_t peak) {
  if (peak <= 0) return kMeterFloorDb;
  const double db = 20.0 * std::log10(static_cast<double>(peak) / kFullScale);
  return std::clamp(db, kMeterFloorDb, 0.0);
}

void LevelHold::Feed(std::int32_t peak, std::int64_t tickMs) {
  const double reading = PeakDb(peak);
  // At 24 dB per second, a reading 100 ms after the last lets the bar fall by 2.4 dB.
  const double fallen =
      fed_ ? levelDb_ - kFallDbPerSecond * static_cast<double>(tickMs - lastMs_) / 1000.0
           : kMeterFloorDb;
  levelDb_ = std::max({reading, fallen, kMeterFloorDb});
  if (reading >= holdDb_) {
    holdDb_ = reading;
    holdSinceMs_ = tickMs;
  } else if (tickMs - holdSinceMs_ >= kHoldMs) {
    holdDb_ = levelDb_;
  }
  lastMs_ = tickMs;
  fed_ = true;
}

}  // namespace orvane::recorder
