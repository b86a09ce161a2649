#pragma once
// The playing time of a Standard MIDI File, read from its bytes: from its start to the end of its
// longest track (its last event, normally the end-of-track event), following the file's tempo
// changes (120 beats per minute until the first) or its SMPTE time division.
#include <cstdint>
#include <vector>

namespace orvane::recorder {

// Milliseconds, rounded down. A track cut short counts up to its last whole event. False, with
// *milliseconds 0, when the header is not that of a Standard MIDI File or its division is 0.
bool MidiFileMilliseconds(const std::vector<std::uint8_t>& file, std::int64_t* milliseconds);

}  // namespace orvane::recorder
