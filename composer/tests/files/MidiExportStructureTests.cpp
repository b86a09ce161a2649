// Exports of many songs checked with an independent reader: the chunks add up, every chunk
// spans the song, and the notes heard are the notes of the song.
#include <gtest/gtest.h>

#include <tuple>

#include "files/MidiExport.h"
#include "files/SmfReader.h"
#include "files/TestSongs.h"

namespace orvane {
namespace {

constexpr uint32_t kTicksPerColumn = 12;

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
    if (cell < 0 || cell > 999) continue;
    const int instrument = song.InstrumentGrid[track][c];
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
      notes.push_back({e.Tick / kTicksPerColumn, channel, e.Data[0], channel == 9 ? -1 : program});
    } else if (kind == 0x80) {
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

void CheckExport(const Song& song, const TrackFlags& visible) {
  const std::vector<uint8_t> image = BuildMidiImage(song, visible);
  test::SmfFile file;
  const std::string problem = test::ReadSmf(image, file);
  ASSERT_EQ(problem, "");
  EXPECT_EQ(file.Format, 1);
  EXPECT_EQ(file.Division, 48);
  ASSERT_EQ(file.Tracks.size(), 9u);

  const auto& first = file.Tracks[0].Events;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].MetaType, 0x51);
  const uint32_t microseconds =
      (uint32_t{first[0].Data[0]} << 16) | (uint32_t{first[0].Data[1]} << 8) | first[0].Data[2];
  EXPECT_EQ(microseconds, 60000000u / static_cast<uint32_t>(song.Tempo));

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
    for (bool& v : visible) v = std::bernoulli_distribution(0.75)(random);
    SCOPED_TRACE("round " + std::to_string(round));
    CheckExport(song, visible);
  }
}

TEST(MidiExportStructure, DenseSongIsComplete) {
  Song song;
  for (int t = 0; t < kTrackCount; ++t)
    for (int c = 0; c < kColumnCount; ++c)
      test::PutNote(song, t, c, 1, (c * 7 + t) % kRowCount, (c * 13 + t) % kInstrumentCount);

  EXPECT_GT(BuildMidiImage(song, test::kAllVisible).size(), 80000u);
  CheckExport(song, test::kAllVisible);
}

}  // namespace
}  // namespace orvane
