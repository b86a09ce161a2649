#pragma once
// The times the main window shows beside a take: how long it has been recording, how long a
// programmed recording has left, and how long until a programmed recording starts. Times read
// h:mm:ss, with as many hour digits as needed ("0:00:59", "12:00:00").
#include <chrono>
#include <optional>
#include <string>

#include "capture/RecordingState.h"

namespace orvane::recorder {

// "h:mm:ss" of a span in whole seconds; a negative span reads "0:00:00".
std::string ClockText(std::chrono::seconds span);

// Each text empty when it is not to be shown.
struct TakeTimeTexts {
  std::string elapsed;    // "Elapsed h:mm:ss": while recording
  std::string timeLeft;   // "Time left h:mm:ss": while a programmed recording runs to its stop
  std::string countdown;  // "Starts in h:mm:ss": while a programmed recording waits to start
};

// recordingSince: when the take now recording began, nullopt when none is recording.
TakeTimeTexts TakeTimes(const RecordingState& state,
                        std::optional<std::chrono::sys_seconds> recordingSince,
                        std::chrono::sys_seconds now);

}  // namespace orvane::recorder
