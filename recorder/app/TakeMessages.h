#pragma once
// What the main window says about a take that is ended or dropped otherwise than by Stop and a
// save: lengths in milliseconds, shown as whole seconds.
#include <cstdint>
#include <string>

#include "capture/Capture.h"

namespace orvane::recorder {

// "Recording stopped: the sound server is gone. 4 s were recorded and can be saved."
std::string TakeEndedMessage(Capture::TakeState why, std::int32_t keptMs);
// "Discard the recording of 4 s?"
std::string DiscardQuestion(std::int32_t lengthMs);
// A take that was not saved has been kept as a left-over recording for the next start.
std::string KeptTakeNotice(std::int32_t lengthMs);

}  // namespace orvane::recorder
