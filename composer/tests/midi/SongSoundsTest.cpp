// The sounds a song calls for, and when the composer tells its output about them: before the
// first message that needs them.
#include "midi/SongSounds.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Composer.h"
#include "midi/PlaybackEngine.h"
#include "support/FakeClock.h"
#include "support/PutNote.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer {
namespace {

using test::PutNote;

// Builds an expected value: numbers below 128 each set a bit, while percussion is a single flag,
// however many percussion sounds the song uses.
SongSounds Programs(std::initializer_list<int> programs, bool percussion = false) {
  SongSounds sounds;
  for (int p : programs) sounds.Programs.set(static_cast<size_t>(p));
  sounds.Percussion = percussion;
  return sounds;
}

// Instruments 0 to 127 call for that program, 128 to 174 raise the percussion flag, and other
// numbers add nothing. Program 0 is in most expectations because the tracks a case leaves alone
// still have instrument 0.
TEST(SongSounds, EveryNoteCellAndTrackInstrumentCountsAndNothingElse) {
  struct Case {
    const char* Name;
    std::function<void(Song&)> Change;
    SongSounds Expected;
  };
  const Case cases[] = {
      {"empty song: every track's next note is program 0", [](Song&) {}, Programs({0})},
      {"a note on the last track and column",
       [](Song& s) {
         PutNote(s, {.Track = 7, .Row = 60, .First = 1000, .Last = 1000, .Instrument = 40});
       },
       Programs({0, 40})},
      {"a held cell with another instrument than its first",
       [](Song& s) {
         PutNote(s, {.Track = 1, .Row = 60, .First = 10, .Last = 12, .Instrument = 5});
         // PutNote gave columns 10 to 12 instrument 5; changing only the last held cell must add 6
         // and keep 5, so looking at first cells alone would not be enough.
         s.InstrumentGrid[1][12] = 6;
       },
       Programs({0, 5, 6})},
      {"an empty cell's stale instrument", [](Song& s) { s.InstrumentGrid[3][20] = 9; },
       Programs({0})},
      {"a percussion note",
       [](Song& s) {
         PutNote(s, {.Track = 2, .Row = 60, .First = 0, .Last = 1, .Instrument = 130});
       },
       Programs({0}, true)},
      {"the last percussion sound as a track's instrument",
       [](Song& s) { s.TrackInstrument[4] = 174; }, Programs({0}, true)},
      {"every track on a program other than 0",
       [](Song& s) {
         // Programs 120 to 127, one for each track. With no track left on 0, program 0 must drop
         // out, which shows that it is not simply added to every song.
         for (int t = 0; t < kTrackCount; ++t) s.TrackInstrument[t] = static_cast<int16_t>(120 + t);
       },
       Programs({120, 121, 122, 123, 124, 125, 126, 127})},
      {"a damaged file's instruments call for nothing",
       [](Song& s) {
         // 175 is one past the last percussion sound and -1 lies below the first program. Neither
         // may set a bit or the percussion flag; the remaining tracks still give program 0.
         s.TrackInstrument[0] = 175;
         s.TrackInstrument[1] = -1;
         PutNote(s, {.Track = 5, .Row = 60, .First = 30, .Last = 30, .Instrument = 300});
       },
       Programs({0})},
  };
  for (const Case& c : cases) {
    // A new song for each case, so that no change carries over into the next one.
    auto song = std::make_unique<Song>();
    c.Change(*song);
    EXPECT_EQ(SoundsOf(*song), c.Expected) << c.Name;
  }
}

class SoundsToldTest : public ::testing::Test {
 protected:
  SoundsToldTest() { composer.IsLoading = false; }
  // The order of these members matters: the output is given the clock's address and the composer
  // the output's, so each is declared after what it points to and destroyed before it.
  test::FakeClock clock{1000};
  test::RecordingMidiOutput output{&clock};
  Composer composer{&output};
};

// Track 6 is hidden, yet its instrument 140 must raise the percussion flag. SentBefore is 0 when
// no message had gone out before the sounds were told, and the last check makes sure that messages
// did follow, without which that 0 would prove nothing.
TEST_F(SoundsToldTest, PlaybackTellsTheWholeSongIncludingHiddenTracksBeforeItsFirstMessage) {
  PutNote(composer, {.Track = 0, .Row = 60, .First = 0, .Last = 2, .Instrument = 19});
  PutNote(composer, {.Track = 6, .Row = 60, .First = 1, .Last = 1, .Instrument = 140});
  composer.SetTrackHidden(6, true);
  PlaybackEngine engine(composer, clock);
  engine.Begin();
  engine.PlayColumn();
  ASSERT_EQ(output.SoundsKept.size(), 1u);
  EXPECT_EQ(output.SoundsKept[0].SentBefore, 0u);
  EXPECT_EQ(output.SoundsKept[0].Sounds, Programs({0, 19}, true));
  EXPECT_FALSE(output.Sent.empty());
}

// The expected set comes from three places: 71 is the new instrument of edit track 3, 33 belongs
// to the note on track 1, and 0 to the tracks left alone.
TEST_F(SoundsToldTest, AnInstrumentChoiceTellsTheNewSoundBeforeItsProgramChange) {
  composer.EditTrack = 3;
  PutNote(composer, {.Track = 1, .Row = 60, .First = 5, .Last = 5, .Instrument = 33});
  composer.ChooseInstrument(71);
  ASSERT_EQ(output.SoundsKept.size(), 1u);
  EXPECT_EQ(output.SoundsKept[0].SentBefore, 0u);
  EXPECT_EQ(output.SoundsKept[0].Sounds, Programs({0, 33, 71}));
  EXPECT_EQ(output.Sent.size(), 3u);  // bank select twice, program change
}

// The note's program 88 and the track's percussion instrument 150 must both be gone. Only the last
// set told is compared, so NewSong may tell the output more than once.
TEST_F(SoundsToldTest, ANewSongLetsTheOldSoundsGo) {
  PutNote(composer, {.Track = 2, .Row = 60, .First = 0, .Last = 3, .Instrument = 88});
  composer.TrackInstrument[5] = 150;
  composer.NewSong();
  ASSERT_FALSE(output.SoundsKept.empty());
  EXPECT_EQ(output.SoundsKept.back().Sounds, Programs({0}));
}

}  // namespace
}  // namespace orvane::composer
