#include "app/SystemClock.h"

namespace orvane {

std::chrono::sys_seconds SystemClock::Now() const {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

}  // namespace orvane
