#pragma once
// Texts built from the recording state's times and names (date-times as DateTimeText).
#include <string>
#include <string_view>

#include "capture/RecordingState.h"

namespace orvane::recorder {

// "Start time:  <StartTime>\r\nStop time:  <StopTime>".
std::string TimesText(const RecordingState& state);

// The name a recording is written under. The extension is read from the last part of the path
// only, in any letter case: a save format's extension (".wav", ".flac", ".ogg", ".opus",
// ".mp3") stays; a MIDI file's (".mid", ".midi") is replaced by `extension`, so that a
// recording never takes the place of the MIDI file it was made from; any other name gets
// `extension` added ("take" and "take.1" alike). Empty stays empty.
std::string RecordingFileName(std::string name, std::string_view extension = ".wav");

// The name with every double quote and control character made "_": a name built from texts of
// the locale must still go whole into a media command.
std::string QuotableFileName(std::string name);

// Empty when name can go between the double quotes of a media command; else the message that
// refuses it, naming it.
std::string UnusableNameMessage(const std::string& name);

// The name the Save button offers, through RecordingFileName: MidiFileName when a MIDI file is
// chosen; else "Radio_from_<StartTime>_to_<StopTime>" with ":" -> "-", blank -> "_" and
// "/" -> "-".
std::string SaveDefaultName(const RecordingState& state);

// The name of an automatic save: "Radio_from_<StartTime>_to_<StopTime>" with ":" -> ".",
// blank -> "_" and "/" -> "-" (and QuotableFileName), then the extension of AutoSaveName when
// that is a save format's (so "Radio.flac" gives FLAC saves), else ".wav". No folder: it is
// written in the working folder.
std::string AutomaticFileName(const RecordingState& state);

}  // namespace orvane::recorder
