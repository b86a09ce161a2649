#pragma once
// The local date-time to the whole second, as a point on the system clock (see
// RecordingState for how date-times are kept), and a millisecond tick for short spans.
#include <chrono>
#include <cstdint>

namespace orvane::recorder {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::sys_seconds Now() const = 0;
  // Milliseconds from an arbitrary start, never set back (the date-time may be).
  virtual std::int64_t TickMs() const = 0;
};

}  // namespace orvane::recorder
