/*
 * Gives calendar time in whole seconds from the system clock, and milliseconds from the steady
 * clock, which never runs backwards.
 */
#include "app/SystemClock.h"

namespace orvane::recorder {

std::chrono::sys_seconds SystemClock::Now() const {
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::int64_t SystemClock::TickMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace orvane::recorder
