#pragma once
// The seam to whatever sounds the composer's short messages: an embedded synthesizer or a
// system MIDI port. Sends and closes never report failure to the caller.
#include <cstdint>
#include <string>
#include <vector>

#include "midi/SongSounds.h"

namespace orvane::composer {

class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  // Names of the output devices, in device id order (id 0 first).
  virtual std::vector<std::string> ListDevices() = 0;
  // Opens device id (-1 = the default output, the "MIDI Mapper" entry); 0 on success, else an error
  // code.
  virtual int Open(int deviceId) = 0;
  // Sends one packed short message: status in bits 0-7, data 1 in bits 8-15, data 2 in bits 16-23.
  virtual void Send(uint32_t message) = 0;
  virtual void Close() = 0;
  // The sounds the song calls for, whole each time the song may have changed or starts to
  // play; the latest call replaces the ones before, also across a Close and Open. An output
  // that loads instruments only on demand has them ready before this returns; one that holds
  // every sound anyway ignores it.
  virtual void KeepSoundsReady(const SongSounds& sounds) { (void)sounds; }
};

}  // namespace orvane::composer
