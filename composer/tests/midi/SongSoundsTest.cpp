// The sounds a song calls for, and when the composer tells its output about them: before the
// first message that needs them.
#include "midi/SongSounds.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Composer.h"
#include "midi/PlaybackEngine.h"
#include "support/FakeClock.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer {
namespace {

void PutNote(Song& song, int track, int first, int last, int instrument) {
  for (int c = first; c <= last; ++c) {
    song.NoteGrid[track][c] = static_cast<int16_t>(c == first ? 60 : 1060);
    song.InstrumentGrid[track][c] = static_cast<int16_t>(instrument);
  }
}

SongSounds Programs(std::initializer_list<int> programs, bool percussion = false) {
  SongSounds sounds;
  for (int p : programs) sounds.Programs.set(static_cast<size_t>(p));
  sounds.Percussion = percussion;
  return sounds;
}

TEST(SongSounds, EveryNoteCellAndTrackInstrumentCountsAndNothingElse) {
  struct Case {
    const char* Name;
    std::function<void(Song&)> Change;
    SongSounds Expected;
  };
  const Case cases[] = {
      {"empty song: every track's next note is program 0", [](Song&) {}, Programs({0})},
      {"a note on the last track and column", [](Song& s) { PutNote(s, 7, 1000, 1000, 40); },
       Programs({0, 40})},
      {"a held cell with another instrument than its first",
       [](Song& s) {
         PutNote(s, 1, 10, 12, 5);
         s.InstrumentGrid[1][12] = 6;
       },
       Programs({0, 5, 6})},
      {"an empty cell's stale instrument", [](Song& s) { s.InstrumentGrid[3][20] = 9; },
       Programs({0})},
      {"a percussion note", [](Song& s) { PutNote(s, 2, 0, 1, 130); }, Programs({0}, true)},
      {"the last percussion sound as a track's instrument",
       [](Song& s) { s.TrackInstrument[4] = 174; }, Programs({0}, true)},
      {"every track on a program other than 0",
       [](Song& s) {
         for (int t = 0; t < kTrackCount; ++t) s.TrackInstrument[t] = static_cast<int16_t>(120 + t);
       },
       Programs({120, 121, 122, 123, 124, 125, 126, 127})},
      {"a damaged file's instruments call for nothing",
       [](Song& s) {
         s.TrackInstrument[0] = 175;
         s.TrackInstrument[1] = -1;
         PutNote(s, 5, 30, 30, 300);
       },
       Programs({0})},
  };
  for (const Case& c : cases) {
    auto song = std::make_unique<Song>();
    c.Change(*song);
    EXPECT_EQ(SoundsOf(*song), c.Expected) << c.Name;
  }
}

class SoundsToldTest : public ::testing::Test {
 protected:
  SoundsToldTest() { composer.IsLoading = false; }
  test::FakeClock clock{1000};
  test::RecordingMidiOutput output{&clock};
  Composer composer{&output};
};

TEST_F(SoundsToldTest, PlaybackTellsTheWholeSongIncludingHiddenTracksBeforeItsFirstMessage) {
  PutNote(composer, 0, 0, 2, 19);
  PutNote(composer, 6, 1, 1, 140);
  composer.SetTrackHidden(6, true);
  PlaybackEngine engine(composer, clock);
  engine.Begin();
  engine.PlayColumn();
  ASSERT_EQ(output.SoundsKept.size(), 1u);
  EXPECT_EQ(output.SoundsKept[0].SentBefore, 0u);
  EXPECT_EQ(output.SoundsKept[0].Sounds, Programs({0, 19}, true));
  EXPECT_FALSE(output.Sent.empty());
}

TEST_F(SoundsToldTest, AnInstrumentChoiceTellsTheNewSoundBeforeItsProgramChange) {
  composer.EditTrack = 3;
  PutNote(composer, 1, 5, 5, 33);
  composer.ChooseInstrument(71);
  ASSERT_EQ(output.SoundsKept.size(), 1u);
  EXPECT_EQ(output.SoundsKept[0].SentBefore, 0u);
  EXPECT_EQ(output.SoundsKept[0].Sounds, Programs({0, 33, 71}));
  EXPECT_EQ(output.Sent.size(), 3u);  // bank select twice, program change
}

TEST_F(SoundsToldTest, ANewSongLetsTheOldSoundsGo) {
  PutNote(composer, 2, 0, 3, 88);
  composer.TrackInstrument[5] = 150;
  composer.NewSong();
  ASSERT_FALSE(output.SoundsKept.empty());
  EXPECT_EQ(output.SoundsKept.back().Sounds, Programs({0}));
}

}  // namespace
}  // namespace orvane::composer
