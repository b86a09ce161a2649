#pragma once
// Packing of the short messages the composer sends: status in bits 0-7, data 1 in bits 8-15,
// data 2 in bits 16-23. Channels are 0..15, keys and programs 0..127.
#include <cstdint>

namespace orvane {

constexpr int kPercussionChannel = 9;     // MIDI channel 10
constexpr int kFirstPercussionIndex = 128;  // instrument list indices 128..174
constexpr int kPercussionKeyOffset = 93;    // key = index - 93

constexpr uint32_t PackNoteOn(int channel, int key, int velocity) {
  return static_cast<uint32_t>(velocity) * 65536u + static_cast<uint32_t>(key) * 256u + 144u +
         static_cast<uint32_t>(channel);
}
constexpr uint32_t PackNoteOff(int channel, int key) {
  return static_cast<uint32_t>(key) * 256u + 128u + static_cast<uint32_t>(channel);
}
constexpr uint32_t PackBankSelectMsb(int channel) { return 176u + static_cast<uint32_t>(channel); }
constexpr uint32_t PackBankSelectLsb(int channel) { return 8368u + static_cast<uint32_t>(channel); }
constexpr uint32_t PackProgramChange(int channel, int program) {
  return static_cast<uint32_t>(program) * 256u + 192u + static_cast<uint32_t>(channel);
}

}  // namespace orvane
