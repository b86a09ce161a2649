#pragma once
// Band arrangements as Standard MIDI Files, made here from a seed, the same every run, for
// measuring how much of a real song the MIDI import keeps. Each file is laid out the way some
// program writes them: a conductor chunk with a placeholder tempo of 120 before the real one,
// empty or name-only chunks, format 0 with one channel per part, the drums split over several
// chunks, more parts than a song has tracks. The music: drums on channel 10 (kick, snare, closed,
// pedal and open hi-hat, crash, ride, toms), a bass line with legato overlaps, chords of three or
// four notes (sometimes strummed), a melody with grace notes and doubled note-ons, pads and extra
// parts. Every note the file holds is listed with its column and instrument as the song would
// hold it, so that what an import keeps can be counted.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace orvane::composer::bench {

enum class PartRole : uint8_t { Drums, Bass, Melody, Other };

// A note of the arrangement as a song would hold it: first column, InstrumentList index and key.
struct ArrangedNote {
  int64_t Column = 0;
  int Instrument = 0;
  int Key = 0;
  PartRole Role = PartRole::Other;
};

struct BandFile {
  std::vector<uint8_t> Bytes;
  std::vector<ArrangedNote> Notes;  // each note once, doubled note-ons included once
  int Tempo = 120;                  // beats per minute the music is written at
  std::string Layout;
};

namespace band_detail {

struct Event {
  uint64_t Tick;
  int Order;  // 0 meta, 1 program, 2 note-off, 3 note-on: the order at equal ticks
  uint32_t Sequence;
  std::vector<uint8_t> Bytes;
};

struct Part {
  PartRole Role = PartRole::Other;
  int Channel = 0;
  int Program = 0;
  std::string Name;
  std::vector<Event> Events;
};

inline void BigEndian(std::vector<uint8_t>& out, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void VariableLength(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(groups[--n] | 0x80);
  out.push_back(groups[0]);
}

class Maker {
 public:
  explicit Maker(uint32_t seed) : random_(seed) {}

  BandFile Make() {
    static const int kDivisions[] = {96, 120, 192, 240, 384, 480, 960};
    division_ = kDivisions[Pick(7)];
    file_.Tempo = 70 + Pick(110);
    bars_ = 40 + Pick(50);
    pickup_ = Chance(0.4) ? 1 : 0;  // a bar of silence before the music
    layout_ = Pick(5);

    parts_.push_back(MakeDrums());
    parts_.push_back(MakeBass());
    parts_.push_back(MakeChords(Chance(0.5) ? 0 : 25, "Piano", 1));
    parts_.push_back(MakeMelody());
    parts_.push_back(MakePad());
    const int extras = Pick(6);  // 5 to 10 parts in all
    static const int kExtraPrograms[] = {48, 61, 27, 71, 11, 19};
    for (int i = 0; i < extras; ++i) {
      const int channel = 5 + i < 9 ? 5 + i : 10 + i;
      parts_.push_back(i % 2 == 0
                           ? MakeChords(kExtraPrograms[i], "Extra " + std::to_string(i), channel)
                           : MakeLine(kExtraPrograms[i], channel));
    }
    Write();
    return std::move(file_);
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  uint64_t Sixteenth() const { return static_cast<uint64_t>(division_) / 4; }
  uint64_t BarTick(int bar) const { return (bar + pickup_) * 4ull * division_; }

  void Note(Part& part, uint64_t on, uint64_t off, int key, bool listed = true) {
    const int channel = part.Channel;
    part.Events.push_back({on,
                           3,
                           sequence_++,
                           {static_cast<uint8_t>(0x90 + channel), static_cast<uint8_t>(key),
                            static_cast<uint8_t>(60 + Pick(60))}});
    // Some programs end notes with note-on of velocity 0.
    const bool zeroVelocity = layout_ % 2 == 1;
    part.Events.push_back(
        {off,
         2,
         sequence_++,
         {static_cast<uint8_t>((zeroVelocity ? 0x90 : 0x80) + channel), static_cast<uint8_t>(key),
          static_cast<uint8_t>(zeroVelocity ? 0 : 64)}});
    if (!listed) return;
    // round(4 tick / division), halves up, as the import counts columns.
    const int64_t column = static_cast<int64_t>((8 * on + division_) / (2 * division_));
    const bool drum = channel == 9;
    file_.Notes.push_back({column, drum ? key + 93 : part.Program, key, part.Role});
  }

  Part NewPart(PartRole role, int channel, int program, std::string name) {
    Part part{role, channel, program, std::move(name), {}};
    if (channel != 9)
      part.Events.push_back(
          {0,
           1,
           sequence_++,
           {static_cast<uint8_t>(0xC0 + channel), static_cast<uint8_t>(program)}});
    return part;
  }

  Part MakeDrums() {
    Part part = NewPart(PartRole::Drums, 9, 0, "Drums");
    const uint64_t s = Sixteenth();
    // Drum notes are short in most files and a beat long in some.
    const uint64_t length = Chance(0.7) ? std::max<uint64_t>(1, s / 2) : s * 4 - 1;
    const bool sixteenthHats = Chance(0.3);
    for (int bar = 0; bar < bars_; ++bar) {
      const bool ride = (bar / 8) % 2 == 1 && Chance(0.8);
      for (int step = 0; step < 16; ++step) {
        const uint64_t t = BarTick(bar) + step * s;
        if (step % 8 == 0 || (step == 10 && Chance(0.5)) || (step == 14 && Chance(0.2)))
          Note(part, t, t + length, Chance(0.8) ? 36 : 35);
        if (step == 4 || step == 12) Note(part, t, t + length, Chance(0.85) ? 38 : 40);
        if (step == 0 && bar % 8 == 0) Note(part, t, t + 4 * s, Chance(0.8) ? 49 : 57);
        const bool hatStep = sixteenthHats || step % 2 == 0;
        if (hatStep) {
          if (ride)
            Note(part, t, t + length, 51);
          else if (step == 14 && Chance(0.3))
            Note(part, t, t + 2 * s, 46);
          else
            Note(part, t, t + length, 42);
        }
        if (step % 4 == 2 && Chance(0.1)) Note(part, t, t + length, 44);
        // A fill of toms at the end of every fourth bar.
        if (bar % 4 == 3 && step >= 12 && Chance(0.6)) Note(part, t, t + length, 41 + 2 * Pick(4));
      }
    }
    return part;
  }

  int Root(int bar) const { return chordRoots_[(bar / 2) % 4]; }

  Part MakeBass() {
    Part part = NewPart(PartRole::Bass, 2, 32 + Pick(8), "Bass");
    chordRoots_ = {0, 5, 7, 3};
    const uint64_t s = Sixteenth();
    const bool eighths = Chance(0.6);
    for (int bar = 0; bar < bars_; ++bar) {
      const int root = 36 + Root(bar);
      for (int step = 0; step < 16; step += eighths ? 2 : 4) {
        const uint64_t t = BarTick(bar) + step * s;
        const int key = root + (step == 12 && Chance(0.3) ? 7 : 0) + (Chance(0.15) ? 12 : 0);
        // Legato players let a note ring a few ticks into the next.
        const uint64_t overlap = Chance(0.3) ? s / 4 : 0;
        Note(part, t, t + (eighths ? 2 : 4) * s - (overlap ? 0 : s / 4) + overlap, key);
      }
    }
    return part;
  }

  Part MakeChords(int program, std::string name, int channel) {
    Part part = NewPart(PartRole::Other, channel, program, std::move(name));
    const uint64_t s = Sixteenth();
    const bool strum = Chance(0.4);
    const bool halfBars = Chance(0.5);
    for (int bar = 0; bar < bars_; ++bar)
      for (int step = 0; step < 16; step += halfBars ? 8 : 16) {
        if (Chance(0.1)) continue;
        const int base = 52 + Root(bar);
        std::vector<int> keys = {base, base + 4, base + 7};
        if (Chance(0.5)) keys.push_back(base + 12);
        const uint64_t t = BarTick(bar) + step * s;
        for (std::size_t i = 0; i < keys.size(); ++i) {
          const uint64_t start = t + (strum ? i * std::max<uint64_t>(1, s / 6) : 0);
          Note(part, start, t + (halfBars ? 8 : 16) * s - s / 2, keys[i]);
        }
      }
    return part;
  }

  Part MakeMelody() {
    Part part = NewPart(PartRole::Melody, 3, Chance(0.5) ? 73 : 80 + Pick(4), "Melody");
    const uint64_t s = Sixteenth();
    for (int bar = 0; bar < bars_; ++bar) {
      if (bar % 8 == 7 && Chance(0.5)) continue;  // a rest between phrases
      int step = 0;
      while (step < 16) {
        const int length = std::min(16 - step, 1 + Pick(4));
        const uint64_t t = BarTick(bar) + step * s;
        const int key = 67 + Root(bar) % 5 + Pick(10);
        // A grace note a thirty-second before the main note.
        if (Chance(0.08) && t > s) Note(part, t - s / 2, t - 1, key + 2);
        if (Chance(0.05)) {
          // Two note-ons of one key at one tick: a listener hears one note.
          Note(part, t, t + length * s - 1, key, false);
          part.Events.pop_back();  // one note-off ends both
        }
        Note(part, t, t + length * s - 1, key);
        step += length + (Chance(0.15) ? 1 : 0);
      }
    }
    return part;
  }

  Part MakePad() {
    Part part = NewPart(PartRole::Other, 4, 88 + Pick(8), "Pad");
    for (int bar = 0; bar < bars_; bar += 2) {
      const int base = 60 + Root(bar);
      for (const int key : {base, base + 3 + Pick(2), base + 7})
        Note(part, BarTick(bar), BarTick(bar + 2) - 1, key);
    }
    return part;
  }

  Part MakeLine(int program, int channel) {
    Part part = NewPart(PartRole::Other, channel, program, "Line");
    const uint64_t s = Sixteenth();
    for (int bar = 0; bar < bars_; ++bar)
      for (int step = 0; step < 16; step += 4)
        if (Chance(0.6))
          Note(part, BarTick(bar) + step * s, BarTick(bar) + (step + 3) * s, 55 + Pick(12));
    return part;
  }

  static std::vector<uint8_t> NameEvent(const std::string& name) {
    std::vector<uint8_t> bytes = {0xFF, 0x03, static_cast<uint8_t>(name.size())};
    bytes.insert(bytes.end(), name.begin(), name.end());
    return bytes;
  }

  std::vector<Event> Conductor() {
    std::vector<Event> events;
    const uint32_t real = 60000000u / static_cast<uint32_t>(file_.Tempo);
    const bool placeholder = layout_ != 3;
    if (placeholder) events.push_back({0, 0, sequence_++, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}});
    events.push_back({0, 0, sequence_++, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}});
    events.push_back({placeholder ? BarTick(0) : 0,
                      0,
                      sequence_++,
                      {0xFF, 0x51, 0x03, static_cast<uint8_t>(real >> 16),
                       static_cast<uint8_t>(real >> 8), static_cast<uint8_t>(real)}});
    return events;
  }

  std::vector<uint8_t> Chunk(std::vector<Event> events, bool runningStatus) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
      if (a.Tick != b.Tick) return a.Tick < b.Tick;
      if (a.Order != b.Order) return a.Order < b.Order;
      return a.Sequence < b.Sequence;
    });
    std::vector<uint8_t> bytes;
    uint64_t last = 0;
    uint8_t status = 0;
    for (const Event& event : events) {
      VariableLength(bytes, static_cast<uint32_t>(event.Tick - last));
      last = event.Tick;
      const bool channelMessage = event.Bytes[0] < 0xF0;
      const bool skip = runningStatus && channelMessage && event.Bytes[0] == status;
      bytes.insert(bytes.end(), event.Bytes.begin() + (skip ? 1 : 0), event.Bytes.end());
      if (channelMessage) status = event.Bytes[0];
    }
    bytes.insert(bytes.end(), {0x00, 0xFF, 0x2F, 0x00});
    return bytes;
  }

  std::vector<Event> Named(const Part& part) {
    std::vector<Event> events = part.Events;
    events.push_back({0, 0, sequence_++, NameEvent(part.Name)});
    return events;
  }

  void Write() {
    std::vector<std::vector<uint8_t>> chunks;
    const bool running = Chance(0.5);
    int format = 1;
    switch (layout_) {
      case 0:  // conductor, then one named chunk per part
        file_.Layout = "conductor and a chunk per part";
        chunks.push_back(Chunk(Conductor(), running));
        for (const Part& part : parts_) chunks.push_back(Chunk(Named(part), running));
        break;
      case 1: {  // conductor, name-only chunks between, drums last
        file_.Layout = "conductor, empty chunks, drums last";
        chunks.push_back(Chunk(Conductor(), running));
        for (std::size_t i = 1; i < parts_.size(); ++i) {
          chunks.push_back(Chunk(Named(parts_[i]), running));
          if (Chance(0.5))
            chunks.push_back(Chunk({{0, 0, sequence_++, NameEvent("Empty")}}, running));
        }
        chunks.push_back(Chunk(Named(parts_[0]), running));
        break;
      }
      case 2: {  // format 0: all parts in one chunk
        file_.Layout = "format 0";
        format = 0;
        std::vector<Event> all = Conductor();
        for (const Part& part : parts_)
          all.insert(all.end(), part.Events.begin(), part.Events.end());
        chunks.push_back(Chunk(all, true));
        break;
      }
      case 3: {  // no conductor: the tempo in the first part's chunk
        file_.Layout = "tempo in the first part";
        std::vector<Event> first = Named(parts_[1]);
        const std::vector<Event> tempo = Conductor();
        first.insert(first.end(), tempo.begin(), tempo.end());
        chunks.push_back(Chunk(first, running));
        for (std::size_t i = 2; i < parts_.size(); ++i)
          chunks.push_back(Chunk(Named(parts_[i]), running));
        chunks.push_back(Chunk(Named(parts_[0]), running));
        break;
      }
      default: {  // conductor, the drums split into kick, snare and the rest
        file_.Layout = "conductor, drums in three chunks";
        chunks.push_back(Chunk(Conductor(), running));
        std::vector<Event> kit[3];
        for (const Event& event : parts_[0].Events) {
          const int key = event.Bytes[1];
          kit[key <= 36 ? 0 : key == 38 || key == 40 ? 1 : 2].push_back(event);
        }
        for (auto& events : kit) chunks.push_back(Chunk(events, running));
        for (std::size_t i = 1; i < parts_.size(); ++i)
          chunks.push_back(Chunk(Named(parts_[i]), running));
        break;
      }
    }
    std::vector<uint8_t>& out = file_.Bytes;
    out = {'M', 'T', 'h', 'd'};
    BigEndian(out, 6, 4);
    BigEndian(out, static_cast<uint32_t>(format), 2);
    BigEndian(out, static_cast<uint32_t>(chunks.size()), 2);
    BigEndian(out, static_cast<uint32_t>(division_), 2);
    for (const std::vector<uint8_t>& chunk : chunks) {
      out.insert(out.end(), {'M', 'T', 'r', 'k'});
      BigEndian(out, static_cast<uint32_t>(chunk.size()), 4);
      out.insert(out.end(), chunk.begin(), chunk.end());
    }
  }

  std::mt19937 random_;
  int division_ = 96;
  int bars_ = 0;
  int pickup_ = 0;
  int layout_ = 0;
  uint32_t sequence_ = 0;
  std::vector<int> chordRoots_ = {0, 5, 7, 3};
  std::vector<Part> parts_;
  BandFile file_;
};

}  // namespace band_detail

inline BandFile MakeBandFile(uint32_t seed) { return band_detail::Maker(seed).Make(); }

}  // namespace orvane::composer::bench
