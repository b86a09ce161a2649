#pragma once
// A MidiOutput for tests: keeps every packed message with the clock's tick count at sending,
// and answers device listing and opening as the test scripted.
#include <cstdint>
#include <string>
#include <vector>

#include "midi/MidiOutput.h"

namespace orvane::composer {
class Clock;
}

namespace orvane::composer::test {

struct SentMessage {
  uint32_t Time = 0;     // tick count of the clock given, 0 without one
  uint32_t Message = 0;  // as packed by the sender
  bool operator==(const SentMessage&) const = default;
};

class RecordingMidiOutput : public MidiOutput {
 public:
  explicit RecordingMidiOutput(Clock* clock = nullptr) : timeSource_(clock) {}

  std::vector<std::string> ListDevices() override { return Devices; }
  int Open(int deviceId) override;
  void Send(uint32_t message) override;
  void Close() override;
  void KeepSoundsReady(const SongSounds& sounds) override;

  std::vector<uint32_t> Messages() const;  // Sent without the times

  std::vector<std::string> Devices;      // scripted device names
  int OpenResult = 0;                    // scripted result of every Open
  std::vector<std::string> DeviceCalls;  // "close" and "open <id>" in call order
  std::vector<SentMessage> Sent;
  struct KeptSounds {
    size_t SentBefore = 0;  // messages sent before the call
    SongSounds Sounds;
  };
  std::vector<KeptSounds> SoundsKept;  // every KeepSoundsReady, in call order

 private:
  Clock* timeSource_;
};

}  // namespace orvane::composer::test
