#pragma once
// Finds the system's General MIDI soundfont.
#include <string>

namespace orvane::recorder {

// The first existing file of: $ORVANE_SOUNDFONT, FluidSynth's compiled-in default, and the
// places where Linux distributions install a GM soundfont. Empty when there is none.
std::string FindGeneralMidiSoundFont();

}  // namespace orvane::recorder
