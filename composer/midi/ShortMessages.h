#pragma once
// Packing of the short messages the composer sends: status in bits 0-7, data 1 in bits 8-15,
// data 2 in bits 16-23, bits 24-31 zero. Channels are 0..15, keys, programs and velocities
// 0..127; values outside are masked so that they can never spill into a neighbouring byte.
#include <cstdint>

namespace orvane::composer {

constexpr int kPercussionChannel = 9;       // MIDI channel 10
constexpr int kFirstPercussionIndex = 128;  // instrument list indices 128..174
constexpr int kPercussionKeyOffset = 93;    // key = index - 93

constexpr uint32_t PackShortMessage(uint32_t status, int channel, int data1, int data2) {
  return (static_cast<uint32_t>(data2) & 0x7Fu) << 16 |
         (static_cast<uint32_t>(data1) & 0x7Fu) << 8 | status |
         (static_cast<uint32_t>(channel) & 0x0Fu);
}

constexpr uint32_t PackNoteOn(int channel, int key, int velocity) {
  return PackShortMessage(144u, channel, key, velocity);
}
constexpr uint32_t PackNoteOff(int channel, int key) {
  return PackShortMessage(128u, channel, key, 0);
}
constexpr uint32_t PackBankSelectMsb(int channel) { return PackShortMessage(176u, channel, 0, 0); }
constexpr uint32_t PackBankSelectLsb(int channel) { return PackShortMessage(176u, channel, 32, 0); }
constexpr uint32_t PackProgramChange(int channel, int program) {
  return PackShortMessage(192u, channel, program, 0);
}

}  // namespace orvane::composer
