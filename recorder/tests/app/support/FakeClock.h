#pragma once
// A clock that stands still until the test moves it. Its tick moves with Advance and AdvanceMs;
// Set changes only the date-time, as a user setting the clock would.
#include <chrono>
#include <cstdint>

#include "app/Clock.h"

namespace orvane::recorder::test {

class FakeClock : public Clock {
 public:
  explicit FakeClock(std::chrono::sys_seconds now) : now_(now) {}
  std::chrono::sys_seconds Now() const override { return now_; }
  std::int64_t TickMs() const override { return tickMs_; }
  void Set(std::chrono::sys_seconds now) { now_ = now; }
  void Advance(std::chrono::seconds by) {
    now_ += by;
    tickMs_ += by.count() * 1000;
  }
  // The date-time follows in whole seconds.
  void AdvanceMs(std::int64_t ms) {
    tickMs_ += ms;
    partMs_ += ms;
    now_ += std::chrono::seconds(partMs_ / 1000);
    partMs_ %= 1000;
  }

 private:
  std::chrono::sys_seconds now_;
  std::int64_t tickMs_ = 0;
  std::int64_t partMs_ = 0;
};

}  // namespace orvane::recorder::test
