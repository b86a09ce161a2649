#pragma once
// Texts built from the recording state's times and names (date-times as DateTimeText).
#include <string>
#include <string_view>

#include "capture/CommandText.h"
#include "capture/ProgrammedTimes.h"
#include "capture/RecordingState.h"

namespace orvane::recorder {

// TimesText of the state's times.
std::string TimesText(const RecordingState& state);

// The name a recording is written under. The extension is read from the last part of the path
// only, in any letter case: a save format's extension (".wav", ".flac", ".ogg", ".opus",
// ".mp3") stays; a MIDI file's (".mid", ".midi") is replaced by `extension`, so that a
// recording never takes the place of the MIDI file it was made from; any other name gets
// `extension` added ("take" and "take.1" alike). Empty stays empty.
std::string RecordingFileName(std::string name, std::string_view extension = ".wav");

// Empty when name can go between the double quotes of a media command; else the message that
// refuses it, naming it and the first character that stands in the way.
std::string UnusableNameMessage(const std::string& name);

// The name the Save button offers, through RecordingFileName: MidiFileName when a MIDI file is
// chosen; else RadioName with ":" -> "-".
std::string SaveDefaultName(const RecordingState& state);

// AutomaticFileName of the state, its date-times as DateTimeText.
std::string AutomaticFileName(const RecordingState& state);

}  // namespace orvane::recorder
