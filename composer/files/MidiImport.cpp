#include "files/MidiImport.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "files/MidiFileInput.h"
#include "files/MidiFileParser.h"
#include "midi/ShortMessages.h"
#include "model/FileResult.h"

namespace orvane::composer {

namespace {

using Kind = MidiFileEvent::Kind;

constexpr int kDefaultTempo = 120;
constexpr int kMinTempo = 20;
constexpr int kMaxTempo = 300;
constexpr uint64_t kMicrosecondsPerMinute = 60000000;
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
};

std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "1", "1 and 2", "1, 2 and 3".
template <typename Numbers>
std::string NumberList(const Numbers& numbers) {
  std::string text;
  std::size_t i = 0;
  for (const auto number : numbers) {
    if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
    text += std::to_string(number);
    ++i;
  }
  return text;
}

class SongImport {
 public:
  SongImport(const MidiFileContent& file, Song& song) : file_(file), out_(song) {}

  std::vector<std::string> Run() {
    out_.Tempo = static_cast<int16_t>(ReadTempo());
    CollectPrograms();
    CollectNotes();
    PlaceNotes();
    return Warnings();
  }

 private:
  // Format 0 and 1 play their chunks together; format 2 chunks are separate sequences.
  bool ChunksTogether() const { return file_.Format != 2; }

  int ReadTempo() {
    const MidiFileEvent* first = nullptr;
    for (const MidiFileEvent& event : file_.Events)
      if (event.What == Kind::Tempo &&
          (first == nullptr || (ChunksTogether() && event.Tick < first->Tick)))
        first = &event;
    if (first == nullptr) return kDefaultTempo;
    for (const MidiFileEvent& event : file_.Events)
      if (event.What == Kind::Tempo && event.Value != first->Value) tempoChanged_ = true;
    if (first->Value == 0) return kMaxTempo;
    const uint64_t bpm = (2 * kMicrosecondsPerMinute + first->Value) / (2 * uint64_t{first->Value});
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

  // The program of the last change on the event's channel before it, 0 without one.
  int ProgramAt(const MidiFileEvent& event, uint32_t order) const {
    const auto found = programs_.find(ProgramScope(event));
    if (found == programs_.end()) return 0;
    const std::vector<ProgramChange>& changes = found->second;
    const auto after = std::upper_bound(
        changes.begin(), changes.end(), std::pair{event.Tick, order},
        [](const std::pair<uint64_t, uint32_t>& at, const ProgramChange& change) {
          return at.first < change.Tick || (at.first == change.Tick && at.second < change.Order);
        });
    return after == changes.begin() ? 0 : std::prev(after)->Program;
  }

  int32_t Column(uint64_t tick) const {
    // round(4 tick / division), halves up. Ticks stay below 2^56 in a file of at most 64 MB.
    const uint64_t division = static_cast<uint64_t>(file_.TicksPerQuarter);
    const uint64_t column = (8 * tick + division) / (2 * division);
    return static_cast<int32_t>(std::min<uint64_t>(column, std::numeric_limits<int32_t>::max()));
  }

  // A note sounding in the chunk being read.
  struct Sounding {
    bool On = false;
    uint64_t Tick = 0;
    uint32_t Order = 0;
    int Instrument = 0;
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
      if (soundingNotes_[slot].On) EndNote(slot, event);
      if (event.What == Kind::NoteOn) StartNote(slot, event, i);
    }
    EndChunk(chunk);
  }

  void StartNote(std::size_t slot, const MidiFileEvent& event, uint32_t order) {
    int instrument = 0;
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
    }
    Sounding& note = soundingNotes_[slot];
    note = {true, event.Tick, order, instrument, active_.size()};
    active_.push_back(slot);
  }

  void EndNote(std::size_t slot, const MidiFileEvent& end) {
    EndNoteAt(slot, end.Chunk, end.Channel, end.Tick);
  }

  void EndNoteAt(std::size_t slot, uint32_t chunk, int channel, uint64_t tick) {
    Sounding& note = soundingNotes_[slot];
    note.On = false;
    const std::size_t last = active_.back();
    active_[note.ActiveIndex] = last;
    soundingNotes_[last].ActiveIndex = note.ActiveIndex;
    active_.pop_back();

    ImportedNote imported;
    imported.Start = Column(note.Tick);
    imported.End = std::max(Column(tick), imported.Start + 1);
    imported.Group = file_.Format == 0 ? static_cast<uint32_t>(channel) : chunk;
    imported.Order = note.Order;
    imported.Key = static_cast<int>(slot % kKeyCount);
    imported.Instrument = note.Instrument;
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

  // The song track of each group's first voice; groups beyond 8 tracks are left out.
  void ChooseTracks() {
    std::set<uint32_t> groups;
    for (const ImportedNote& note : notes_) groups.insert(note.Group);
    const bool conductor = file_.Format != 0 && !groups.empty() && !groups.contains(0);
    int next = 0;
    for (const uint32_t group : groups) {
      const int64_t track = conductor ? int64_t{group} - 1 : next++;
      if (track < kTrackCount) {
        groupTrack_[group] = static_cast<int>(track);
        taken_[static_cast<std::size_t>(track)] = true;
      } else {
        groupsLeftOut_.push_back(group + 1);
      }
    }
  }

  void PlaceNotes() {
    ChooseTracks();
    std::sort(notes_.begin(), notes_.end(), [](const ImportedNote& a, const ImportedNote& b) {
      if (a.Group != b.Group) return a.Group < b.Group;
      if (a.Start != b.Start) return a.Start < b.Start;
      if (a.Key != b.Key) return a.Key > b.Key;
      return a.Order < b.Order;
    });
    struct Voice {
      int Track;
      int32_t FreeFrom;
    };
    std::vector<Voice> voices;
    uint32_t group = std::numeric_limits<uint32_t>::max();
    for (const ImportedNote& note : notes_) {
      const auto track = groupTrack_.find(note.Group);
      if (track == groupTrack_.end()) continue;
      if (note.Group != group) {
        group = note.Group;
        voices.assign(1, Voice{track->second, 0});
      }
      auto voice = std::find_if(voices.begin(), voices.end(),
                                [&note](const Voice& v) { return v.FreeFrom <= note.Start; });
      if (voice == voices.end()) {
        const auto free = std::find(taken_.begin(), taken_.end(), false);
        if (free == taken_.end()) {
          ++voiceNotesLeftOut_[group];
          continue;
        }
        *free = true;
        voices.push_back({static_cast<int>(free - taken_.begin()), 0});
        voice = std::prev(voices.end());
        splitTracks_[group].push_back(track->second + 1);
        splitTracks_[group].push_back(voice->Track + 1);
      }
      Put(voice->Track, note);
      voice->FreeFrom = note.End;
    }
  }

  void Put(int track, const ImportedNote& note) {
    const int row = KeyOfRow(note.Key);  // the same mapping both ways: row = 127 - key
    for (int32_t c = note.Start; c < note.End; ++c) {
      out_.NoteGrid[track][c] = static_cast<int16_t>(c == note.Start ? row : row + kHeldOffset);
      out_.InstrumentGrid[track][c] = static_cast<int16_t>(note.Instrument);
    }
    if (!trackUsed_[track]) out_.TrackInstrument[track] = static_cast<int16_t>(note.Instrument);
    trackUsed_[track] = true;
  }

  std::string Source(uint32_t group) const {
    return (file_.Format == 0 ? "channel " : "track chunk ") + std::to_string(group + 1);
  }

  std::vector<std::string> Warnings() const {
    std::vector<std::string> warnings;
    const char* sources = file_.Format == 0 ? "channels" : "track chunks";
    if (!groupsLeftOut_.empty())
      warnings.push_back("Left out " + Plural(groupsLeftOut_.size(), "track", "tracks") +
                         " of the file (" + sources + " " + NumberList(groupsLeftOut_) +
                         "): a song has at most 8 tracks.");
    if (notesPastEnd_ > 0)
      warnings.push_back("Left out " + Plural(notesPastEnd_, "note", "notes") +
                         " beginning after column 1000, the song's last column.");
    if (notesCutAtEnd_ > 0)
      warnings.push_back("Cut " + Plural(notesCutAtEnd_, "note", "notes") +
                         " short at column 1000, the song's last column.");
    if (tempoChanged_)
      warnings.push_back("Ignored the tempo changes after the first: the song keeps " +
                         std::to_string(out_.Tempo) + " beats per minute.");
    if (drumNotesLeftOut_ > 0)
      warnings.push_back(
          "Left out " + Plural(drumNotesLeftOut_, "percussion note", "percussion notes") + " of " +
          (drumKeysLeftOut_.size() == 1 ? "key " : "keys ") + NumberList(drumKeysLeftOut_) +
          ", outside the percussion set (keys 35 to 81).");
    for (const auto& [group, tracks] : splitTracks_) {
      const std::set<int> numbers(tracks.begin(), tracks.end());
      warnings.push_back("Split the notes that sound together in " + Source(group) +
                         " over song tracks " + NumberList(numbers) + ".");
    }
    for (const auto& [group, count] : voiceNotesLeftOut_)
      warnings.push_back("Left out " + Plural(count, "note", "notes") + " of " + Source(group) +
                         ": no song track was free for notes that sound together.");
    return warnings;
  }

  const MidiFileContent& file_;
  Song& out_;
  std::map<uint64_t, std::vector<ProgramChange>> programs_;
  std::vector<Sounding> soundingNotes_ = std::vector<Sounding>(kChannelCount * kKeyCount);
  std::vector<std::size_t> active_;  // slots of soundingNotes_ that sound
  std::vector<ImportedNote> notes_;
  std::map<uint32_t, int> groupTrack_;
  std::array<bool, kTrackCount> taken_{};
  std::array<bool, kTrackCount> trackUsed_{};

  bool tempoChanged_ = false;
  std::size_t notesPastEnd_ = 0;
  std::size_t notesCutAtEnd_ = 0;
  std::size_t drumNotesLeftOut_ = 0;
  std::set<int> drumKeysLeftOut_;
  std::vector<uint32_t> groupsLeftOut_;               // numbered from 1
  std::map<uint32_t, std::vector<int>> splitTracks_;  // song tracks numbered from 1
  std::map<uint32_t, std::size_t> voiceNotesLeftOut_;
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
