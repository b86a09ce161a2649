/*
 * Works out how long a MIDI file plays. MidiFileMilliseconds reads the header, then passes each
 * track chunk to ReadTrack, which returns the track's end tick and adds its tempo changes to a
 * list shared by all tracks. The latest end tick is then turned into time, by frame rate for an
 * SMPTE division or stretch by stretch through the tempo list otherwise. A damaged or cut-off
 * track counts up to its last whole event; only an unusable header makes the result false.
 */
#include "service/MidiFileTiming.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace orvane::recorder {

namespace {

constexpr std::uint32_t kDefaultMicrosPerQuarter = 500000;  // 120 beats per minute
constexpr std::uint8_t kMetaEvent = 0xFF;
constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;

// `tick` counts from the start of the track, so changes from different tracks can be merged into
// one list.
struct TempoChange {
  std::uint64_t tick;
  std::uint32_t microsPerQuarter;
};

// The caller makes sure that `count` bytes, at most four, are there. The tempo bytes 07 A1 20 give
// 500000.
std::uint32_t BigEndian(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Reads the bytes of one chunk; every read fails, and changes nothing, past its end.
class ChunkReader {
 public:
  ChunkReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Byte(std::uint8_t* value) {
    if (next_ >= size_) return false;
    *value = data_[next_++];
    return true;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  bool VarLength(std::uint32_t* value) {
    // Seven bits a byte, highest first: 81 48 gives 1 * 128 + 72 = 200. A fourth byte that still
    // has its top bit set fails.
    std::uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint8_t byte = 0;
      if (!Byte(&byte)) return false;
      result = (result << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) {
        *value = result;
        return true;
      }
    }
    return false;
  }
  bool Skip(std::size_t count) {
    if (count > size_ - next_) return false;
    next_ += count;
    return true;
  }
  const std::uint8_t* Here() const { return data_ + next_; }
  std::size_t Left() const { return size_ - next_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  // Never passes size_, so size_ - next_ cannot wrap.
  std::size_t next_ = 0;
};

// Returns the tick of the track's last whole event and adds its tempo changes to *tempos.
std::uint64_t ReadTrack(const std::uint8_t* data, std::size_t size,
                        std::vector<TempoChange>* tempos) {
  ChunkReader reader(data, size);
  // Moves on only after an event has been read whole, so a broken event adds neither its delta nor
  // a tempo change.
  std::uint64_t tick = 0;
  std::uint8_t runningStatus = 0;
  while (true) {
    std::uint32_t delta = 0;
    std::uint8_t first = 0;
    if (!reader.VarLength(&delta) || !reader.Byte(&first)) break;
    const bool hasStatus = (first & 0x80) != 0;
    const std::uint8_t status = hasStatus ? first : runningStatus;
    if (status == 0) break;  // data without a status to run on
    if (status == kMetaEvent) {
      std::uint8_t type = 0;
      std::uint32_t length = 0;
      if (!reader.Byte(&type) || !reader.VarLength(&length) || length > reader.Left()) break;
      if (type == kMetaTempo && length >= 3) {
        // `tick` does not include this event's delta yet, hence the sum.
        tempos->push_back({tick + delta, BigEndian(reader.Here(), 3)});
      }
      reader.Skip(length);
      tick += delta;
      // The delta before the end mark has been counted, so silence at the end of a track is part
      // of its length.
      if (type == kMetaEndOfTrack) break;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {  // system exclusive
      std::uint32_t length = 0;
      if (!reader.VarLength(&length) || !reader.Skip(length)) break;
      runningStatus = 0;
      tick += delta;
      continue;
    }
    if (status > 0xF0) break;  // other system messages do not belong in a file
    const std::uint8_t kind = status & 0xF0;
    const std::size_t dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    if (!reader.Skip(hasStatus ? dataBytes : dataBytes - 1)) break;
    runningStatus = status;
    tick += delta;
  }
  return tick;
}

double SmpteMicroseconds(std::uint64_t ticks, std::uint16_t division) {
  // The high byte holds the negative frame rate and the low byte the ticks per frame: E7 28 is 25
  // frames of 40 ticks, so 1000 ticks last one second.
  const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
  // -29 stands for 29.97 frames per second (drop frame).
  const double rate = framesPerSecond == 29 ? 29.97 : framesPerSecond;
  return static_cast<double>(ticks) * 1e6 / (rate * (division & 0xFF));
}

double TempoMicroseconds(std::uint64_t ticks, std::uint16_t division,
                         std::vector<TempoChange> tempos) {
  // The list holds one track's changes after another's, so it must be sorted by tick. Being
  // stable, the sort lets the last change read at a tick win, as the stretch between equal ticks
  // adds nothing.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  double micros = 0.0;
  std::uint64_t tick = 0;
  std::uint32_t tempo = kDefaultMicrosPerQuarter;
  for (const TempoChange& change : tempos) {
    if (change.tick >= ticks) break;
    // Adds the stretch that ends here at the tempo before the change. With division 480, 1920
    // ticks and a change to 250000 at tick 960, this adds 1000000 and the return 500000: 1.5
    // seconds.
    micros += static_cast<double>(change.tick - tick) * tempo / division;
    tick = change.tick;
    tempo = change.microsPerQuarter;
  }
  return micros + static_cast<double>(ticks - tick) * tempo / division;
}

}  // namespace

bool MidiFileMilliseconds(const std::vector<std::uint8_t>& file, std::int64_t* milliseconds) {
  *milliseconds = 0;
  if (file.size() < 14 || std::memcmp(file.data(), "MThd", 4) != 0) return false;
  const std::uint32_t headerLength = BigEndian(file.data() + 4, 4);
  const auto division = static_cast<std::uint16_t>(BigEndian(file.data() + 12, 2));
  const bool smpte = (division & 0x8000) != 0;
  if (headerLength < 6 || division == 0) return false;
  if (smpte && ((division & 0xFF) == 0 || static_cast<std::int8_t>(division >> 8) >= 0)) {
    return false;
  }
  std::uint64_t endTick = 0;
  std::vector<TempoChange> tempos;
  std::size_t chunk = 8 + static_cast<std::size_t>(headerLength);
  // The header length may point past the end of the file, so `chunk` is tested before the
  // subtraction; no track is read then and the length stays 0.
  while (chunk <= file.size() && file.size() - chunk >= 8) {
    const std::size_t body = chunk + 8;
    const std::size_t length = BigEndian(file.data() + chunk + 4, 4);
    const std::size_t available = std::min(length, file.size() - body);
    if (std::memcmp(file.data() + chunk, "MTrk", 4) == 0) {
      // The longest track sets the length; the tracks are not added up.
      endTick = std::max(endTick, ReadTrack(file.data() + body, available, &tempos));
    }
    if (available < length) break;
    chunk = body + length;
  }
  const double micros =
      smpte ? SmpteMicroseconds(endTick, division) : TempoMicroseconds(endTick, division, tempos);
  // Converting a double too large for the integer type is undefined, so the value is capped first.
  // Half the maximum still fits after rounding to a double.
  constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 2);
  *milliseconds = static_cast<std::int64_t>(std::min(micros / 1000.0, kLimit));
  return true;
}

}  // namespace orvane::recorder
