#include "files/SmfReader.h"

namespace orvane::test {

namespace {

class Cursor {
 public:
  Cursor(const std::vector<uint8_t>& bytes, size_t begin, size_t end)
      : Bytes(bytes), Position(begin), End(end) {}

  bool AtEnd() const { return Position >= End; }
  size_t Offset() const { return Position; }
  bool Byte(uint8_t& value) {
    if (AtEnd()) return false;
    value = Bytes[Position++];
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
  bool Take(size_t count, std::vector<uint8_t>& out) {
    if (End - Position < count) return false;
    out.assign(Bytes.begin() + static_cast<long>(Position),
               Bytes.begin() + static_cast<long>(Position + count));
    Position += count;
    return true;
  }

 private:
  const std::vector<uint8_t>& Bytes;
  size_t Position;
  size_t End;
};

std::string At(size_t offset, const std::string& what) {
  return "offset " + std::to_string(offset) + ": " + what;
}

std::string ReadEvents(Cursor& in, SmfTrack& track) {
  uint32_t tick = 0;
  bool ended = false;
  while (!in.AtEnd()) {
    if (ended) return At(in.Offset(), "event after the end of track");
    SmfEvent event;
    uint32_t delta;
    if (!in.VariableLength(delta)) return At(in.Offset(), "bad delta time");
    tick += delta;
    event.Tick = tick;
    if (!in.Byte(event.Status)) return At(in.Offset(), "missing status");
    if (event.Status < 0x80) return At(in.Offset(), "running status or stray data byte");
    if (event.Status == 0xFF || event.Status == 0xF0 || event.Status == 0xF7) {
      if (event.Status == 0xFF && !in.Byte(event.MetaType)) return At(in.Offset(), "missing meta type");
      uint32_t length;
      if (!in.VariableLength(length) || !in.Take(length, event.Data))
        return At(in.Offset(), "truncated meta or sysex event");
      ended = event.Status == 0xFF && event.MetaType == 0x2F;
    } else if (event.Status >= 0xF0) {
      return At(in.Offset(), "system common message in a file");
    } else {
      const int kind = event.Status & 0xF0;
      const size_t count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      if (!in.Take(count, event.Data)) return At(in.Offset(), "truncated channel message");
      for (const uint8_t b : event.Data)
        if (b >= 0x80) return At(in.Offset(), "data byte with the high bit set");
    }
    track.Events.push_back(std::move(event));
  }
  return ended ? "" : At(in.Offset(), "chunk without end of track");
}

}  // namespace

std::string ReadSmf(const std::vector<uint8_t>& bytes, SmfFile& file) {
  file = SmfFile{};
  Cursor in(bytes, 0, bytes.size());
  std::vector<uint8_t> type;
  uint32_t length, format, tracks, division;
  if (!in.Take(4, type) || std::string(type.begin(), type.end()) != "MThd")
    return At(0, "no MThd");
  if (!in.Number(4, length) || length != 6) return At(4, "header length is not 6");
  if (!in.Number(2, format) || !in.Number(2, tracks) || !in.Number(2, division))
    return At(8, "truncated header");
  file.Format = static_cast<int>(format);
  file.DeclaredTracks = static_cast<int>(tracks);
  file.Division = static_cast<int>(division);

  while (!in.AtEnd()) {
    const size_t chunkStart = in.Offset();
    if (!in.Take(4, type) || std::string(type.begin(), type.end()) != "MTrk")
      return At(chunkStart, "no MTrk");
    if (!in.Number(4, length)) return At(chunkStart + 4, "truncated chunk length");
    if (bytes.size() - in.Offset() < length) return At(chunkStart + 4, "chunk runs past the end");
    Cursor chunk(bytes, in.Offset(), in.Offset() + length);
    SmfTrack track;
    if (std::string problem = ReadEvents(chunk, track); !problem.empty()) return problem;
    file.Tracks.push_back(std::move(track));
    std::vector<uint8_t> skipped;
    in.Take(length, skipped);
  }
  if (static_cast<int>(file.Tracks.size()) != file.DeclaredTracks)
    return "header declares " + std::to_string(file.DeclaredTracks) + " chunks, file holds " +
           std::to_string(file.Tracks.size());
  return "";
}

}  // namespace orvane::test
