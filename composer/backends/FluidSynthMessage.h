#pragma once
// Hands a packed short message to a FluidSynth synthesizer: the four kinds the composer sends
// (note-on, note-off, control change, program change); anything else is dropped.
#include <fluidsynth.h>

#include <cstdint>

namespace orvane::composer {

inline void SendToFluidSynth(fluid_synth_t* synth, uint32_t message) {
  const int status = static_cast<int>(message & 0xF0u);
  const int channel = static_cast<int>(message & 0x0Fu);
  const int data1 = static_cast<int>((message >> 8) & 0x7Fu);
  const int data2 = static_cast<int>((message >> 16) & 0x7Fu);
  switch (status) {
    case 0x90:
      fluid_synth_noteon(synth, channel, data1, data2);
      break;
    case 0x80:
      fluid_synth_noteoff(synth, channel, data1);
      break;
    case 0xB0:
      fluid_synth_cc(synth, channel, data1, data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth, channel, data1);
      break;
    default:
      break;
  }
}

}  // namespace orvane::composer
