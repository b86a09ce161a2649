#pragma once
// A clock that stands still until the test moves it.
#include <chrono>

#include "app/Clock.h"

namespace orvane::test {

class FakeClock : public Clock {
 public:
  explicit FakeClock(std::chrono::sys_seconds now) : now_(now) {}
  std::chrono::sys_seconds Now() const override { return now_; }
  void Set(std::chrono::sys_seconds now) { now_ = now; }
  void Advance(std::chrono::seconds by) { now_ += by; }

 private:
  std::chrono::sys_seconds now_;
};

}  // namespace orvane::test
