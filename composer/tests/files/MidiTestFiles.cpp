/*
 * Builds the bytes of a MIDI file in memory, turning hex text into track data and counting each
 * track's length from it, so callers pass no lengths.
 */
#include "files/MidiTestFiles.h"

#include <sstream>

namespace orvane::composer::test {

namespace {

void AppendBigEndian(std::vector<uint8_t>& bytes, uint32_t value, int count) {
  // Highest byte first: 480 in 2 bytes gives 01 E0.
  for (int i = count - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> HexBytes(const std::string& text) {
  std::vector<uint8_t> bytes;
  std::istringstream in(text);
  // Stops at the first text that is not hex; a value above FF keeps its low byte.
  for (unsigned value; in >> std::hex >> value;) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

std::vector<uint8_t> MidiFileOf(int format, int division, const std::vector<std::string>& chunks) {
  // The header's length is fixed at 6: three 2-byte fields follow.
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
  AppendBigEndian(file, static_cast<uint32_t>(format), 2);
  AppendBigEndian(file, static_cast<uint32_t>(chunks.size()), 2);
  AppendBigEndian(file, static_cast<uint32_t>(division), 2);
  for (const std::string& events : chunks) {
    const std::vector<uint8_t> data = HexBytes(events);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian(file, static_cast<uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
  }
  return file;
}

}  // namespace orvane::composer::test
