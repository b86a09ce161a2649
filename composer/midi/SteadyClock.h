#pragma once
// The real Clock: milliseconds of the system's steady clock, cut to 32 bits (so the count
// wraps about every 49.7 days, which differences of ticks absorb).
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "midi/Clock.h"

namespace orvane::composer {

class SteadyClock : public Clock {
 public:
  uint32_t Ticks() override;
  // Sleeps until the deadline start + milliseconds, or until Wake is called from another thread.
  void WaitUntil(uint32_t start, uint32_t milliseconds) override;
  // Ends the waits in progress at once, or the next wait when none is in progress; callers
  // re-check what they wait for (a new tempo, the program closing).
  void Wake() override;

 private:
  std::mutex waitMutex_;
  std::condition_variable wakeSignal_;
  bool wakePending_ = false;
};

}  // namespace orvane::composer
