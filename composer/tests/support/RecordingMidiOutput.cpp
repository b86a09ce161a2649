/*
 * Records device calls, messages and sound requests in separate lists for a test to compare.
 */
#include "support/RecordingMidiOutput.h"

#include "midi/Clock.h"

namespace orvane::composer::test {

int RecordingMidiOutput::Open(int deviceId) {
  DeviceCalls.push_back("open " + std::to_string(deviceId));
  return OpenResult;
}

void RecordingMidiOutput::Send(uint32_t message) {
  Sent.push_back({timeSource_ ? timeSource_->Ticks() : 0u, message});
}

void RecordingMidiOutput::KeepSoundsReady(const SongSounds& sounds) {
  // The count of messages places this call among the sends: 3 means after the third and before the
  // fourth.
  SoundsKept.push_back({Sent.size(), sounds});
}

void RecordingMidiOutput::Close() { DeviceCalls.push_back("close"); }

std::vector<uint32_t> RecordingMidiOutput::Messages() const {
  std::vector<uint32_t> messages;
  for (const SentMessage& sent : Sent) messages.push_back(sent.Message);
  return messages;
}

}  // namespace orvane::composer::test
