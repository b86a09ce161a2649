/*
 * Checks how channel, key, velocity and program numbers become one MIDI short message in a 32-bit
 * integer. The status byte, with the channel in its low four bits, comes lowest, then the first
 * and second data bytes.
 */
#include "midi/ShortMessages.h"

#include <gtest/gtest.h>

namespace orvane::composer {
namespace {

struct PackingCase {
  const char* name;
  uint32_t packed;
  uint32_t expected;
};

TEST(ShortMessages, PackStatusAndDataBytesIntoTheLowThreeBytes) {
  // The first row by hand: status 0x90 is 144, key 60 adds 60 * 256 = 15360 and velocity 127 adds
  // 127 * 65536 = 8323072, together 8338576. In the last rows only the low bits survive: key 128
  // becomes 0, key -1 becomes 127 and channel 16 becomes 0.
  const PackingCase cases[] = {
      {"note-on channel 0 key 60 velocity 127", PackNoteOn(0, 60, 127), 8338576u},  // 0x7F3C90
      {"note-on channel 7 key 127", PackNoteOn(7, 127, 127), 0x7F7F97u},
      {"note-on percussion channel key 37", PackNoteOn(9, 37, 127), 0x7F2599u},
      {"note-on key 0 velocity 1", PackNoteOn(3, 0, 1), 0x010093u},
      {"note-off channel 0 key 60", PackNoteOff(0, 60), 15488u},  // 0x3C80
      {"note-off percussion channel key 81", PackNoteOff(9, 81), 0x5189u},
      {"bank select MSB channel 0", PackBankSelectMsb(0), 176u},
      {"bank select MSB channel 5", PackBankSelectMsb(5), 181u},
      {"bank select LSB channel 0", PackBankSelectLsb(0), 8368u},
      {"bank select LSB channel 7", PackBankSelectLsb(7), 8375u},
      {"program change channel 0 program 0", PackProgramChange(0, 0), 192u},
      {"program change channel 2 program 40", PackProgramChange(2, 40), 40u * 256u + 194u},
      {"program change channel 7 program 127", PackProgramChange(7, 127), 0x7FC7u},
      // Out-of-range values must not reach the status byte or bits 24-31.
      {"key 128 is masked", PackNoteOff(1, 128), 0x0081u},
      {"negative key is masked", PackNoteOn(1, -1, 127), 0x7F7F91u},
      {"channel 16 is masked", PackProgramChange(16, 5), 0x05C0u},
  };
  for (const PackingCase& c : cases) EXPECT_EQ(c.packed, c.expected) << c.name;
}

}  // namespace
}  // namespace orvane::composer
