/*
 * Builds the sentences shown when a take ends, is about to be dropped or is kept unsaved. All
 * three take milliseconds and share one rounding helper, so the same length reads the same in
 * each.
 */
#include "app/TakeMessages.h"

namespace orvane::recorder {

namespace {

// Whole seconds, to the nearest; a take that holds anything holds at least "1".
std::int32_t Seconds(std::int32_t ms) {
  if (ms <= 0) return 0;
  // The remainder is rounded by itself, as adding 500 to ms first could overflow. 1499 gives 1 and
  // 1500 gives 2, while 200 gives 0, which the next line lifts to 1.
  const std::int32_t seconds = ms / 1000 + (ms % 1000 >= 500 ? 1 : 0);
  return seconds > 0 ? seconds : 1;
}

}  // namespace

std::string TakeEndedMessage(Capture::TakeState why, std::int32_t keptMs) {
  std::string text = "Recording stopped";
  switch (why) {
    case Capture::TakeState::kServerGone:
      text += ": the sound server is gone.";
      break;
    case Capture::TakeState::kDiskFull:
      text += ": the disk is full.";
      break;
    case Capture::TakeState::kRecording:
    case Capture::TakeState::kEnded:
      text += ".";
      break;
  }
  const std::int32_t seconds = Seconds(keptMs);
  if (seconds == 0) return text + " Nothing was recorded.";
  return text + " " + std::to_string(seconds) + (seconds == 1 ? " s was" : " s were") +
         " recorded and can be saved.";
}

std::string DiscardQuestion(std::int32_t lengthMs) {
  return "Discard the recording of " + std::to_string(Seconds(lengthMs)) + " s?";
}

std::string KeptTakeNotice(std::int32_t lengthMs) {
  return "The recording of " + std::to_string(Seconds(lengthMs)) +
         " s was not saved: it is kept, and offered when the recorder starts next.";
}

}  // namespace orvane::recorder
