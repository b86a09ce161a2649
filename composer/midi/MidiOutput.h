#pragma once
// The seam to whatever sounds the composer's short messages: an embedded synthesizer or a
// system MIDI port. Sends and closes never report failure to the caller.
#include <cstdint>
#include <optional>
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

  // Playing ahead of time, for an output that renders its own sound and can hold a message
  // until its moment (the embedded synthesizer). BeginAhead answers whether it does; it then
  // runs a longer buffer until EndAhead. While a send time is set on a thread, that thread's
  // Send calls sound at that tick of the steady clock and are heard AheadLatencyMs later; other
  // threads' sends sound at once, as do all sends to an output that does not play ahead.
  virtual bool BeginAhead() { return false; }
  virtual void EndAhead() {}
  virtual uint32_t AheadLatencyMs() { return 0; }
  virtual void SetSendTime(std::optional<uint32_t> tick) { (void)tick; }
  // The messages not yet sounded that were sent for tick `from` or later move by to - from.
  virtual void RetimeAhead(uint32_t from, uint32_t to) {
    (void)from;
    (void)to;
  }
  // The messages not yet sounded go at once, except the note-ons, which are dropped.
  virtual void CancelAhead() {}
};

}  // namespace orvane::composer
