#pragma once
// The machine's clock, truncated to whole seconds; its tick is the steady clock.
#include "app/Clock.h"

namespace orvane::recorder {

class SystemClock : public Clock {
 public:
  std::chrono::sys_seconds Now() const override;
  std::int64_t TickMs() const override;
};

}  // namespace orvane::recorder
