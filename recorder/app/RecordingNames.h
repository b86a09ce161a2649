#pragma once
// Texts built from the recording state's times and names (date-times as DateTimeText).
#include <string>

#include "capture/RecordingState.h"

namespace orvane {

// "Start time:  <StartTime>\r\nStop time:  <StopTime>".
std::string TimesText(const RecordingState& state);

// The name the Save button offers: MidiFileName with every "MID" (upper case only) made "wav"
// when a MIDI file is chosen; else "Radio_from_<StartTime>_to_<StopTime>" with ":" -> "-",
// blank -> "_" and "/" -> "-". No extension is added.
std::string SaveDefaultName(const RecordingState& state);

// The name of an automatic save: "Radio_from_<StartTime>_to_<StopTime>" with ":" -> ".",
// blank -> "_" and "/" -> "-", then ".wav". No folder: it is written in the working folder.
std::string AutomaticFileName(const RecordingState& state);

}  // namespace orvane
