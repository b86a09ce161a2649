// The recorder's MIDI file check and timing on arbitrary bytes: neither may read out of bounds or
// hang, and a file the check accepts must have a header the timing reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "service/MidiFileCheck.h"
#include "service/MidiFileTiming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  const bool playable = orvane::recorder::IsPlayableMidiFile(file);
  std::int64_t milliseconds = -1;
  const bool timed = orvane::recorder::MidiFileMilliseconds(file, &milliseconds);
  if (milliseconds < 0) std::abort();
  // The check refuses a division of 0, which the timing refuses too; SMPTE divisions the
  // timing refuses are left to the player.
  if (playable && !timed && (file[12] & 0x80) == 0) std::abort();
  return 0;
}
