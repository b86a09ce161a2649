// Timed playback against a fake clock: which messages go out, in which order and at which tick.
#include "midi/PlaybackEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "core/Composer.h"
#include "midi/MessageText.h"
#include "midi/PlaybackObserver.h"
#include "support/FakeClock.h"
#include "support/PutNote.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer {
namespace {

using test::FakeClock;
using test::PutNote;
using test::RecordingMidiOutput;
using test::TimedMessageTexts;
using Texts = std::vector<std::string>;

// Starting away from zero makes an absolute tick stand out from one measured relative to the
// start.
constexpr uint32_t kStartTick = 5000;

// The engine calls this observer from inside Run, so AfterColumn lets a test change the song,
// tempo or requests at an exact column without a second thread. The column is recorded before the
// hook runs.
struct RecordingObserver : PlaybackObserver {
  void ColumnPlayed(int column) override {
    Columns.push_back(column);
    // Most tests set no hook, and calling an empty std::function would throw.
    if (AfterColumn) AfterColumn(column);
  }
  void EndReached() override { ++EndCount; }
  std::vector<int> Columns;
  int EndCount = 0;
  std::function<void(int)> AfterColumn;
};

// Members are built in declaration order, and later ones use earlier ones: output takes the
// clock's address, the engine refers to composer and clock, and origin reads the start tick. Keep
// that order when adding members.
class PlaybackTest : public ::testing::Test {
 protected:
  explicit PlaybackTest(uint32_t startTick = kStartTick) : clock(startTick), output(&clock) {}

  // Run returns when playback is over, including the final wait, so the checks after Play see the
  // complete log and the end tick.
  void Play() { engine.Run(requests, &observer); }
  Texts Sent() const { return TimedMessageTexts(output, origin); }
  // Unsigned subtraction keeps the difference right even when the tick count has passed zero since
  // the start.
  uint32_t Elapsed() const { return clock.Now - origin; }

  FakeClock clock;
  RecordingMidiOutput output;
  Composer composer{&output};
  PlaybackEngine engine{composer, clock};
  PlaybackRequests requests;
  RecordingObserver observer;
  uint32_t origin = clock.Now;
};

// Row 67 comes out as key 60, since the key is 127 minus the row. Eight column waits and the final
// one make 9 x 125 = 1125 ms, and the play position ends one past the last column.
TEST_F(PlaybackTest, NoteSoundsAtItsColumnAndEndsOneIntervalAfterTheLastColumn) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 5, .Last = 7});
  Play();
  // Column c sounds (c + 1) intervals of 125 ms after the start; SongEnd 7 is the last column.
  const Texts expected{"750 control 0 0 0", "750 control 0 32 0", "750 program 0 0",
                       "750 on 0 60 127", "1125 off 0 60"};
  EXPECT_EQ(Sent(), expected);
  EXPECT_EQ(composer.SongEnd, 7);
  EXPECT_EQ(observer.Columns, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(observer.EndCount, 1);
  EXPECT_EQ(Elapsed(), 1125u);
  EXPECT_EQ(composer.CurrentChannel, 7) << "the highest visible track";
  EXPECT_EQ(engine.PlayPosition(), 8);
}

// Columns 3 to 5 are held cells of a note whose first cell was never played, so they cause neither
// a note-on nor a later note-off. Column 6 is the fourth column played and sounds at 4 x 125 = 500
// ms.
TEST_F(PlaybackTest, StartingInsideANoteLeavesItSilentAndEndsNothing) {
  PutNote(composer, {.Track = 1, .Row = 67, .First = 2, .Last = 5});
  // Starts straight after the held cells
  PutNote(composer, {.Track = 1, .Row = 60, .First = 6, .Last = 6, .Instrument = 3});
  composer.StartColumn = 3;
  Play();
  const Texts expected{"500 control 1 0 0", "500 control 1 32 0", "500 program 1 3",
                       "500 on 1 67 127", "625 off 1 67"};
  EXPECT_EQ(Sent(), expected);
  EXPECT_EQ(observer.Columns, (std::vector<int>{3, 4, 5, 6}));
}

TEST_F(PlaybackTest, StartingInsideTheLastNoteSendsNothingAtAll) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 9});
  composer.StartColumn = 4;
  Play();
  EXPECT_TRUE(output.Sent.empty()) << ::testing::PrintToString(Sent());
  // Columns 4 to 9 take six waits, and the final wait makes seven, even though nothing sounds.
  EXPECT_EQ(Elapsed(), 7u * 125u);
}

TEST_F(PlaybackTest, HiddenTracksStaySilentAndDoNotExtendTheSong) {
  PutNote(composer, {.Track = 1, .Row = 67, .First = 0, .Last = 1});
  // If the hidden track counted, the song would run to column 900 instead of ending at column 1.
  PutNote(composer, {.Track = 2, .Row = 60, .First = 0, .Last = 900});
  PutNote(composer, {.Track = 7, .Row = 50, .First = 1, .Last = 1});
  composer.TrackVisible[2] = false;
  composer.TrackVisible[7] = false;
  Play();
  const Texts expected{"125 control 1 0 0", "125 control 1 32 0", "125 program 1 0",
                       "125 on 1 60 127", "375 off 1 60"};
  EXPECT_EQ(Sent(), expected);
  EXPECT_EQ(composer.SongEnd, 1);
  EXPECT_EQ(observer.Columns, (std::vector<int>{0, 1}));
  EXPECT_EQ(composer.CurrentChannel, 6) << "the highest visible track";
}

// Two one-column notes side by side are not one held note. At 250 the off must precede the on:
// both carry key 60, so the reverse order would silence the new note at once. The unchanged
// instrument is not selected again.
TEST_F(PlaybackTest, AdjacentNotesOfOneRowAreStruckTwice) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 0});
  PutNote(composer, {.Track = 0, .Row = 67, .First = 1, .Last = 1});
  composer.NoteVelocity = 100;
  Play();
  const Texts expected{"125 control 0 0 0", "125 control 0 32 0", "125 program 0 0",
                       "125 on 0 60 100",   "250 off 0 60",       "250 on 0 60 100",
                       "375 off 0 60"};
  EXPECT_EQ(Sent(), expected);
}

TEST_F(PlaybackTest, InstrumentIsSelectedOnlyWhenANoteStartsWithAnotherOne) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 0, .Instrument = 5});
  PutNote(composer, {.Track = 0, .Row = 67, .First = 1, .Last = 2, .Instrument = 5});
  composer.InstrumentGrid[0][2] = 9;  // a held cell given another instrument does not switch
  PutNote(composer, {.Track = 0, .Row = 66, .First = 3, .Last = 3, .Instrument = 6});
  // Each track keeps its own last instrument
  PutNote(composer, {.Track = 1, .Row = 67, .First = 1, .Last = 1, .Instrument = 5});
  Play();
  // When the instrument does change, at 500, its selection goes out before the old note's off, and
  // the new note-on comes last. Track 1 selects instrument 5 for itself at 250 although track 0
  // already plays it.
  const Texts expected{"125 control 0 0 0",  "125 control 0 32 0", "125 program 0 5",
                       "125 on 0 60 127",    "250 off 0 60",       "250 on 0 60 127",
                       "250 control 1 0 0",  "250 control 1 32 0", "250 program 1 5",
                       "250 on 1 60 127",    "375 off 1 60",       "500 control 0 0 0",
                       "500 control 0 32 0", "500 program 0 6",    "500 off 0 60",
                       "500 on 0 61 127",    "625 off 0 61"};
  EXPECT_EQ(Sent(), expected);
}

// A note-off has to use the channel and key its note-on was sent with, not those the track has
// now. At 375 the percussion mark is already cleared, yet the old note still ends as key 37 on
// channel 9, counted from zero.
TEST_F(PlaybackTest, NoteOffFollowsTheNoteOnWhenATrackSwitchesBetweenProgramAndPercussion) {
  PutNote(composer, {.Track = 3, .Row = 67, .First = 0, .Last = 0, .Instrument = 0});
  // Side Stick: key 37 on channel 10 whatever the row
  PutNote(composer, {.Track = 3, .Row = 10, .First = 1, .Last = 1, .Instrument = 130});
  PutNote(composer, {.Track = 3, .Row = 67, .First = 2, .Last = 2, .Instrument = 1});
  Play();
  const Texts expected{
      "125 control 3 0 0", "125 control 3 32 0", "125 program 3 0", "125 on 3 60 127",
      // The percussion mark is set first; the melodic note still ends on its own channel and key.
      "250 off 3 60", "250 on 9 37 127", "375 control 3 0 0", "375 control 3 32 0",
      "375 program 3 1", "375 off 9 37", "375 on 3 60 127", "500 off 3 60"};
  EXPECT_EQ(Sent(), expected);
  EXPECT_FALSE(composer.DrumChannel[3]);
}

// The final note-offs follow the same rule as those between columns: instrument 140 sounded as key
// 47 on channel 9, and its last column 2 puts the off at 4 x 125 = 500 ms.
TEST_F(PlaybackTest, PercussionNoteLeftSoundingEndsOnChannel10) {
  PutNote(composer, {.Track = 3, .Row = 67, .First = 0, .Last = 0, .Instrument = 0});
  PutNote(composer, {.Track = 3, .Row = 10, .First = 1, .Last = 2, .Instrument = 140});
  Play();
  ASSERT_FALSE(output.Sent.empty());
  EXPECT_EQ(Sent().back(), "500 off 9 47");
  EXPECT_TRUE(composer.DrumChannel[3]) << "the channel keeps the last note's instrument";
}

// The start column is played before the end of the song is tested, so a start past SongEnd still
// reports one column and the end.
TEST_F(PlaybackTest, StartBeyondTheSongPlaysOneSilentColumn) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 2});
  composer.StartColumn = 10;
  Play();
  EXPECT_TRUE(output.Sent.empty());
  EXPECT_EQ(observer.Columns, (std::vector<int>{10}));
  EXPECT_EQ(observer.EndCount, 1);
  EXPECT_EQ(Elapsed(), 250u) << "one column wait and the final wait";
}

TEST_F(PlaybackTest, EmptySongPlaysColumnZeroOnly) {
  Play();
  EXPECT_TRUE(output.Sent.empty());
  EXPECT_EQ(observer.Columns, (std::vector<int>{0}));
  EXPECT_EQ(composer.SongEnd, 0);
}

// Stop does not cut the wait short. Column 3 still sounds at 4 x 125 = 500 ms, then a fifth, final
// wait lets it last one interval before both tracks are silenced at 625. EndReached is not called,
// because the song did not run to its end.
TEST_F(PlaybackTest, StopDuringAWaitPlaysOneMoreColumnThenEndsTheNotes) {
  for (int c = 0; c < 20; ++c) PutNote(composer, {.Track = 0, .Row = 67, .First = c, .Last = c});
  PutNote(composer, {.Track = 2, .Row = 60, .First = 0, .Last = 19});
  // The 4th wait is the one before column 3.
  clock.OnWait = [this](int waitNumber) {
    if (waitNumber == 4) requests.Stop = true;
  };
  Play();
  EXPECT_EQ(observer.Columns, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(observer.EndCount, 0);
  EXPECT_EQ(clock.WaitCount, 5);
  const Texts expected{"500 off 0 60", "500 on 0 60 127", "625 off 0 60", "625 off 2 67"};
  const Texts sent = Sent();
  // Without this guard, end() - 4 would step outside a shorter vector.
  ASSERT_GE(sent.size(), expected.size());
  EXPECT_EQ(Texts(sent.end() - 4, sent.end()), expected);
  EXPECT_EQ(composer.CurrentChannel, 7);
}

// Stop is looked at before a column's wait begins, so a request already present skips the columns
// altogether, but the final wait still runs.
TEST_F(PlaybackTest, StopRequestedBeforeTheFirstWaitPlaysNothing) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 3});
  requests.Stop = true;
  Play();
  EXPECT_TRUE(observer.Columns.empty());
  EXPECT_TRUE(output.Sent.empty());
  EXPECT_EQ(Elapsed(), 125u) << "only the final wait";
}

TEST_F(PlaybackTest, TempoChangeTakesEffectAtTheNextWait) {
  for (int c = 0; c < 4; ++c) PutNote(composer, {.Track = 0, .Row = 67, .First = c, .Last = c});
  observer.AfterColumn = [this](int column) {
    // The hook runs at 250, between two waits, so no wake is needed: the next wait already uses
    // 250 ms and column 2 sounds at 500.
    if (column == 1) composer.SetTempo(60);  // 250 ms columns
  };
  Play();
  std::vector<uint32_t> noteOnTimes;
  for (const auto& sent : output.Sent)
    if ((sent.Message & 0xF0u) == 0x90u) noteOnTimes.push_back(sent.Time - origin);
  EXPECT_EQ(noteOnTimes, (std::vector<uint32_t>{125, 250, 500, 750}));
  EXPECT_EQ(Sent().back(), "1000 off 0 60");
}

// The tempo is set on the composer, which does not wake the engine. When the 125 ms wait runs out,
// the deadline is worked out again from the same starting point, now 500 ms, and the wait
// continues.
TEST_F(PlaybackTest, TempoChangeDuringAWaitIsReadAtTheNextCheck) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 0});
  clock.OnWait = [this](int waitNumber) {
    if (waitNumber == 1) composer.SetTempo(30);  // 500 ms: the wait goes on to the new deadline
  };
  Play();
  EXPECT_EQ(Sent(), (Texts{"500 control 0 0 0", "500 control 0 32 0", "500 program 0 0",
                           "500 on 0 60 127", "1000 off 0 60"}));
}

TEST_F(PlaybackTest, ReadsTheGridAfreshAtEveryColumn) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 5});
  observer.AfterColumn = [this](int column) {
    if (column != 1) return;
    std::lock_guard lock(composer.SongLock);
    // Column 2 becomes the first cell of a new note, key 127 - 70 = 57. The old note ends there,
    // and the cells up to column 5 now hold the new one, until 7 x 125 = 875 ms.
    composer.NoteGrid[0][2] = 70;  // an edit splits the note while it plays
    // As a first cell, column 2 now has its instrument read. Keeping it at the playing instrument
    // 0 avoids a new selection, which the count of seven messages depends on.
    composer.InstrumentGrid[0][2] = 0;
  };
  Play();
  const Texts sent = Sent();
  ASSERT_EQ(sent.size(), 7u);
  EXPECT_EQ(Texts(sent.begin() + 4, sent.end()),
            (Texts{"375 off 0 60", "375 on 0 57 127", "875 off 0 57"}));
}

// Setting the tempo through the engine also interrupts the wait. The new deadline still counts
// from the start of that wait, so column 0 sounds at 50 ms rather than after the old 1000 ms.
TEST_F(PlaybackTest, TempoChangeWakesTheWaitInProgress) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 0});
  composer.SetTempo(20);  // 1000 ms columns
  clock.OnWait = [this](int waitNumber) {
    if (waitNumber == 1) engine.SetTempo(300);  // 50 ms: the first column is already due
  };
  Play();
  ASSERT_FALSE(output.Sent.empty());
  EXPECT_EQ(Sent().front(), "50 control 0 0 0");
  EXPECT_EQ(Sent().back(), "100 off 0 60");
}

TEST_F(PlaybackTest, ALateWakeIsNotMadeUpLater) {
  for (int c = 0; c < 4; ++c) PutNote(composer, {.Track = 0, .Row = 67, .First = c, .Last = c});
  clock.OnWait = [this](int waitNumber) {
    // Wait 2 begins at 125, so the jump lands on 290 instead of 250. The next interval counts from
    // the actual 290, giving 415 and 540; counting from the missed deadline would give 375 and
    // 500.
    if (waitNumber == 2) clock.Now += 165;  // the wait before column 1 ends 40 ms late
  };
  Play();
  std::vector<uint32_t> noteOnTimes;
  for (const auto& sent : output.Sent)
    if ((sent.Message & 0xF0u) == 0x90u) noteOnTimes.push_back(sent.Time - origin);
  EXPECT_EQ(noteOnTimes, (std::vector<uint32_t>{125, 290, 415, 540}));
}

// Once hidden, track 0 is skipped, so its note does not end after its own last column, at 875. It
// sounds until the notes are ended at the close of playback, 9 x 125 = 1125 ms, and must get
// exactly one note-off there.
TEST_F(PlaybackTest, ANoteOfATrackHiddenWhileItSoundsStillEnds) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 5});
  PutNote(composer, {.Track = 1, .Row = 60, .First = 0, .Last = 7});
  observer.AfterColumn = [this](int column) {
    if (column != 1) return;
    std::lock_guard lock(composer.SongLock);
    composer.TrackVisible[0] = false;
  };
  Play();
  const Texts sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "1125 off 0 60"), 1)
      << ::testing::PrintToString(sent);
  EXPECT_EQ(
      std::count_if(sent.begin(), sent.end(),
                    [](const std::string& t) { return t.find("off 0 ") != std::string::npos; }),
      1);
  EXPECT_EQ(composer.CurrentChannel, 7);
}

// Unlike Stop, EndNow plays no further column and has no final wait. At tempo 20 two 1000 ms waits
// have passed when the third is interrupted, so both notes end at 2000, the percussion one on
// channel 9.
TEST_F(PlaybackTest, EndNowEndsTheNotesAtOnceWithoutAFinalWait) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 50});
  PutNote(composer, {.Track = 4, .Row = 60, .First = 1, .Last = 50, .Instrument = 130});
  composer.SetTempo(20);
  clock.OnWait = [this](int waitNumber) {
    if (waitNumber != 3) return;
    // The flag is set before the wake so that the interrupted wait finds it when it checks.
    requests.EndNow = true;  // Exit during the wait before column 2
    engine.Wake();
  };
  Play();
  EXPECT_EQ(observer.Columns, (std::vector<int>{0, 1}));
  EXPECT_EQ(clock.WaitCount, 3);
  EXPECT_EQ(Elapsed(), 2000u) << "no time passes after the request";
  const Texts sent = Sent();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(Texts(sent.end() - 2, sent.end()), (Texts{"2000 off 0 60", "2000 off 9 37"}));
}

TEST_F(PlaybackTest, EndNowDuringTheFinalWaitSkipsItsRest) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 0});
  clock.OnWait = [this](int waitNumber) {
    if (waitNumber != 2) return;  // the final wait: the song has one column
    requests.EndNow = true;
    engine.Wake();
  };
  Play();
  // The note ends at 125, when the final wait began, and not at 250, when it would have run out.
  EXPECT_EQ(Sent().back(), "125 off 0 60");
}

class PlaybackWrapTest : public PlaybackTest {
 protected:
  // The count passes zero 201 ms after the start, between column 0 at 125 and column 1 at 250.
  PlaybackWrapTest() : PlaybackTest(0xFFFFFFFFu - 200u) {}
};

// The second wait begins just below the wrap and its deadline is the small number 49, so a plain
// less-than comparison would take it as already due. Deadlines must be compared by difference.
TEST_F(PlaybackWrapTest, TickCountWrapAroundDoesNotDisturbTheIntervals) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 0});
  PutNote(composer, {.Track = 0, .Row = 66, .First = 1, .Last = 3});
  Play();
  const Texts expected{"125 control 0 0 0", "125 control 0 32 0", "125 program 0 0",
                       "125 on 0 60 127",   "250 off 0 60",       "250 on 0 61 127",
                       "625 off 0 61"};
  EXPECT_EQ(Sent(), expected);
  // Four column waits and the final one: no wait returned early or had to be repeated around the
  // wrap.
  EXPECT_EQ(clock.WaitCount, 5);
  EXPECT_LT(clock.Now, 1000u) << "the count has wrapped";
}

}  // namespace
}  // namespace orvane::composer
