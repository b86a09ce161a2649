/*
 * Appends the parts of a MIDI file to Image. BeginChunk writes a zero length that EndChunk
 * overwrites once the data is there, so the calls must come in pairs, and chunks cannot nest
 * because only one start is kept.
 */
#include "files/MidiImageWriter.h"

namespace orvane::composer {

void MidiImageWriter::Text(std::string_view text) {
  for (const char c : text) Image.push_back(static_cast<uint8_t>(c));
}

void MidiImageWriter::BigEndian(uint32_t value, int byteCount) {
  for (int shift = 8 * (byteCount - 1); shift >= 0; shift -= 8)
    Image.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

void MidiImageWriter::VariableLength(uint32_t value) {
  value &= 0x0FFFFFFF;  // the largest quantity the format allows
  // Finds the highest 7-bit group in use: for 200 shift stops at 7, giving 81 48, and 0 still
  // writes one byte.
  int shift = 21;
  while (shift > 0 && (value >> shift) == 0) shift -= 7;
  for (; shift > 0; shift -= 7)
    Image.push_back(static_cast<uint8_t>(0x80 | ((value >> shift) & 0x7F)));
  Image.push_back(static_cast<uint8_t>(value & 0x7F));
}

void MidiImageWriter::BeginChunk(std::string_view type) {
  Text(type);
  BigEndian(0, 4);
  chunkDataStart_ = Image.size();
}

void MidiImageWriter::EndChunk() {
  const auto length = static_cast<uint32_t>(Image.size() - chunkDataStart_);
  for (int i = 0; i < 4; ++i)
    Image[chunkDataStart_ - 4 + i] = static_cast<uint8_t>(length >> (8 * (3 - i)));
}

}  // namespace orvane::composer
