#pragma once
// Time source of the timed waits (instrument preview, playback). Ticks are milliseconds from an
// arbitrary origin and wrap around at 2^32; elapsed time is always taken as a difference.
#include <cstdint>

namespace orvane::composer {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Ticks() = 0;
  // Blocks until Ticks() - start >= milliseconds (modulo 2^32), or returns early when woken.
  virtual void WaitUntil(uint32_t start, uint32_t milliseconds) = 0;
  // Ends the wait in progress at once, or the next one when none is in progress, so that a
  // waker never loses the race with a waiter that has not yet begun to wait.
  virtual void Wake() {}
};

}  // namespace orvane::composer
