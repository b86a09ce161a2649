#pragma once
// The check of a MIDI file at the moment it is chosen, so that the choice can be refused while
// the user is there instead of failing at a programmed start when nobody is.
#include <cstddef>
#include <string>

namespace orvane::recorder {

// True when path is a regular file of at most kLargestMidiFile bytes that the sequencer can
// play (IsPlayableMidiFile); false when it cannot be read or is not such a file.
bool CanPlayMidiFile(const std::string& path);

inline constexpr std::size_t kLargestMidiFile = 64 * 1024 * 1024;  // bytes, as the sequencer

}  // namespace orvane::recorder
