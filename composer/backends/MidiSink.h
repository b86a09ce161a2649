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
  // As MidiOutput's ahead-of-time calls; a port sends everything at once.
  virtual bool PlaysAhead() { return false; }
  virtual void SendAt(uint32_t message, uint32_t tick) {
    (void)tick;
    Send(message);
  }
  virtual void RetimeQueued(uint32_t from, uint32_t to) {
    (void)from;
    (void)to;
  }
  virtual void CancelQueued() {}
  virtual void UseLongBuffer(bool useLong) { (void)useLong; }
  virtual double BufferMs() { return 0; }
};

}  // namespace orvane::composer
