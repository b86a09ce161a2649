#pragma once
// Reads the events the importer uses out of a Standard MIDI File held in memory: the header and,
// of every track chunk, the notes, program changes and tempo events with their absolute ticks.
// Everything else (controllers, pitch bend, system-exclusive and other meta events) is read past
// and dropped. Chunks of other kinds are skipped; bytes after the last track chunk the header
// names are ignored.
//
// The file is outside input, so every length is checked against what holds it: a chunk must lie
// inside the file and end on an event's end, a delta time has at most 4 bytes, a data byte is
// 0..127, and running status needs a status byte before it. Meta and system-exclusive events keep
// the running status in force, as many writers expect.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvane::composer {

struct MidiFileEvent {
  enum class Kind : uint8_t { NoteOn, NoteOff, Program, Tempo };
  uint64_t Tick = 0;   // from the start of its chunk
  uint16_t Chunk = 0;  // index of the track chunk, 0 = the first; a header counts at most 65535
  Kind What = Kind::NoteOn;
  uint8_t Channel = 0;  // 0..15; 0 for tempo events
  uint32_t Value = 0;   // key 0..127, program 0..127, or microseconds per quarter note
};

struct MidiFileContent {
  int Format = 0;                       // 0, 1 or 2
  int TicksPerQuarter = 0;              // 1..32767
  std::vector<MidiFileEvent> Events;    // in file order: chunk by chunk, each in its own order
  std::vector<uint64_t> ChunkEndTicks;  // per track chunk read: the tick of its last event
  std::vector<std::string> ChunkNames;  // per track chunk read: its first track name, at most
                                        // kMaxChunkNameBytes bytes as written; empty without one
  // A file that ends inside a chunk keeps the whole track chunks before it: then the number
  // (from 1) of the track chunk the file ends in, and how many the header names. 0 for a whole
  // file.
  uint32_t CutInTrackChunk = 0;
  uint32_t NamedTrackChunks = 0;
};

constexpr std::size_t kMaxChunkNameBytes = 64;

// True when the bytes begin with a header chunk ("MThd").
bool IsMidiBytes(std::span<const uint8_t> bytes);

// Fills content from bytes. A file that ends inside a chunk is read up to the last whole track
// chunk before it (see CutInTrackChunk), and refused when there is none. Returns an empty text, or
// the reason the file cannot be read, for a message ("time in frames is not supported").
std::string ParseMidiFile(std::span<const uint8_t> bytes, MidiFileContent& content);

}  // namespace orvane::composer
