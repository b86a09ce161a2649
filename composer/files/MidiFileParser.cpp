/*
 * Checks a MIDI file held in memory and collects its notes, program changes and tempos into a
 * MidiFileContent. ParseMidiFile validates the header, then walks the chunks by their stated
 * lengths and gives each track chunk's byte range to a new ChunkReader, which appends to the
 * shared content. Problems travel as text: an empty string means success, and the first other one
 * ends the parse. A chunk is known to lie inside the file before its reader exists, so the reader
 * checks only against its own end.
 */
#include "files/MidiFileParser.h"

#include <algorithm>
#include <string_view>

namespace orvane::composer {

namespace {

constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kHeaderDataBytes = 6;
constexpr int kMaxVariableLengthBytes = 4;
constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kSysExContinued = 0xF7;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTrackName = 0x03;

// at must not exceed bytes.size(), or the unsigned subtraction wraps around.
bool HasType(std::span<const uint8_t> bytes, std::size_t at, std::string_view type) {
  if (bytes.size() - at < type.size()) return false;
  for (std::size_t i = 0; i < type.size(); ++i)
    if (bytes[at + i] != static_cast<uint8_t>(type[i])) return false;
  return true;
}

// Does no bounds check; the caller must know that count bytes exist at that place. The bytes 07 A1
// 20 give 500000.
uint32_t BigEndian(std::span<const uint8_t> bytes, std::size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + i];
  return value;
}

std::string InChunk(std::string_view what, uint32_t chunk) {
  return std::string(what) + " in track chunk " + std::to_string(chunk + 1);
}

// The events of one track chunk, bytes [position_, end_).
class ChunkReader {
 public:
  ChunkReader(std::span<const uint8_t> bytes, std::size_t begin, std::size_t end, uint16_t chunk,
              MidiFileContent& content)
      : bytes_(bytes), position_(begin), end_(end), chunk_(chunk), content_(content) {}

  // Adds the chunk's name entry at the start and its end tick at the finish, so after a success
  // both lists have one entry for this chunk and their indexes agree.
  std::string ReadEvents() {
    content_.ChunkNames.emplace_back();
    while (position_ < end_) {
      uint32_t delta = 0;
      if (!ReadVariableLength(delta)) return problem_;
      tick_ += delta;
      if (position_ >= end_) return InChunk("an event cut off", chunk_);
      uint8_t status = bytes_[position_];
      // Below 0x80 this is already the first data byte, so position_ stays on it for
      // ReadChannelMessage. After 90 3C 64, the bytes 00 40 64 mean delta 0 and another note-on,
      // for key 64.
      if (status < 0x80) {
        if (runningStatus_ == 0) return InChunk("running status without a status byte", chunk_);
        status = runningStatus_;
      } else {
        ++position_;
      }
      std::string problem;
      if (status == kMetaEvent) {
        problem = ReadMeta();
        // Bytes left in the chunk after its end-of-track event are not read; ParseMidiFile steps
        // over them by the chunk's length.
        if (problem.empty() && endOfTrack_) break;
      } else if (status == kSysEx || status == kSysExContinued) {
        problem = SkipData();
      } else if (status > kSysEx) {
        problem = InChunk("an unknown event byte " + Hex(status), chunk_);
      } else {
        // Only 0x80..0xEF gets here, so 0 can stand for "no status yet".
        runningStatus_ = status;
        problem = ReadChannelMessage(status);
      }
      if (!problem.empty()) return problem;
    }
    content_.ChunkEndTicks.push_back(tick_);
    return {};
  }

 private:
  static std::string Hex(uint8_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[value >> 4] + kDigits[value & 15];
  }

  // Takes seven bits from each byte, highest first, until one has its top bit clear: 81 48 gives 1
  // * 128 + 72 = 200. On false the reason is in problem_.
  bool ReadVariableLength(uint32_t& value) {
    value = 0;
    for (int i = 0; i < kMaxVariableLengthBytes; ++i) {
      if (position_ >= end_) {
        problem_ = InChunk("a number cut off", chunk_);
        return false;
      }
      const uint8_t byte = bytes_[position_++];
      value = value << 7 | (byte & 0x7Fu);
      if ((byte & 0x80) == 0) return true;
    }
    problem_ = InChunk("a number longer than 4 bytes", chunk_);
    return false;
  }

  std::string SkipData() {
    uint32_t length = 0;
    if (!ReadVariableLength(length)) return problem_;
    // position_ never passes end_, so this subtraction cannot wrap, and a huge length is caught
    // before it moves the position.
    if (length > end_ - position_) return InChunk("an event longer than its chunk", chunk_);
    position_ += length;
    return {};
  }

  std::string ReadMeta() {
    if (position_ >= end_) return InChunk("an event cut off", chunk_);
    const uint8_t type = bytes_[position_++];
    uint32_t length = 0;
    if (!ReadVariableLength(length)) return problem_;
    if (length > end_ - position_) return InChunk("an event longer than its chunk", chunk_);
    // A tempo event with fewer than 3 data bytes is passed over, since reading it would run into
    // the bytes that follow.
    if (type == kMetaTempo && length >= 3)
      Add(MidiFileEvent::Kind::Tempo, 0, BigEndian(bytes_, position_, 3));
    if (type == kMetaEndOfTrack) endOfTrack_ = true;
    // An empty name does not count as the first: a later non-empty one in the chunk still fills
    // the entry.
    if (type == kMetaTrackName && content_.ChunkNames.back().empty())
      content_.ChunkNames.back().assign(reinterpret_cast<const char*>(bytes_.data() + position_),
                                        std::min<std::size_t>(length, kMaxChunkNameBytes));
    position_ += length;
    return {};
  }

  std::string ReadChannelMessage(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    const uint8_t channel = status & 0x0F;
    // Program change and channel pressure carry one data byte, the other kinds two. Kinds that add
    // no event must still be read at their right size, or the next delta time would start at the
    // wrong byte.
    const int dataCount = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
    uint8_t data[2] = {0, 0};
    for (int i = 0; i < dataCount; ++i) {
      if (position_ >= end_) return InChunk("an event cut off", chunk_);
      data[i] = bytes_[position_++];
      if (data[i] > 0x7F) return InChunk("a data byte above 127", chunk_);
    }
    // A note-on of velocity 0 is the usual short form of a note-off.
    if (kind == 0x90 && data[1] > 0)
      Add(MidiFileEvent::Kind::NoteOn, channel, data[0]);
    else if (kind == 0x90 || kind == 0x80)
      Add(MidiFileEvent::Kind::NoteOff, channel, data[0]);
    else if (kind == 0xC0)
      Add(MidiFileEvent::Kind::Program, channel, data[0]);
    return {};
  }

  void Add(MidiFileEvent::Kind what, uint8_t channel, uint32_t value) {
    content_.Events.push_back({tick_, chunk_, what, channel, value});
  }

  std::span<const uint8_t> bytes_;
  std::size_t position_;
  const std::size_t end_;
  const uint16_t chunk_;
  MidiFileContent& content_;
  uint64_t tick_ = 0;
  uint8_t runningStatus_ = 0;
  bool endOfTrack_ = false;
  std::string problem_;
};

}  // namespace

bool IsMidiBytes(std::span<const uint8_t> bytes) { return HasType(bytes, 0, "MThd"); }

// Clears content first. A refusal inside a track chunk leaves the events read so far in it, so
// content is meaningful only when the returned text is empty.
std::string ParseMidiFile(std::span<const uint8_t> bytes, MidiFileContent& content) {
  content = {};
  if (!IsMidiBytes(bytes)) return "it is not a MIDI file (it does not begin with \"MThd\")";
  if (bytes.size() < kChunkHeaderBytes) return "the header chunk is cut off";
  const uint32_t headerLength = BigEndian(bytes, 4, 4);
  if (headerLength < kHeaderDataBytes) return "the header chunk is too short";
  // With at least 6 data bytes inside the file, the three fields at 8, 10 and 12 can be read. A
  // longer header is accepted and its extra bytes are stepped over.
  if (headerLength > bytes.size() - kChunkHeaderBytes)
    return "the header chunk runs past the end of the file";
  const uint32_t format = BigEndian(bytes, 8, 2);
  const uint32_t trackCount = BigEndian(bytes, 10, 2);
  const uint32_t division = BigEndian(bytes, 12, 2);
  if (format > 2) return "format " + std::to_string(format) + " is not a Standard MIDI File format";
  if ((division & 0x8000) != 0) return "time in frames is not supported";
  if (division == 0) return "the time division is 0 ticks per quarter note";
  content.Format = static_cast<int>(format);
  // A channel message takes at least 2 bytes; most files need far less room than this.
  content.Events.reserve(std::min<std::size_t>(bytes.size() / 4, 1u << 20));
  content.TicksPerQuarter = static_cast<int>(division);

  std::size_t position = kChunkHeaderBytes + headerLength;
  // chunk counts track chunks only; a chunk of another kind moves position but does not use up one
  // of the tracks the header names.
  for (uint32_t chunk = 0; chunk < trackCount;) {
    // A file cut inside a chunk (its header or its data) keeps the whole chunks before the cut.
    const auto cut = [&](std::string refusal) {
      if (chunk == 0) return refusal;
      content.CutInTrackChunk = chunk + 1;
      content.NamedTrackChunks = trackCount;
      return std::string();
    };
    if (bytes.size() == position)
      return "the file ends before track chunk " + std::to_string(chunk + 1);
    if (bytes.size() - position < kChunkHeaderBytes)
      return cut("the file ends before track chunk " + std::to_string(chunk + 1));
    const uint32_t length = BigEndian(bytes, position + 4, 4);
    const bool isTrack = HasType(bytes, position, "MTrk");
    position += kChunkHeaderBytes;
    if (length > bytes.size() - position)
      return cut(isTrack
                     ? "track chunk " + std::to_string(chunk + 1) + " runs past the end of the file"
                     : std::string("a chunk runs past the end of the file"));
    if (isTrack) {
      ChunkReader reader(bytes, position, position + length, static_cast<uint16_t>(chunk), content);
      if (std::string problem = reader.ReadEvents(); !problem.empty()) return problem;
      ++chunk;
    }
    position += length;
  }
  return {};
}

}  // namespace orvane::composer
