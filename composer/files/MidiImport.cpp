#include "files/MidiImport.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <type_traits>

#include "files/MidiFileInput.h"
#include "files/MidiFileParser.h"
#include "midi/ShortMessages.h"
#include "model/FileResult.h"
#include "model/Tables.h"

namespace orvane::composer {

namespace {

using Kind = MidiFileEvent::Kind;

constexpr int kDefaultTempo = 120;
constexpr int kMinTempo = 20;
constexpr int kMaxTempo = 300;
constexpr uint64_t kMicrosecondsPerMinute = 60000000;
constexpr uint32_t kDefaultMicroseconds = 500000;  // 120 beats per minute
constexpr int kFirstPercussionKey = kFirstPercussionIndex - kPercussionKeyOffset;  // 35
constexpr int kLastPercussionKey = kInstrumentCount - 1 - kPercussionKeyOffset;    // 81
constexpr int kChannelCount = 16;
constexpr int kKeyCount = 128;
constexpr int32_t kEndColumn = kColumnCount;  // a note may sound up to column 1000 inclusive

struct ImportedNote {
  int32_t Start = 0;   // first column
  int32_t End = 0;     // the column after its last
  uint32_t Group = 0;  // chunk (format 1, 2) or channel (format 0)
  uint32_t Order = 0;  // the note-on's place in the file
  int Key = 0;
  int Instrument = 0;
  int Rank = 0;                // the note's place among those of its part beginning with it
  bool Named = false;          // its instrument is one the file chose
  bool SoundsTogether = true;  // overlaps another note of its part in ticks, not only in columns
  uint64_t StartTick = 0, EndTick = 0;
};

std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "1", "1 and 2", "1, 2 and 3".
template <typename Items>
std::string ListOf(const Items& items) {
  std::string text;
  std::size_t i = 0;
  for (const auto& item : items) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(item)>>)
      text += std::to_string(item);
    else
      text += item;
    ++i;
  }
  return text;
}

// Drum sounds in the order a listener misses them: kick, snare, closed, pedal and open hi-hat,
// crash, ride; the rest after them.
int DrumRank(int key) {
  static constexpr int kOrder[] = {36, 35, 38, 40, 42, 44, 46, 49, 57, 51, 59};
  const auto found = std::find(std::begin(kOrder), std::end(kOrder), key);
  return static_cast<int>(found - std::begin(kOrder));
}

bool IsPercussion(int instrument) { return instrument >= kFirstPercussionIndex; }

enum class Role { Drums, Bass, Melody, Other };

// A part of the file: a track chunk, or in format 0 a channel.
struct Part {
  std::size_t Notes = 0;
  std::size_t PercussionNotes = 0;
  std::size_t NotesAlone = 0;  // notes that sound with no other of the part
  int64_t KeySum = 0;          // of its notes that are not percussion
  int FirstInstrument = -1;
  bool Named = false;  // the file chose its first note's instrument
  Role Kind = Role::Other;
  int Track = -1;  // the song track of its first voice, -1 without one
  std::size_t Placed = 0;
  std::set<int> ExtraTracks;          // song tracks from 0, beside its own
  std::size_t LeftTogether = 0;       // notes left out that sound together with others
  std::size_t LeftSameSixteenth = 0;  // notes left out that only begin in one sixteenth
  std::size_t AloneShare() const { return Notes == 0 ? 0 : 100 * NotesAlone / Notes; }
  bool HasKeys() const { return Notes > PercussionNotes; }
  int64_t MeanKey() const {
    return HasKeys() ? KeySum / static_cast<int64_t>(Notes - PercussionNotes) : 0;
  }
};

class SongImport {
 public:
  SongImport(const MidiFileContent& file, Song& song) : file_(file), out_(song) {}

  std::vector<std::string> Run() {
    out_.Tempo = static_cast<int16_t>(ReadTempo());
    CollectPrograms();
    CollectNotes();
    DescribeParts();
    ChooseTracks();
    PlaceNotes();
    return Warnings();
  }

 private:
  // Format 0 and 1 play their chunks together; format 2 chunks are separate sequences.
  bool ChunksTogether() const { return file_.Format != 2; }

  // The tempo in force at the first note: of the tempo events at or before it, the last in
  // playback order (by tick, equal ticks in file order), since many programs write a
  // placeholder of 120 at tick 0 and the real tempo just before the music. Without a note, the
  // first tempo in time; format 2, whose chunks are separate songs, takes the file's first.
  int ReadTempo() {
    uint64_t firstNote = std::numeric_limits<uint64_t>::max();
    for (const MidiFileEvent& event : file_.Events)
      if (event.What == Kind::NoteOn) {
        firstNote = std::min(firstNote, event.Tick);
        anyNoteOn_ = true;
      }
    const bool hasNotes = firstNote != std::numeric_limits<uint64_t>::max();
    const MidiFileEvent* chosen = nullptr;
    for (const MidiFileEvent& event : file_.Events) {
      if (event.What != Kind::Tempo) continue;
      if (chosen == nullptr) {
        chosen = &event;
      } else if (!ChunksTogether()) {
        continue;
      } else if (hasNotes) {
        if (event.Tick <= firstNote && (event.Tick >= chosen->Tick || chosen->Tick > firstNote))
          chosen = &event;
      } else if (event.Tick < chosen->Tick) {
        chosen = &event;
      }
    }
    if (chosen == nullptr) return kDefaultTempo;
    // With its first tempo only after the first note, the music begins at the default.
    const bool defaultFirst = ChunksTogether() && hasNotes && chosen->Tick > firstNote;
    const uint32_t inForce = defaultFirst ? kDefaultMicroseconds : chosen->Value;
    const uint64_t from = ChunksTogether() && hasNotes ? firstNote : chosen->Tick;
    for (const MidiFileEvent& event : file_.Events)
      if (event.What == Kind::Tempo && event.Value != inForce &&
          (!ChunksTogether() || event.Tick > from))
        ++tempoChanges_;
    if (defaultFirst) return kDefaultTempo;
    if (chosen->Value == 0) return kMaxTempo;
    const uint64_t bpm =
        (2 * kMicrosecondsPerMinute + chosen->Value) / (2 * uint64_t{chosen->Value});
    return static_cast<int>(std::clamp<uint64_t>(bpm, kMinTempo, kMaxTempo));
  }

  struct ProgramChange {
    uint64_t Tick;
    uint32_t Order;
    int Program;
  };

  uint64_t ProgramScope(const MidiFileEvent& event) const {
    return (ChunksTogether() ? 0 : uint64_t{event.Chunk} + 1) * kChannelCount + event.Channel;
  }

  void CollectPrograms() {
    for (uint32_t i = 0; i < file_.Events.size(); ++i) {
      const MidiFileEvent& event = file_.Events[i];
      if (event.What == Kind::Program)
        programs_[ProgramScope(event)].push_back({event.Tick, i, static_cast<int>(event.Value)});
    }
    for (auto& [scope, changes] : programs_)
      std::stable_sort(
          changes.begin(), changes.end(),
          [](const ProgramChange& a, const ProgramChange& b) { return a.Tick < b.Tick; });
  }

  // The program of the last change on the event's channel before it, -1 without one.
  int ProgramAt(const MidiFileEvent& event, uint32_t order) const {
    const auto found = programs_.find(ProgramScope(event));
    if (found == programs_.end()) return -1;
    const std::vector<ProgramChange>& changes = found->second;
    const auto after = std::upper_bound(
        changes.begin(), changes.end(), std::pair{event.Tick, order},
        [](const std::pair<uint64_t, uint32_t>& at, const ProgramChange& change) {
          return at.first < change.Tick || (at.first == change.Tick && at.second < change.Order);
        });
    return after == changes.begin() ? -1 : std::prev(after)->Program;
  }

  int32_t Column(uint64_t tick) const {
    // round(4 tick / division), halves up. Ticks stay below 2^56 in a file of at most 64 MB.
    const uint64_t division = static_cast<uint64_t>(file_.TicksPerQuarter);
    const uint64_t column = (8 * tick + division) / (2 * division);
    // Every column past the song's end counts alike, and a note's end (its start + 1) stays in
    // range however late the tick.
    return static_cast<int32_t>(std::min<uint64_t>(column, kEndColumn + 1));
  }

  // A note sounding in the chunk being read.
  struct Sounding {
    bool On = false;
    uint64_t Tick = 0;
    uint32_t Order = 0;
    int Instrument = 0;
    bool Named = false;           // its instrument is a percussion key or a program the file chose
    std::size_t ActiveIndex = 0;  // its place in active_
  };

  void CollectNotes() {
    uint32_t chunk = 0;
    for (uint32_t i = 0; i < file_.Events.size(); ++i) {
      const MidiFileEvent& event = file_.Events[i];
      if (event.Chunk != chunk) {
        EndChunk(chunk);
        chunk = event.Chunk;
      }
      if (event.What != Kind::NoteOn && event.What != Kind::NoteOff) continue;
      const std::size_t slot = event.Channel * kKeyCount + event.Value;
      if (soundingNotes_[slot].On) {
        // A second note-on of the key at the very tick of the first doubles the note: the
        // listener hears one, and the first, ended at its own start, is no note of its own.
        const bool doubled = event.What == Kind::NoteOn && soundingNotes_[slot].Tick == event.Tick;
        EndNoteAt(slot, event.Chunk, event.Channel, event.Tick, doubled);
      }
      if (event.What == Kind::NoteOn) StartNote(slot, event, i);
    }
    EndChunk(chunk);
  }

  void StartNote(std::size_t slot, const MidiFileEvent& event, uint32_t order) {
    int instrument = 0;
    bool named = true;
    if (event.Channel == kPercussionChannel) {
      const int key = static_cast<int>(event.Value);
      if (key < kFirstPercussionKey || key > kLastPercussionKey) {
        ++drumNotesLeftOut_;
        drumKeysLeftOut_.insert(key);
        return;
      }
      instrument = key + kPercussionKeyOffset;
    } else {
      instrument = ProgramAt(event, order);
      named = instrument >= 0;
      instrument = std::max(instrument, 0);
    }
    Sounding& note = soundingNotes_[slot];
    note = {true, event.Tick, order, instrument, named, active_.size()};
    active_.push_back(slot);
  }

  void EndNoteAt(std::size_t slot, uint32_t chunk, int channel, uint64_t tick,
                 bool dropped = false) {
    Sounding& note = soundingNotes_[slot];
    note.On = false;
    const std::size_t last = active_.back();
    active_[note.ActiveIndex] = last;
    soundingNotes_[last].ActiveIndex = note.ActiveIndex;
    active_.pop_back();
    if (dropped) return;

    ImportedNote imported;
    imported.Start = Column(note.Tick);
    imported.End = std::max(Column(tick), imported.Start + 1);
    imported.Group = file_.Format == 0 ? static_cast<uint32_t>(channel) : chunk;
    imported.Order = note.Order;
    imported.Key = static_cast<int>(slot % kKeyCount);
    imported.Instrument = note.Instrument;
    imported.Named = note.Named;
    imported.StartTick = note.Tick;
    imported.EndTick = tick;
    if (imported.Start >= kEndColumn) {
      ++notesPastEnd_;
      return;
    }
    if (imported.End > kEndColumn) {
      ++notesCutAtEnd_;
      imported.End = kEndColumn;
    }
    notes_.push_back(imported);
  }

  void EndChunk(uint32_t chunk) {
    const uint64_t end = chunk < file_.ChunkEndTicks.size() ? file_.ChunkEndTicks[chunk] : 0;
    while (!active_.empty()) {
      const std::size_t slot = active_.back();
      EndNoteAt(slot, chunk, static_cast<int>(slot / kKeyCount), end);
    }
  }

  // Sorts the notes by part and column, and within a column by what a listener misses first:
  // in percussion the drum order, otherwise the highest note, then the lowest (the root), then
  // the inner ones. Then tells each part's role.
  void DescribeParts() {
    std::sort(notes_.begin(), notes_.end(), [](const ImportedNote& a, const ImportedNote& b) {
      if (a.Group != b.Group) return a.Group < b.Group;
      if (a.Start != b.Start) return a.Start < b.Start;
      if (a.Key != b.Key) return a.Key > b.Key;
      return a.Order < b.Order;
    });
    for (std::size_t begin = 0; begin < notes_.size();) {
      std::size_t end = begin;
      while (end < notes_.size() && notes_[end].Group == notes_[begin].Group &&
             notes_[end].Start == notes_[begin].Start)
        ++end;
      // Keys fall from begin to end: the first pitched note is the highest, the last the lowest.
      std::size_t highest = end, lowest = end;
      for (std::size_t i = begin; i < end; ++i)
        if (!IsPercussion(notes_[i].Instrument)) {
          if (highest == end) highest = i;
          lowest = i;
        }
      for (std::size_t i = begin; i < end; ++i) {
        ImportedNote& note = notes_[i];
        note.Rank = IsPercussion(note.Instrument) ? DrumRank(note.Key)
                    : i == highest                ? 0
                    : i == lowest                 ? 1
                                                  : 2;
      }
      std::stable_sort(
          notes_.begin() + static_cast<std::ptrdiff_t>(begin),
          notes_.begin() + static_cast<std::ptrdiff_t>(end),
          [](const ImportedNote& a, const ImportedNote& b) { return a.Rank < b.Rank; });
      begin = end;
    }
    MarkNotesSoundingTogether();
    for (const ImportedNote& note : notes_) {
      Part& part = parts_[note.Group];
      ++part.Notes;
      if (part.FirstInstrument < 0) {
        part.FirstInstrument = note.Instrument;
        part.Named = note.Named;
      }
      if (IsPercussion(note.Instrument))
        ++part.PercussionNotes;
      else
        part.KeySum += note.Key;
      if (!note.SoundsTogether) ++part.NotesAlone;
    }
    TellRoles();
  }

  // Whether a note overlaps another of its part in time, not only after rounding to columns.
  void MarkNotesSoundingTogether() {
    std::vector<std::size_t> byTick(notes_.size());
    for (std::size_t i = 0; i < byTick.size(); ++i) byTick[i] = i;
    std::sort(byTick.begin(), byTick.end(), [this](std::size_t a, std::size_t b) {
      const ImportedNote &x = notes_[a], &y = notes_[b];
      return x.Group != y.Group ? x.Group < y.Group : x.StartTick < y.StartTick;
    });
    uint64_t reach = 0;  // the latest end of the part's notes so far
    for (std::size_t k = 0; k < byTick.size(); ++k) {
      ImportedNote& note = notes_[byTick[k]];
      const bool newPart = k == 0 || notes_[byTick[k - 1]].Group != note.Group;
      if (newPart) reach = 0;
      const bool before = !newPart && reach > note.StartTick;
      const bool after =
          k + 1 < byTick.size() && notes_[byTick[k + 1]].Group == note.Group &&
          notes_[byTick[k + 1]].StartTick < std::max(note.EndTick, note.StartTick + 1);
      note.SoundsTogether = before || after;
      reach = std::max(reach, std::max(note.EndTick, note.StartTick + 1));
    }
  }

  // Drums: mostly percussion. Bass: a part of bass programs, or else the lowest part below the
  // bass clef's top. Melody: the highest part that mostly plays one note at a time.
  void TellRoles() {
    constexpr int kFirstBassProgram = 32, kLastBassProgram = 39;
    constexpr int64_t kHighestBassKey = 52;
    constexpr std::size_t kMelodyAloneShare = 60;
    Part* bass = nullptr;
    Part* melody = nullptr;
    for (auto& [group, part] : parts_) {
      if (2 * part.PercussionNotes > part.Notes) {
        part.Kind = Role::Drums;
        continue;
      }
      const bool bassProgram =
          part.FirstInstrument >= kFirstBassProgram && part.FirstInstrument <= kLastBassProgram;
      if (bassProgram &&
          (bass == nullptr || part.MeanKey() < bass->MeanKey() ||
           bass->FirstInstrument < kFirstBassProgram || bass->FirstInstrument > kLastBassProgram))
        bass = &part;
      else if (!bassProgram && part.MeanKey() <= kHighestBassKey &&
               (bass == nullptr ||
                (part.MeanKey() < bass->MeanKey() && (bass->FirstInstrument < kFirstBassProgram ||
                                                      bass->FirstInstrument > kLastBassProgram))))
        bass = &part;
    }
    if (bass != nullptr) bass->Kind = Role::Bass;
    for (auto& [group, part] : parts_)
      if (part.Kind == Role::Other && part.HasKeys() && part.AloneShare() >= kMelodyAloneShare &&
          (melody == nullptr || part.MeanKey() > melody->MeanKey()))
        melody = &part;
    if (melody != nullptr) melody->Kind = Role::Melody;
  }

  // The composer's own layout (a first chunk without notes, then chunk n + 1 on song track n)
  // when it puts every part on a track; otherwise the parts take tracks in file order, and when
  // there are more than 8, drums, bass and melody come first, then the busiest.
  void ChooseTracks() {
    const bool conductor = file_.Format != 0 && !parts_.empty() && !parts_.contains(0) &&
                           std::prev(parts_.end())->first <= kTrackCount;
    if (conductor) {
      for (auto& [group, part] : parts_) part.Track = static_cast<int>(group) - 1;
      return;
    }
    std::vector<std::pair<uint32_t, Part*>> ranked;
    for (auto& [group, part] : parts_) ranked.push_back({group, &part});
    const auto standing = [](const Part& part) {
      return part.Kind == Role::Drums    ? 0
             : part.Kind == Role::Bass   ? 1
             : part.Kind == Role::Melody ? 2
                                         : 3;
    };
    std::stable_sort(ranked.begin(), ranked.end(), [&standing](const auto& a, const auto& b) {
      const int x = standing(*a.second), y = standing(*b.second);
      if (x != y) return x < y;
      return a.second->Notes > b.second->Notes;
    });
    if (ranked.size() > kTrackCount) ranked.resize(kTrackCount);
    std::sort(ranked.begin(), ranked.end());
    int track = 0;
    for (auto& [group, part] : ranked) part->Track = track++;
  }

  bool IsFree(int track, const ImportedNote& note) const {
    const auto& busy = busyBefore_[static_cast<std::size_t>(track)];
    return busy[static_cast<std::size_t>(note.End)] == busy[static_cast<std::size_t>(note.Start)];
  }

  // First the voice on each part's own track; then every note that did not fit goes to a track
  // free for its whole length, its part's own tracks first, for melody, bass, drums, then the
  // rest, the busiest first.
  void PlaceNotes() {
    for (auto& row : busyBefore_) row.fill(0);
    std::vector<const ImportedNote*> left;
    for (const ImportedNote& note : notes_) {
      Part& part = parts_[note.Group];
      if (part.Track >= 0 && IsFree(part.Track, note))
        Put(part.Track, note, part);
      else
        left.push_back(&note);
    }
    const auto standing = [this](const ImportedNote* note) {
      const Part& part = parts_.at(note->Group);
      return part.Kind == Role::Melody  ? 0
             : part.Kind == Role::Bass  ? 1
             : part.Kind == Role::Drums ? 2
                                        : 3;
    };
    std::stable_sort(
        left.begin(), left.end(), [this, &standing](const ImportedNote* a, const ImportedNote* b) {
          const int x = standing(a), y = standing(b);
          if (x != y) return x < y;
          const std::size_t p = parts_.at(a->Group).Notes, q = parts_.at(b->Group).Notes;
          if (p != q) return p > q;
          return a->Group < b->Group;
        });
    for (const ImportedNote* note : left) {
      Part& part = parts_[note->Group];
      int track = -1;
      for (const int own : part.ExtraTracks)
        if (IsFree(own, *note)) {
          track = own;
          break;
        }
      for (int t = 0; track < 0 && t < kTrackCount; ++t)
        if (IsFree(t, *note)) track = t;
      if (track < 0) {
        ++(note->SoundsTogether ? part.LeftTogether : part.LeftSameSixteenth);
        continue;
      }
      if (track != part.Track) part.ExtraTracks.insert(track);
      Put(track, *note, part);
    }
  }

  void Put(int track, const ImportedNote& note, Part& part) {
    const int row = KeyOfRow(note.Key);  // the same mapping both ways: row = 127 - key
    for (int32_t c = note.Start; c < note.End; ++c) {
      out_.NoteGrid[track][c] = static_cast<int16_t>(c == note.Start ? row : row + kHeldOffset);
      out_.InstrumentGrid[track][c] = static_cast<int16_t>(note.Instrument);
    }
    auto& busy = busyBefore_[static_cast<std::size_t>(track)];
    for (std::size_t c = static_cast<std::size_t>(note.Start) + 1; c < busy.size(); ++c)
      busy[c] +=
          static_cast<int16_t>(std::min<int32_t>(static_cast<int32_t>(c), note.End) - note.Start);
    // The track's instrument is that of its first note in time, whichever part it came from.
    if (firstColumn_[track] > note.Start) {
      firstColumn_[track] = note.Start;
      out_.TrackInstrument[track] = static_cast<int16_t>(note.Instrument);
    }
    ++part.Placed;
    anyPlaced_ = true;
  }

  std::string Source(uint32_t group) const {
    return (file_.Format == 0 ? "channel " : "track chunk ") + std::to_string(group + 1);
  }

  // A part by its track name or instrument, and where it lies in the file.
  std::string Label(uint32_t group) const {
    std::string name;
    if (file_.Format != 0 && group < file_.ChunkNames.size()) {
      for (const char c : file_.ChunkNames[group]) name += c >= ' ' && c <= '~' ? c : '?';
      while (!name.empty() && name.back() == ' ') name.pop_back();
      if (!name.empty() && name.find_first_not_of("? ") != std::string::npos)
        return "\"" + name + "\" (" + Source(group) + ")";
    }
    const auto found = parts_.find(group);
    if (found != parts_.end() && found->second.Named) {
      const std::string& entry =
          InstrumentList()[static_cast<std::size_t>(found->second.FirstInstrument)];
      const bool drums = found->second.Kind == Role::Drums;
      return (drums ? std::string("drums") : entry.substr(entry.find(' ') + 1)) + " (" +
             Source(group) + ")";
    }
    return Source(group);
  }

  // Ascending numbers (plus offset) as at most a few ranges: "9–12, 15 and 20 others".
  template <typename Number>
  static std::string Ranges(const std::vector<Number>& numbers, int64_t offset) {
    constexpr std::size_t kRanges = 4;
    std::vector<std::string> ranges;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < numbers.size() && ranges.size() < kRanges;) {
      std::size_t j = i;
      while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
      ranges.push_back(std::to_string(numbers[i] + offset) +
                       (j > i ? "\u2013" + std::to_string(numbers[j] + offset) : std::string()));
      shown += j - i + 1;
      i = j + 1;
    }
    if (shown < numbers.size()) ranges.push_back(Plural(numbers.size() - shown, "other", "others"));
    return ListOf(ranges);
  }

  // A few parts by name; many as ranges of numbers, "track chunks 9–60000".
  std::string Parts(const std::vector<uint32_t>& groups) const {
    constexpr std::size_t kNamedParts = 3;
    if (groups.size() <= kNamedParts) {
      std::vector<std::string> labels;
      for (const uint32_t group : groups) labels.push_back(Label(group));
      return ListOf(labels);
    }
    return (file_.Format == 0 ? "channels " : "track chunks ") + Ranges(groups, 1);
  }

  std::vector<std::string> Warnings() const {
    std::vector<std::string> warnings;
    if (!anyPlaced_)
      warnings.push_back(anyNoteOn_ ? "The song is empty: it can hold none of the file's notes."
                                    : "The song is empty: the file holds no notes.");
    if (file_.CutInTrackChunk > 0) {
      const uint32_t kept = file_.CutInTrackChunk - 1;
      warnings.push_back("The file is cut off in track chunk " +
                         std::to_string(file_.CutInTrackChunk) + " of " +
                         std::to_string(file_.NamedTrackChunks) + ": kept the " +
                         Plural(kept, "whole track chunk", "whole track chunks") + " before it.");
    }
    std::vector<uint32_t> withoutTrack;
    std::size_t placedWithoutTrack = 0;
    for (const auto& [group, part] : parts_) {
      if (part.Track >= 0) continue;
      withoutTrack.push_back(group);
      placedWithoutTrack += part.Placed;
    }
    if (!withoutTrack.empty()) {
      if (placedWithoutTrack == 0)
        warnings.push_back("Left out " + Plural(withoutTrack.size(), "part", "parts") +
                           " of the file (" + Parts(withoutTrack) +
                           "): a song has at most 8 tracks.");
      else
        warnings.push_back("Gave " + Plural(withoutTrack.size(), "part", "parts") +
                           " of the file no track of their own (" + Parts(withoutTrack) +
                           "): a song has at most 8 tracks; " + std::to_string(placedWithoutTrack) +
                           " of their notes went to free places on other tracks.");
    }
    if (notesPastEnd_ > 0)
      warnings.push_back("Left out " + Plural(notesPastEnd_, "note", "notes") +
                         " beginning after column 1000, the song's last column.");
    if (notesCutAtEnd_ > 0)
      warnings.push_back("Cut " + Plural(notesCutAtEnd_, "note", "notes") +
                         " short at column 1000, the song's last column.");
    if (tempoChanges_ > 0)
      warnings.push_back("Ignored " + Plural(tempoChanges_, "tempo change", "tempo changes") +
                         ": the song keeps " + std::to_string(out_.Tempo) + " beats per minute.");
    if (drumNotesLeftOut_ > 0) {
      std::vector<int> keys(drumKeysLeftOut_.begin(), drumKeysLeftOut_.end());
      warnings.push_back("Left out " +
                         Plural(drumNotesLeftOut_, "percussion note", "percussion notes") + " of " +
                         (keys.size() == 1 ? "key " : "keys ") + Ranges(keys, 0) +
                         ", outside the percussion set (keys 35 to 81).");
    }
    std::vector<uint32_t> split, together, sameSixteenth;
    std::set<int> splitTracks;
    std::size_t leftTogether = 0, leftSameSixteenth = 0;
    for (const auto& [group, part] : parts_) {
      if (part.Track >= 0 && !part.ExtraTracks.empty()) {
        split.push_back(group);
        splitTracks.insert(part.Track + 1);
        for (const int t : part.ExtraTracks) splitTracks.insert(t + 1);
      }
      if (part.Track < 0) continue;
      if (part.LeftTogether > 0) together.push_back(group);
      if (part.LeftSameSixteenth > 0) sameSixteenth.push_back(group);
      leftTogether += part.LeftTogether;
      leftSameSixteenth += part.LeftSameSixteenth;
    }
    if (!split.empty())
      warnings.push_back("Split the notes that sound together in " + Parts(split) +
                         " over song tracks " + ListOf(splitTracks) + ".");
    if (leftTogether > 0)
      warnings.push_back("Left out " + Plural(leftTogether, "note", "notes") + " of " +
                         Parts(together) +
                         ": no song track was free for notes that sound together.");
    if (leftSameSixteenth > 0)
      warnings.push_back("Left out " + Plural(leftSameSixteenth, "note", "notes") + " of " +
                         Parts(sameSixteenth) + ": " +
                         (leftSameSixteenth == 1 ? "it begins" : "they begin") +
                         " in the same sixteenth as another note, and no song track was free.");
    return warnings;
  }

  const MidiFileContent& file_;
  Song& out_;
  std::map<uint64_t, std::vector<ProgramChange>> programs_;
  std::vector<Sounding> soundingNotes_ = std::vector<Sounding>(kChannelCount * kKeyCount);
  std::vector<std::size_t> active_;  // slots of soundingNotes_ that sound
  std::vector<ImportedNote> notes_;
  std::map<uint32_t, Part> parts_;  // by group, only those that hold notes
  // Per song track, the number of its busy columns before each column 0..1001.
  std::array<std::array<int16_t, kColumnCount + 1>, kTrackCount> busyBefore_{};
  std::array<int32_t, kTrackCount> firstColumn_ = [] {
    std::array<int32_t, kTrackCount> columns;
    columns.fill(kEndColumn);
    return columns;
  }();

  bool anyPlaced_ = false;
  bool anyNoteOn_ = false;
  std::size_t tempoChanges_ = 0;
  std::size_t notesPastEnd_ = 0;
  std::size_t notesCutAtEnd_ = 0;
  std::size_t drumNotesLeftOut_ = 0;
  std::set<int> drumKeysLeftOut_;
};

}  // namespace

MidiImportResult ImportMidiBytes(std::span<const uint8_t> bytes, Song& song) {
  MidiImportResult result;
  if (bytes.size() > kMaxMidiFileBytes) {
    result.Ok = false;
    result.Message = "it is larger than 64 MB";
    return result;
  }
  MidiFileContent content;
  if (std::string problem = ParseMidiFile(bytes, content); !problem.empty()) {
    result.Ok = false;
    result.Message = std::move(problem);
    return result;
  }
  // Built apart, so that a failure leaves the caller's song as it was.
  auto imported = std::make_unique<Song>(song);
  ClearSong(*imported);
  imported->TrackInstrument.fill(0);
  result.Warnings = SongImport(content, *imported).Run();
  const TrackFlags allTracks{true, true, true, true, true, true, true, true};
  FindSongEnd(*imported, allTracks);
  song = *imported;
  return result;
}

MidiImportResult ImportMidiFile(const std::string& path, Song& song) {
  MidiImportResult result;
  std::vector<uint8_t> bytes;
  if (FileResult read = ReadMidiFileBytes(path, bytes); !read.Ok) {
    result.Ok = false;
    result.Message = std::move(read.Message);
    return result;
  }
  result = ImportMidiBytes(bytes, song);
  if (!result.Ok) result.Message = FileFailure("import", "MIDI file", path, result.Message).Message;
  return result;
}

}  // namespace orvane::composer
