#pragma once
// Where the embedded synthesizer finds its General MIDI soundfont.
#include <string>
#include <vector>

namespace orvane::composer {

// The environment variable that names another soundfont; it is tried first.
constexpr const char* kSoundFontVariable = "ORVANE_SOUNDFONT";

// The paths tried, in order: the variable (when set), the Debian default-GM alternative,
// FluidR3_GM, TimGM6mb.
std::vector<std::string> SoundFontCandidates();

// The first candidate that is a readable regular file (links followed), empty when none is.
std::string FindSoundFont();

}  // namespace orvane::composer
