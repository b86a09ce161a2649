#pragma once
// The local date-time to the whole second, as a point on the system clock (see
// RecordingState for how date-times are kept).
#include <chrono>

namespace orvane {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::sys_seconds Now() const = 0;
};

}  // namespace orvane
