#pragma once
// A Clock for tests: time moves only when a wait asks it to, so waits cost no real time.
#include <cstdint>
#include <functional>

#include "midi/Clock.h"

namespace orvane::composer::test {

class FakeClock : public Clock {
 public:
  // start may lie just below 2^32 to exercise the wrap of the tick count.
  explicit FakeClock(uint32_t start = 1000) : Now(start) {}

  uint32_t Ticks() override { return Now; }
  // Runs OnWait first (what the window would handle during the wait), then moves the time
  // to the deadline unless it has already passed.
  // A Wake (from OnWait, or pending from before) ends the wait without moving the time.
  void WaitUntil(uint32_t start, uint32_t milliseconds) override;
  void Wake() override { WakePending = true; }

  uint32_t Now;
  int WaitCount = 0;  // WaitUntil calls so far
  bool WakePending = false;
  std::function<void(int waitNumber)> OnWait;  // waitNumber counts from 1
};

}  // namespace orvane::composer::test
