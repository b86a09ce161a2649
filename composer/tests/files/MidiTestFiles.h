#pragma once
// Small Standard MIDI Files written out in the tests, events given as hex text ("00 90 3C 7F").
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::composer::test {

std::vector<uint8_t> HexBytes(const std::string& text);

// A header chunk of the format, chunk count and division, then one "MTrk" chunk per entry of
// chunks, each holding the entry's events with its length filled in.
std::vector<uint8_t> MidiFileOf(int format, int division, const std::vector<std::string>& chunks);

}  // namespace orvane::composer::test
