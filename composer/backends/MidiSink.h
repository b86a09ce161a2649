#pragma once
// One open output of SystemMidiOutput: the embedded synthesizer or a system MIDI port. Closing
// is destroying it.
#include <cstdint>

#include "midi/SongSounds.h"

namespace orvane::composer {

class MidiSink {
 public:
  virtual ~MidiSink() = default;
  // A packed short message: status in bits 0-7, data 1 in bits 8-15, data 2 in bits 16-23.
  virtual void Send(uint32_t message) = 0;
  // As MidiOutput::KeepSoundsReady; a port's instruments live in the device.
  virtual void KeepSoundsReady(const SongSounds& sounds) { (void)sounds; }
};

}  // namespace orvane::composer
