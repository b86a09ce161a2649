#include "service/DeadlineRun.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace orvane::recorder {

namespace {

std::atomic<bool> leftBehind{false};
std::atomic<int> leftRunning{0};

// Shared by the caller and the work's thread, so that whichever finishes last frees it.
struct RunState {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool abandoned = false;  // the caller has stopped waiting
};

}  // namespace

bool RunWithDeadline(std::function<void()> work, std::chrono::milliseconds limit) {
  auto state = std::make_shared<RunState>();
  auto run = [state, work] {
    work();
    std::lock_guard lock(state->mutex);
    state->finished = true;
    if (state->abandoned) leftRunning.fetch_sub(1);
    state->done.notify_all();
  };
  try {
    std::thread(std::move(run)).detach();
  } catch (const std::system_error&) {
    // No thread to be had (the process is out of them): the work runs here, without a deadline,
    // rather than not at all.
    work();
    return true;
  }
  std::unique_lock lock(state->mutex);
  if (state->done.wait_for(lock, limit, [&state] { return state->finished; })) return true;
  state->abandoned = true;
  leftRunning.fetch_add(1);
  leftBehind.store(true, std::memory_order_release);
  return false;
}

bool WorkLeftBehind() { return leftBehind.load(std::memory_order_acquire); }

int WorkLeftRunning() { return leftRunning.load(); }

}  // namespace orvane::recorder
