#pragma once
// What every song the fuzz targets read must satisfy: its values lie within the model's ranges,
// its file text reads back to the same song, and its MIDI export is a well-formed file. A broken
// rule aborts, so that libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>

#include "model/SongModel.h"

namespace orvane::composer::fuzz {

[[noreturn]] void Fail(const char* target, const char* what);

// Whether the bytes are what a song file may hold: printable ASCII, TAB, CR and LF. The reader
// refuses every other input as "not a song file"; this is written apart from the reader's own
// test, so that the two check each other.
bool IsSongText(const std::uint8_t* data, std::size_t size);

// trackBits picks the hidden tracks of the export (bit t set: track t hidden).
void CheckSong(const char* target, const Song& song, std::uint8_t trackBits);

}  // namespace orvane::composer::fuzz
