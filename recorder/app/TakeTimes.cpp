/*
 * Turns the recording state and two moments into the texts beside a take. Elapsed time needs a
 * start, time left needs a programmed take as well, and the countdown depends on the state alone;
 * a text whose conditions fail stays empty.
 */
#include "app/TakeTimes.h"

#include <cstdio>

namespace orvane::recorder {

std::string ClockText(std::chrono::seconds span) {
  const long long total = span.count() > 0 ? span.count() : 0;
  char text[32];
  // 3725 s gives 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5: "1:02:05".
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

TakeTimeTexts TakeTimes(const RecordingState& state,
                        std::optional<std::chrono::sys_seconds> recordingSince,
                        std::chrono::sys_seconds now) {
  TakeTimeTexts texts;
  if (recordingSince) {
    texts.elapsed = "Elapsed " + ClockText(now - *recordingSince);
    // "Manual recording" chosen during a programmed take leaves it running with no stop.
    if (state.ProgrammedActive && !state.ManualRecording) {
      texts.timeLeft = "Time left " + ClockText(state.StopTime - now);
    }
  }
  if (!state.ManualRecording && !state.ProgrammedActive && !state.ProgrammedDone) {
    texts.countdown = "Starts in " + ClockText(state.StartTime - now);
  }
  return texts;
}

}  // namespace orvane::recorder
