// Work run with a deadline: the caller gets its answer by the deadline whether or not the work
// ever returns, and work that does return in time is not counted as left behind.
#include "service/DeadlineRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace orvane::recorder {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(DeadlineRun, WorkThatReturnsInTimeIsDoneAndWorkThatHangsIsLeftBehindAtTheDeadline) {
  bool ran = false;
  EXPECT_TRUE(RunWithDeadline([&ran] { ran = true; }, 2000ms));
  EXPECT_TRUE(ran);
  EXPECT_FALSE(WorkLeftBehind());

  // Work that returns only when the test lets it, long after the deadline.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> returned;
  std::future<void> workReturned = returned.get_future();
  const auto start = Clock::now();
  const bool done = RunWithDeadline(
      [released, &returned] {
        released.wait();
        returned.set_value();
      },
      300ms);
  const auto waited = Clock::now() - start;
  EXPECT_FALSE(done);
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 1300ms);
  EXPECT_TRUE(WorkLeftBehind());

  EXPECT_EQ(WorkLeftRunning(), 1);

  // The work left behind still finishes on its own thread.
  release.set_value();
  EXPECT_EQ(workReturned.wait_for(5s), std::future_status::ready);
  const auto deadline = Clock::now() + 5s;
  while (WorkLeftRunning() != 0 && Clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(WorkLeftRunning(), 0);
  EXPECT_TRUE(WorkLeftBehind()) << "once left behind, for the life of the process";
}

}  // namespace
}  // namespace orvane::recorder
