// The composer's own export imports back to the song it was made from.
#include <gtest/gtest.h>

#include "files/MidiExport.h"
#include "files/MidiImport.h"
#include "files/TestSongs.h"
#include "midi/ShortMessages.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

// What the import of the export gives: the visible tracks' notes, with percussion notes on the
// row of their key (the export keeps no row for them), every track's instrument that of its
// first note, and the tempo.
Song ExpectedImport(const Song& song, const TrackFlags& visible) {
  Song expected;
  expected.Tempo = song.Tempo;
  for (int t = 0; t < kTrackCount; ++t) {
    if (!visible[t]) continue;
    bool first = true;
    int noteRow = 0, noteInstrument = 0;
    for (int c = 0; c < kColumnCount; ++c) {
      const int16_t cell = song.NoteGrid[t][c];
      if (!HoldsNote(cell)) continue;
      if (IsFirstCell(cell)) {
        noteInstrument = song.InstrumentGrid[t][c];
        noteRow = noteInstrument >= kFirstPercussionIndex
                      ? KeyOfRow(noteInstrument - kPercussionKeyOffset)
                      : RowOfCell(cell);
        if (first) expected.TrackInstrument[t] = static_cast<int16_t>(noteInstrument);
        first = false;
      }
      expected.NoteGrid[t][c] =
          static_cast<int16_t>(IsFirstCell(cell) ? noteRow : noteRow + kHeldOffset);
      expected.InstrumentGrid[t][c] = static_cast<int16_t>(noteInstrument);
    }
  }
  FindSongEnd(expected, test::kAllVisible);
  return expected;
}

TEST(MidiImportRoundTrip, RandomSongsComeBackFromTheirExport) {
  std::mt19937 random(20240611);
  for (int i = 0; i < 300; ++i) {
    const double density = (i % 3 == 0) ? 0.05 : (i % 3 == 1) ? 0.3 : 0.9;
    const Song song = test::RandomSong(random, density);
    TrackFlags visible = test::kAllVisible;
    // Every fifth song hides a few tracks, whose chunks are then empty.
    if (i % 5 == 4)
      for (int t = 0; t < kTrackCount; ++t) visible[t] = (random() & 3) != 0;

    Song imported;
    const MidiImportResult result = ImportMidiBytes(BuildMidiImage(song, visible), imported);

    ASSERT_TRUE(result.Ok) << "song " << i << ": " << result.Message;
    const Song expected = ExpectedImport(song, visible);
    // Only a song without a note says so.
    const std::vector<std::string> empty = {"The song is empty: the file holds no notes."};
    bool hasNotes = false;
    for (const TrackRow& track : expected.NoteGrid)
      for (const int16_t cell : track) hasNotes = hasNotes || HoldsNote(cell);
    EXPECT_EQ(result.Warnings, hasNotes ? std::vector<std::string>() : empty) << "song " << i;
    EXPECT_EQ(imported.Tempo, expected.Tempo) << "song " << i;
    EXPECT_EQ(imported.TrackInstrument, expected.TrackInstrument) << "song " << i;
    for (int t = 0; t < kTrackCount; ++t) {
      ASSERT_EQ(imported.NoteGrid[t], expected.NoteGrid[t]) << "song " << i << " track " << t;
      ASSERT_EQ(imported.InstrumentGrid[t], expected.InstrumentGrid[t])
          << "song " << i << " track " << t;
    }
    EXPECT_EQ(imported.SongEnd, expected.SongEnd) << "song " << i;
  }
}

// A note held to the song's last column ends at column 1001 in the export and keeps its length;
// every tempo survives the microseconds the export rounds down to.
TEST(MidiImportRoundTrip, LastColumnAndEveryTempo) {
  Song song;
  test::PutNote(song, {.Track = 3, .Row = 40, .First = 990, .Last = 1000, .Instrument = 17});
  for (int tempo = 20; tempo <= 300; ++tempo) {
    song.Tempo = static_cast<int16_t>(tempo);
    Song imported;
    const MidiImportResult result =
        ImportMidiBytes(BuildMidiImage(song, test::kAllVisible), imported);
    ASSERT_TRUE(result.Ok) << result.Message;
    EXPECT_TRUE(result.Warnings.empty());
    EXPECT_EQ(imported.Tempo, tempo);
    EXPECT_EQ(imported.NoteGrid, song.NoteGrid) << "tempo " << tempo;
  }
}

}  // namespace
}  // namespace orvane::composer
