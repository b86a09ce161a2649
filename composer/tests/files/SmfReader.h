#pragma once
// A small Standard MIDI File reader for checking exports independently of the writer. It
// accepts only what a plain file without running status holds: header, track chunks, channel
// messages, meta and system-exclusive events.
#include <cstdint>
#include <string>
#include <vector>

namespace orvane::composer::test {

struct SmfEvent {
  uint32_t Tick = 0;          // absolute, from the start of the chunk
  uint8_t Status = 0;         // 0x80..0xEF channel message, 0xFF meta, 0xF0/0xF7 sysex
  uint8_t MetaType = 0;       // meta events only
  std::vector<uint8_t> Data;  // channel message data bytes or the meta/sysex payload
};

struct SmfTrack {
  std::vector<SmfEvent> Events;
};

struct SmfFile {
  int Format = -1;
  int DeclaredTracks = 0;
  int Division = 0;
  std::vector<SmfTrack> Tracks;
};

// Parses bytes into file. Returns an empty string, or what is wrong and where.
std::string ReadSmf(const std::vector<uint8_t>& bytes, SmfFile& file);

// The same checks as ReadSmf, keeping nothing: for checking many files quickly.
std::string CheckSmf(const std::vector<uint8_t>& bytes);

}  // namespace orvane::composer::test
