#pragma once
// Runs work that may never return (stopping an audio stream whose library thread has wedged)
// without letting it hang the caller: the work runs on a thread of its own, and the caller
// waits for it only so long. Work that outlasts its limit is left behind on its thread, which
// finishes whenever the work does, perhaps never.
#include <chrono>
#include <functional>

namespace orvane::recorder {

// True when `work` returned within `limit`; false when it was left behind.
bool RunWithDeadline(std::function<void()> work, std::chrono::milliseconds limit);

// True once any work has been left behind in this process (and may still be running). Any
// thread.
bool WorkLeftBehind();

// How many pieces of work left behind are still running (any thread).
int WorkLeftRunning();

}  // namespace orvane::recorder
