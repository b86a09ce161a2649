#pragma once
// Appends the building blocks of a Standard MIDI File to a growing byte image: big-endian
// numbers, variable-length delta times, chunk headers whose length is filled in at the end.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace orvane::composer {

class MidiImageWriter {
 public:
  void Bytes(std::initializer_list<uint8_t> bytes) { Image.insert(Image.end(), bytes); }
  void Text(std::string_view text);               // e.g. "MThd", without a terminator
  void BigEndian(uint32_t value, int byteCount);  // byteCount 1..4, most significant first
  void VariableLength(uint32_t value);            // 7 bits a byte, high bit on all but the last
  void BeginChunk(std::string_view type);         // "MTrk" and room for its 4-byte length
  void EndChunk();                                // fills the length of the chunk begun last

  std::vector<uint8_t> Image;

 private:
  std::size_t chunkDataStart_ = 0;
};

}  // namespace orvane::composer
