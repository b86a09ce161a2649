#include "midi/SteadyClock.h"

#include <chrono>

namespace orvane::composer {

uint32_t SteadyClock::Ticks() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SteadyClock::WaitUntil(uint32_t start, uint32_t milliseconds) {
  std::unique_lock lock(waitMutex_);
  for (;;) {
    if (wakePending_) {
      wakePending_ = false;
      return;
    }
    const uint32_t elapsed = Ticks() - start;
    if (elapsed >= milliseconds) return;
    // Ticks count whole milliseconds, so sleeping the remainder from now reaches a tick count
    // at least start + milliseconds.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds - elapsed);
    if (wakeSignal_.wait_until(lock, deadline, [&] { return wakePending_; })) {
      wakePending_ = false;
      return;
    }
  }
}

void SteadyClock::Wake() {
  {
    std::lock_guard lock(waitMutex_);
    wakePending_ = true;
  }
  wakeSignal_.notify_all();
}

}  // namespace orvane::composer
