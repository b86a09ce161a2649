/*
 * Walks a MIDI file held in memory chunk by chunk, and each track chunk event by event, giving up
 * at the first thing that does not fit. IsPlayableMidiFile checks the header and finds the chunks;
 * IsWholeTrack moves one pointer through a track body with VarLength and Skip. Lengths read from
 * the file are compared with the bytes left before they move anything.
 */
#include "service/MidiFileCheck.h"

#include <cstddef>
#include <cstring>

namespace orvane::recorder {

namespace {

std::uint32_t BigEndian(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// A variable-length quantity of at most four bytes inside [*at, end); moves *at past it.
bool VarLength(const std::uint8_t** at, const std::uint8_t* end, std::uint32_t* value) {
  std::uint32_t result = 0;
  for (int i = 0; i < 4 && *at < end; ++i) {
    const std::uint8_t byte = *(*at)++;
    result = (result << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) {
      *value = result;
      return true;
    }
  }
  return false;
}

bool Skip(const std::uint8_t** at, const std::uint8_t* end, std::size_t count) {
  // Compares with the bytes left instead of adding first, since a length from the file could carry
  // the pointer past the buffer.
  if (count > static_cast<std::size_t>(end - *at)) return false;
  *at += count;
  return true;
}

bool IsWholeTrack(const std::uint8_t* at, const std::uint8_t* end) {
  std::uint8_t runningStatus = 0;
  while (at < end) {
    std::uint32_t delta = 0;
    if (!VarLength(&at, end, &delta) || at >= end) return false;
    const std::uint8_t first = *at;
    const bool hasStatus = (first & 0x80) != 0;
    if (hasStatus) ++at;
    const std::uint8_t status = hasStatus ? first : runningStatus;
    // A data byte came first in the track or right after a system exclusive event, so there is no
    // status to run on.
    if (status == 0) return false;
    std::uint32_t length = 0;
    if (status == 0xFF) {
      if (at >= end) return false;
      ++at;  // meta type
      if (!VarLength(&at, end, &length) || !Skip(&at, end, length)) return false;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      if (!VarLength(&at, end, &length) || !Skip(&at, end, length)) return false;
      runningStatus = 0;
      continue;
    }
    if (status > 0xF0) return false;
    const std::uint8_t kind = status & 0xF0;
    const std::size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    // Under running status `first` is already a data byte: after 90 3C 40, the event 3E 40 has one
    // byte left to read, and a program change has none.
    const std::size_t toRead = hasStatus ? dataBytes : dataBytes - 1;
    if (!hasStatus) ++at;  // the first data byte was read as `first`
    if (static_cast<std::size_t>(end - at) < toRead) return false;
    for (std::size_t i = 0; i < toRead; ++i) {
      if ((at[i] & 0x80) != 0) return false;
    }
    at += toRead;
    runningStatus = status;
  }
  return true;
}

}  // namespace

bool IsPlayableMidiFile(const std::vector<std::uint8_t>& file) {
  if (file.size() < 14 || std::memcmp(file.data(), "MThd", 4) != 0) return false;
  const std::uint32_t headerLength = BigEndian(file.data() + 4, 4);
  const std::uint32_t format = BigEndian(file.data() + 8, 2);
  const std::uint32_t tracks = BigEndian(file.data() + 10, 2);
  const std::uint32_t division = BigEndian(file.data() + 12, 2);
  // Keeping the header inside the file makes `chunk` at most file.size(), so the subtraction in
  // the loop cannot wrap.
  if (headerLength < 6 || headerLength > file.size() - 8 || format > 2 || tracks == 0 ||
      division == 0) {
    return false;
  }
  std::size_t chunk = 8 + static_cast<std::size_t>(headerLength);
  std::uint32_t found = 0;
  while (found < tracks) {
    if (file.size() - chunk < 8) return false;
    const std::size_t length = BigEndian(file.data() + chunk + 4, 4);
    const std::size_t body = chunk + 8;
    if (length > file.size() - body) return false;
    if (std::memcmp(file.data() + chunk, "MTrk", 4) == 0) {
      if (!IsWholeTrack(file.data() + body, file.data() + body + length)) return false;
      ++found;
    }
    chunk = body + length;
  }
  return true;
}

}  // namespace orvane::recorder
