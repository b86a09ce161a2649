/*
 * Simulates waits by moving a counter, unless a wake is pending.
 */
#include "support/FakeClock.h"

namespace orvane::composer::test {

void FakeClock::WaitUntil(uint32_t start, uint32_t milliseconds) {
  ++WaitCount;
  if (OnWait) OnWait(WaitCount);
  if (WakePending) {
    WakePending = false;
    return;
  }
  // Unsigned subtraction survives the wrap: start 4294967290 and Now 4 give 10 elapsed.
  if (Now - start < milliseconds) Now = start + milliseconds;
}

}  // namespace orvane::composer::test
