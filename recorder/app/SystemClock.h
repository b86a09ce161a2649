#pragma once
// The machine's clock, truncated to whole seconds.
#include "app/Clock.h"

namespace orvane {

class SystemClock : public Clock {
 public:
  std::chrono::sys_seconds Now() const override;
};

}  // namespace orvane
