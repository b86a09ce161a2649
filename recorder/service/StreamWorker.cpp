/*
 * Finish sets a flag under the mutex, which cuts the loop's timed Wait short, then joins.
 */
#include "service/StreamWorker.h"

namespace orvane::recorder {

bool StreamWorker::Wait(std::chrono::milliseconds period) {
  std::unique_lock lock(mutex_);
  // The predicate also catches a Finish that came before this wait began.
  return wake_.wait_for(lock, period, [this] { return finishing_; });
}

void StreamWorker::Finish() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

}  // namespace orvane::recorder
