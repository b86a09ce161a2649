// Exports of many songs checked with an independent reader: the chunks add up, every chunk
// spans the song, and the notes heard are the notes of the song.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "files/MidiExport.h"
#include "files/SmfReader.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

// Builds MIDI images from songs, parses them with the test reader and compares the notes heard
// with the notes in the grids. NotesOfTrack derives the expected list from the song, NotesOfChunk
// replays a chunk into the same HeardNote form, and CheckExport ties them together with the
// header, tempo and end-time checks. Ticks and columns are linked by this constant: 48 ticks per
// quarter at 12 per column make four columns per quarter. The last test turns to the reader itself
// and breaks a good file in one place at a time.
constexpr uint32_t kTicksPerColumn = 12;

// Holds where a note starts but not how long it lasts. The defaulted comparison is what lets whole
// vectors of notes be compared.
struct HeardNote {
  uint32_t Column;
  int Channel;
  int Key;
  int Program;  // the program in force on the channel, -1 for percussion
  bool operator==(const HeardNote&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HeardNote& n) {
  return out << "{column " << n.Column << " channel " << n.Channel << " key " << n.Key
             << " program " << n.Program << "}";
}

// Held cells count as well as note starts, since both are >= 0. An empty or fully hidden song
// gives 0 + 1 = 1, so its chunks still span one column.
int EndColumn(const Song& song, const TrackFlags& visible) {
  int end = 0;
  for (int t = 0; t < kTrackCount; ++t)
    if (visible[t])
      for (int c = 0; c < kColumnCount; ++c)
        if (song.NoteGrid[t][c] >= 0) end = std::max(end, c);
  return end + 1;
}

std::vector<HeardNote> NotesOfTrack(const Song& song, int track) {
  std::vector<HeardNote> notes;
  for (int c = 0; c < kColumnCount; ++c) {
    const int cell = song.NoteGrid[track][c];
    // Negative cells are empty and cells above 999 continue an earlier note, so 0 to 999 alone
    // start one.
    if (cell < 0 || cell > 999) continue;
    const int instrument = song.InstrumentGrid[track][c];
    // Instruments from 128 are percussion on channel index 9, where the instrument picks the key
    // and the row is ignored: 131 gives key 131 - 93 = 38. Otherwise the row gives the key: row 67
    // is key 60.
    if (instrument >= 128)
      notes.push_back({static_cast<uint32_t>(c), 9, instrument - 93, -1});
    else
      notes.push_back({static_cast<uint32_t>(c), track, 127 - cell, instrument});
  }
  return notes;
}

// Plays back one track chunk: the notes it starts, checking that each note-off ends the one
// sounding note, that nothing sounds at the end, and that every event lies on a column.
std::vector<HeardNote> NotesOfChunk(const test::SmfTrack& chunk, int track) {
  std::vector<HeardNote> notes;
  int program = -1;
  std::optional<std::pair<int, int>> sounding;  // channel, key
  for (const test::SmfEvent& e : chunk.Events) {
    EXPECT_EQ(e.Tick % kTicksPerColumn, 0u);
    const int kind = e.Status & 0xF0;
    const int channel = e.Status & 0x0F;
    // Tested on the full status, because masking 0xFF would give 0xF0 and end in the failure
    // branch below.
    if (e.Status == 0xFF) {
      EXPECT_EQ(e.MetaType, 0x2F);
      EXPECT_FALSE(sounding) << "a note still sounds at the end of track " << track;
    } else if (kind == 0xC0) {
      EXPECT_EQ(channel, track);
      program = e.Data[0];
    } else if (kind == 0x90) {
      EXPECT_FALSE(sounding) << "two notes at once on track " << track << " at " << e.Tick;
      EXPECT_EQ(e.Data[1], 127);
      EXPECT_TRUE(channel == track || channel == 9);
      sounding = {channel, e.Data[0]};
      // The note takes the program in force at its start; one started before a program change on a
      // melodic channel carries -1 and so fails the comparison.
      notes.push_back({e.Tick / kTicksPerColumn, channel, e.Data[0], channel == 9 ? -1 : program});
    } else if (kind == 0x80) {
      // An empty optional equals no pair, so a note-off while nothing sounds fails here too.
      EXPECT_EQ(sounding, std::make_pair(channel, int{e.Data[0]}))
          << "note-off without its note-on on track " << track << " at " << e.Tick;
      EXPECT_EQ(e.Data[1], 0);
      sounding.reset();
    } else {
      ADD_FAILURE() << "unexpected status " << int{e.Status};
    }
  }
  return notes;
}

// The ASSERT checks return from this function alone, so a caller goes on to its next song. They
// come before the indexing that depends on them.
void CheckExport(const Song& song, const TrackFlags& visible) {
  const std::vector<uint8_t> image = BuildMidiImage(song, visible);
  test::SmfFile file;
  const std::string problem = test::ReadSmf(image, file);
  ASSERT_EQ(problem, "");
  EXPECT_EQ(file.Format, 1);
  EXPECT_EQ(file.Division, 48);
  // One chunk for the tempo, then one for each of the eight tracks, which is why track t is read
  // from Tracks[1 + t].
  ASSERT_EQ(file.Tracks.size(), 9u);

  const auto& first = file.Tracks[0].Events;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].MetaType, 0x51);
  // The tempo is a 24-bit number, high byte first: 07 A1 20 is 500000 microseconds, or 120 beats
  // per minute. The division below drops the remainder, as in 60000000 / 110 = 545454.
  const uint32_t microseconds =
      (uint32_t{first[0].Data[0]} << 16) | (uint32_t{first[0].Data[1]} << 8) | first[0].Data[2];
  EXPECT_EQ(microseconds, 60000000u / static_cast<uint32_t>(song.Tempo));

  // The end is taken over the visible tracks together, and hidden or shorter tracks must still end
  // at this same tick.
  const uint32_t endTick = static_cast<uint32_t>(EndColumn(song, visible)) * kTicksPerColumn;
  for (int t = 0; t < kTrackCount; ++t) {
    const test::SmfTrack& chunk = file.Tracks[1 + t];
    ASSERT_FALSE(chunk.Events.empty());
    EXPECT_EQ(chunk.Events.back().Tick, endTick) << "track " << t;
    if (!visible[t]) {
      EXPECT_EQ(chunk.Events.size(), 1u) << "hidden track " << t;
      continue;
    }
    EXPECT_EQ(NotesOfChunk(chunk, t), NotesOfTrack(song, t)) << "track " << t;
  }
}

TEST(MidiExportStructure, RandomSongsPlayTheirNotes) {
  std::mt19937 random(2024);
  for (int round = 0; round < 40; ++round) {
    const Song song = test::RandomSong(random, round % 4 == 0 ? 0.002 : 0.3);
    TrackFlags visible{};
    // Drawn from the same generator as the songs, so adding or removing a draw changes the later
    // rounds.
    for (bool& v : visible) v = std::bernoulli_distribution(0.75)(random);
    SCOPED_TRACE("round " + std::to_string(round));
    CheckExport(song, visible);
  }
}

TEST(MidiExportStructure, DenseSongIsComplete) {
  Song song;
  // Each cell becomes a one-column note. From one column to the next the row moves by 7 and the
  // instrument by 13, so melodic and percussion notes alternate in runs on a track.
  for (int t = 0; t < kTrackCount; ++t)
    for (int c = 0; c < kColumnCount; ++c)
      test::PutNote(song, {.Track = t,
                           .Row = (c * 7 + t) % kRowCount,
                           .First = c,
                           .Last = c,
                           .Instrument = (c * 13 + t) % kInstrumentCount});

  EXPECT_GT(BuildMidiImage(song, test::kAllVisible).size(), 80000u);
  CheckExport(song, test::kAllVisible);
}

// The reader is the judge of every export here and in the song fuzzer, which uses its
// keep-nothing walk: both must refuse a file broken in any one place, for the same reason.
TEST(MidiExportStructure, TheCheckingReaderRefusesBrokenFiles) {
  Song song;
  test::PutNote(song, {.Track = 0, .Row = 60, .First = 2, .Last = 2, .Instrument = 0});
  const std::vector<uint8_t> valid = BuildMidiImage(song, test::kAllVisible);
  // The cases below mean something only if the unbroken file passes.
  ASSERT_EQ(test::CheckSmf(valid), "");
  // The note-on of track 0, in its chunk (the second).
  const auto noteOn = std::find(valid.begin() + 40, valid.end(), uint8_t{0x90}) - valid.begin();
  // std::find returns the end when nothing matches, which would make noteOn equal to the size and
  // the edits below run out of bounds.
  ASSERT_LT(static_cast<std::size_t>(noteOn), valid.size());

  // Byte 7 is the low byte of the header length, byte 11 that of the chunk count (9 becomes 10),
  // and byte 14 starts the first MTrk tag. The second byte from the end is the last end-of-track
  // type, 2F; as 01 it is an ordinary text event. noteOn + 2 is the velocity.
  const struct {
    const char* Name;
    std::function<void(std::vector<uint8_t>&)> Break;
    const char* Problem;
  } cases[] = {
      {"no header tag", [](auto& b) { b[0] = 'X'; }, "no MThd"},
      {"header length", [](auto& b) { b[7] = 7; }, "header length is not 6"},
      {"truncated header", [](auto& b) { b.resize(12); }, "truncated header"},
      {"more chunks declared", [](auto& b) { b[11] = 10; },
       "header declares 10 chunks, file holds 9"},
      {"last chunk cut short", [](auto& b) { b.pop_back(); }, "chunk runs past the end"},
      {"no end of track", [](auto& b) { b[b.size() - 2] = 0x01; }, "chunk without end of track"},
      {"stray data byte", [&](auto& b) { b[noteOn] = 0x40; }, "running status or stray data byte"},
      {"system common", [&](auto& b) { b[noteOn] = 0xF2; }, "system common message in a file"},
      {"high data byte", [&](auto& b) { b[noteOn + 2] = 0xFF; }, "data byte with the high bit set"},
      {"chunk tag", [&](auto& b) { b[14] = 'X'; }, "no MTrk"},
  };
  for (const auto& c : cases) {
    // Broken from a fresh copy, so one case's damage does not reach the next.
    std::vector<uint8_t> broken = valid;
    c.Break(broken);
    test::SmfFile file;
    const std::string read = test::ReadSmf(broken, file);
    EXPECT_NE(read.find(c.Problem), std::string::npos) << c.Name << ": " << read;
    // The two walks must agree on the full message, not just on the fragment looked for above.
    EXPECT_EQ(test::CheckSmf(broken), read) << c.Name;
  }
}

}  // namespace
}  // namespace orvane::composer
