/*
 * Parses a Standard MIDI File held in memory and reports the first problem it meets as text with a
 * byte offset, or an empty string when it finds none. Walk does the work for both public
 * functions: it reads the header, then gives ReadEvents a Cursor bounded to one chunk at a time. A
 * null file or track means check only, so the same tests run while events are dropped. The chunk
 * count is compared with the header only after the last chunk.
 */
#include "files/SmfReader.h"

#include <algorithm>

namespace orvane::composer::test {

namespace {

class Cursor {
 public:
  // Positions are indexes into the whole vector, so a Cursor over one chunk still reports offsets
  // from the start of the file. The vector must outlive the Cursor, which keeps a reference.
  Cursor(const std::vector<uint8_t>& bytes, size_t begin, size_t end)
      : bytes_(bytes), position_(begin), end_(end) {}

  bool AtEnd() const { return position_ >= end_; }
  size_t Offset() const { return position_; }
  bool Byte(uint8_t& value) {
    if (AtEnd()) return false;
    value = bytes_[position_++];
    return true;
  }
  bool Number(int byteCount, uint32_t& value) {
    value = 0;
    for (int i = 0; i < byteCount; ++i) {
      uint8_t b;
      if (!Byte(b)) return false;
      value = (value << 8) | b;
    }
    return true;
  }
  // Each byte gives seven bits, highest first, and a set high bit says another byte follows: 0x81
  // 0x48 gives (1 << 7) | 0x48 = 200.
  bool VariableLength(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!Byte(b)) return false;
      value = (value << 7) | (b & 0x7F);
      if ((b & 0x80) == 0) return true;
    }
    return false;  // more than four bytes
  }
  // Steps over count bytes; first points at them. Nothing is copied, so that a walk that
  // keeps no events allocates nothing.
  bool Skip(size_t count, const uint8_t*& first) {
    // Subtracting first avoids the overflow that position_ + count could have; position_ does not
    // pass end_, so the difference cannot wrap.
    if (end_ - position_ < count) return false;
    first = bytes_.data() + position_;
    position_ += count;
    return true;
  }
  bool Tag(const char (&expected)[5]) {
    const uint8_t* first;
    return Skip(4, first) && std::equal(first, first + 4, expected);
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t position_;
  size_t end_;
};

std::string At(size_t offset, const std::string& what) {
  return "offset " + std::to_string(offset) + ": " + what;
}

// Walks a chunk's events; stores them in track unless it is null.
std::string ReadEvents(Cursor& in, SmfTrack* track) {
  uint32_t tick = 0;
  bool ended = false;
  while (!in.AtEnd()) {
    // Tested before the next event is read, so even one stray byte after the end of track is an
    // error.
    if (ended) return At(in.Offset(), "event after the end of track");
    SmfEvent event;
    uint32_t delta;
    if (!in.VariableLength(delta)) return At(in.Offset(), "bad delta time");
    tick += delta;
    event.Tick = tick;
    if (!in.Byte(event.Status)) return At(in.Offset(), "missing status");
    if (event.Status < 0x80) return At(in.Offset(), "running status or stray data byte");
    if (event.Status == 0xFF || event.Status == 0xF0 || event.Status == 0xF7) {
      // Only a meta event has a type byte before its length; for sysex the length follows the
      // status directly.
      if (event.Status == 0xFF && !in.Byte(event.MetaType))
        return At(in.Offset(), "missing meta type");
      uint32_t length;
      const uint8_t* payload;
      if (!in.VariableLength(length) || !in.Skip(length, payload))
        return At(in.Offset(), "truncated meta or sysex event");
      if (track != nullptr) event.Data.assign(payload, payload + length);
      ended = event.Status == 0xFF && event.MetaType == 0x2F;
    } else if (event.Status >= 0xF0) {
      return At(in.Offset(), "system common message in a file");
    } else {
      const int kind = event.Status & 0xF0;
      // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
      // messages two.
      const size_t count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      const uint8_t* data;
      if (!in.Skip(count, data)) return At(in.Offset(), "truncated channel message");
      if (std::any_of(data, data + count, [](uint8_t b) { return b >= 0x80; }))
        return At(in.Offset(), "data byte with the high bit set");
      if (track != nullptr) event.Data.assign(data, data + count);
    }
    if (track != nullptr) track->Events.push_back(std::move(event));
  }
  return ended ? "" : At(in.Offset(), "chunk without end of track");
}

std::string Walk(const std::vector<uint8_t>& bytes, SmfFile* file) {
  SmfFile header;
  SmfFile& out = file != nullptr ? *file : header;
  // Clears results of an earlier read. When a later check fails, file keeps what was parsed up to
  // there.
  out = SmfFile{};
  Cursor in(bytes, 0, bytes.size());
  uint32_t length, format, tracks, division;
  if (!in.Tag("MThd")) return At(0, "no MThd");
  if (!in.Number(4, length) || length != 6) return At(4, "header length is not 6");
  if (!in.Number(2, format) || !in.Number(2, tracks) || !in.Number(2, division))
    return At(8, "truncated header");
  out.Format = static_cast<int>(format);
  out.DeclaredTracks = static_cast<int>(tracks);
  out.Division = static_cast<int>(division);

  size_t chunks = 0;
  while (!in.AtEnd()) {
    const size_t chunkStart = in.Offset();
    if (!in.Tag("MTrk")) return At(chunkStart, "no MTrk");
    if (!in.Number(4, length)) return At(chunkStart + 4, "truncated chunk length");
    // Must come before the chunk Cursor is built, since Byte and Skip trust its end and would
    // otherwise read outside the vector.
    if (bytes.size() - in.Offset() < length) return At(chunkStart + 4, "chunk runs past the end");
    Cursor chunk(bytes, in.Offset(), in.Offset() + length);
    SmfTrack track;
    if (std::string problem = ReadEvents(chunk, file != nullptr ? &track : nullptr);
        !problem.empty())
      return problem;
    if (file != nullptr) file->Tracks.push_back(std::move(track));
    ++chunks;
    const uint8_t* skipped;
    // Cannot fail after the length check above; it moves in, which the separate chunk Cursor left
    // at the chunk's first byte.
    in.Skip(length, skipped);
  }
  if (chunks != static_cast<size_t>(out.DeclaredTracks))
    return "header declares " + std::to_string(out.DeclaredTracks) + " chunks, file holds " +
           std::to_string(chunks);
  return "";
}

}  // namespace

std::string ReadSmf(const std::vector<uint8_t>& bytes, SmfFile& file) { return Walk(bytes, &file); }

std::string CheckSmf(const std::vector<uint8_t>& bytes) { return Walk(bytes, nullptr); }

}  // namespace orvane::composer::test
