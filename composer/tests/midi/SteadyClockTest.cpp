// The real clock, with short real waits: only lower bounds of time are asserted.
#include "midi/SteadyClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace orvane::composer {
namespace {

TEST(SteadyClock, WaitReturnsOnlyOnceTheDeadlineIsReached) {
  SteadyClock clock;
  const uint32_t start = clock.Ticks();
  clock.WaitUntil(start, 30);
  EXPECT_GE(clock.Ticks() - start, 30u);
}

TEST(SteadyClock, DeadlineIsCountedFromTheGivenStartNotFromTheCall) {
  SteadyClock clock;
  const uint32_t start = clock.Ticks() - 20000;  // may wrap below zero, which must not matter
  const auto before = std::chrono::steady_clock::now();
  clock.WaitUntil(start, 19000);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10))
      << "a deadline already passed must not be waited for";
}

TEST(SteadyClock, WakeEndsAWaitInProgress) {
  SteadyClock clock;
  std::atomic<bool> done{false};
  const uint32_t start = clock.Ticks();
  std::thread waiter([&] {
    clock.WaitUntil(start, 60000);
    done = true;
  });
  // The waiter may not be waiting yet when the first wake comes.
  while (!done) {
    clock.Wake();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  waiter.join();
  EXPECT_LT(clock.Ticks() - start, 60000u);
}

TEST(SteadyClock, WakeBeforeTheWaitEndsThatWait) {
  SteadyClock clock;
  clock.Wake();  // e.g. a new tempo stored just before the playback thread began to wait
  const uint32_t start = clock.Ticks();
  clock.WaitUntil(start, 5000);
  EXPECT_LT(clock.Ticks() - start, 1000u);
  const uint32_t second = clock.Ticks();
  clock.WaitUntil(second, 30);
  EXPECT_GE(clock.Ticks() - second, 30u) << "one wake ends one wait";
}

}  // namespace
}  // namespace orvane::composer
