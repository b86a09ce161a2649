#pragma once
// Reading a MIDI file's bytes from disk for the importer. Only a regular file is read: a pipe
// would block for ever and a device has no end, so the file is opened without waiting and
// refused unless it is a plain file. The bytes read are capped at kMaxMidiFileBytes, whatever
// size the file claims.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/FileResult.h"

namespace orvane::composer {

// Far beyond any song the composer can hold; keeps a wrong file from filling the memory.
constexpr std::size_t kMaxMidiFileBytes = 64u * 1024 * 1024;

// The whole file, or a failure naming the file ("Could not import MIDI file ...") and the reason.
FileResult ReadMidiFileBytes(const std::string& path, std::vector<uint8_t>& bytes);

// True when path is a regular file that begins with a MIDI header chunk ("MThd"), whatever its
// name. Reads only the first four bytes; false for anything that cannot be read.
bool IsMidiFile(const std::string& path);

}  // namespace orvane::composer
