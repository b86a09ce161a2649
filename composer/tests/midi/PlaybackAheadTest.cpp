// Playback through an output that plays ahead of time, against a fake clock: what sounds when
// (the time each message is stamped with, after any move or cancel), when it was handed over,
// and when the observer hears of each column.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/Composer.h"
#include "midi/MessageText.h"
#include "midi/PlaybackEngine.h"
#include "midi/PlaybackObserver.h"
#include "support/FakeClock.h"
#include "support/PutNote.h"
#include "support/RecordingMidiOutput.h"

namespace orvane::composer {
namespace {

using test::FakeClock;
using test::PutNote;
using Texts = std::vector<std::string>;

constexpr uint32_t kLatency = 200;

// Models the synthesizer's queue: a message stamped with a time sounds then, unless moved or
// cancelled before that time; a message sent without a time sounds at once.
class AheadOutput : public test::RecordingMidiOutput {
 public:
  explicit AheadOutput(FakeClock& clock) : RecordingMidiOutput(&clock), clock_(clock) {}
  struct Entry {
    uint32_t HandedOver;
    uint32_t Sounds;
    uint32_t Message;
    bool Dropped = false;
  };
  bool BeginAhead() override {
    ++Begins;
    return true;
  }
  void EndAhead() override { ++Ends; }
  uint32_t AheadLatencyMs() override { return kLatency; }
  void SetSendTime(std::optional<uint32_t> tick) override { sendTime_ = tick; }
  void Send(uint32_t message) override {
    RecordingMidiOutput::Send(message);
    Queue.push_back({clock_.Now, sendTime_.value_or(clock_.Now), message});
  }
  void RetimeAhead(uint32_t from, uint32_t to) override {
    for (Entry& e : Queue)
      if (Pending(e) && static_cast<int32_t>(e.Sounds - from) >= 0) e.Sounds += to - from;
  }
  void CancelAhead() override {
    for (Entry& e : Queue) {
      if (!Pending(e)) continue;
      if ((e.Message & 0xF0u) == 0x90u)
        e.Dropped = true;
      else
        e.Sounds = clock_.Now;
    }
  }
  // "<time sounding> <message>" relative to origin, in the order heard.
  Texts Heard(uint32_t origin) const {
    std::vector<Entry> heard;
    for (const Entry& e : Queue)
      if (!e.Dropped) heard.push_back(e);
    std::stable_sort(heard.begin(), heard.end(), [origin](const Entry& a, const Entry& b) {
      return a.Sounds - origin < b.Sounds - origin;
    });
    Texts texts;
    for (const Entry& e : heard)
      texts.push_back(std::to_string(e.Sounds - origin) + " " + test::MessageText(e.Message));
    return texts;
  }

  std::vector<Entry> Queue;
  int Begins = 0, Ends = 0;

 private:
  bool Pending(const Entry& e) const {
    return !e.Dropped && static_cast<int32_t>(e.Sounds - clock_.Now) > 0;
  }
  FakeClock& clock_;
  std::optional<uint32_t> sendTime_;
};

struct TimedObserver : PlaybackObserver {
  explicit TimedObserver(FakeClock& clock) : Clock(clock) {}
  void ColumnPlayed(int column) override {
    Columns.push_back({column, Clock.Now});
    if (AfterColumn) AfterColumn(column);
  }
  void EndReached() override { EndAt = Clock.Now; }
  void PlaybackEnded() override { EndedAt = Clock.Now; }
  FakeClock& Clock;
  std::vector<std::pair<int, uint32_t>> Columns;  // column, tick told
  std::optional<uint32_t> EndAt, EndedAt;
  std::function<void(int)> AfterColumn;
};

class PlaybackAheadTest : public ::testing::Test {
 protected:
  void Play() { engine.Run(requests, &observer); }
  Texts Heard() const { return output.Heard(origin); }
  // Every note-on heard is followed by its note-off.
  bool NoNoteLeftOn() const {
    std::vector<std::string> on;
    for (const std::string& text : Heard()) {
      const std::string message = text.substr(text.find(' ') + 1);
      if (message.rfind("on ", 0) == 0) on.push_back(message.substr(3, message.rfind(' ') - 3));
      if (message.rfind("off ", 0) == 0) std::erase(on, message.substr(4));
    }
    return on.empty();
  }

  FakeClock clock{5000};
  AheadOutput output{clock};
  Composer composer{&output};
  PlaybackEngine engine{composer, clock};
  PlaybackRequests requests;
  TimedObserver observer{clock};
  uint32_t origin = clock.Now;
};

TEST_F(PlaybackAheadTest, ColumnsSoundOnTheirScheduleAndTheCursorFollowsWhatIsHeard) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 0});
  PutNote(composer, {.Track = 0, .Row = 66, .First = 2, .Last = 3});
  Play();
  // The same moments as without look-ahead: column c at (c + 1) x 125 ms, the end one interval
  // after the last column.
  EXPECT_EQ(Heard(), (Texts{"125 control 0 0 0", "125 control 0 32 0", "125 program 0 0",
                            "125 on 0 60 127", "250 off 0 60", "375 on 0 61 127", "625 off 0 61"}));
  // Each handed over ahead, but never before the moment of the column before it.
  uint32_t previousMoment = 0;
  for (const AheadOutput::Entry& e : output.Queue) {
    const uint32_t lead = e.Sounds - e.HandedOver;
    EXPECT_GT(lead, 0u);
    EXPECT_LE(lead, PlaybackEngine::kLookAheadMs);
    EXPECT_GE(e.HandedOver - origin, previousMoment);
    previousMoment = e.Sounds - origin - 125;
  }
  // The cursor moves when a column is heard, the end comes with the last one, and the run
  // returns once the last note-off has been heard.
  const std::vector<std::pair<int, uint32_t>> expected{
      {0, 125 + kLatency}, {1, 250 + kLatency}, {2, 375 + kLatency}, {3, 500 + kLatency}};
  std::vector<std::pair<int, uint32_t>> told;
  for (auto [column, tick] : observer.Columns) told.push_back({column, tick - origin});
  EXPECT_EQ(told, expected);
  ASSERT_TRUE(observer.EndAt && observer.EndedAt);
  EXPECT_EQ(*observer.EndAt - origin, 500 + kLatency);
  EXPECT_EQ(*observer.EndedAt - origin, 625 + kLatency);
  EXPECT_EQ(output.Begins, 1);
  EXPECT_EQ(output.Ends, 1);
}

// At 300 beats a minute the look-ahead spans two columns; still only the next one may be queued,
// or a Stop would find two columns left to play.
TEST_F(PlaybackAheadTest, AtAFastTempoOnlyTheNextColumnIsEverQueued) {
  composer.SetTempo(300);  // 50 ms columns
  for (int c = 0; c < 8; ++c) PutNote(composer, {.Track = 0, .Row = 67, .First = c, .Last = c});
  Play();
  ASSERT_FALSE(output.Queue.empty());
  for (const AheadOutput::Entry& e : output.Queue) {
    EXPECT_LE(e.Sounds - e.HandedOver, 50u) << test::MessageText(e.Message);
    EXPECT_EQ((e.Sounds - origin) % 50, 0u);
  }
}

TEST_F(PlaybackAheadTest, StopPlaysOneMoreColumnAndNothingQueuedBeyondIt) {
  for (int c = 0; c < 20; ++c) PutNote(composer, {.Track = 0, .Row = 67, .First = c, .Last = c});
  // Stop when column 1 is heard (at 250 + latency), while the engine waits for column 3's
  // moment (500): column 3 still sounds, its note ends one interval later, nothing follows.
  observer.AfterColumn = [this](int column) {
    if (column == 1) requests.Stop = true;
  };
  Play();
  const Texts heard = Heard();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), "625 off 0 60");
  EXPECT_EQ(heard[heard.size() - 2], "500 on 0 60 127");
  EXPECT_EQ(observer.Columns.back().first, 3);
  EXPECT_TRUE(NoNoteLeftOn());
}

TEST_F(PlaybackAheadTest, ATempoChangeMovesTheColumnAlreadyHandedOver) {
  for (int c = 0; c < 3; ++c) PutNote(composer, {.Track = 0, .Row = 67, .First = c, .Last = c});
  // During the wait after column 1 was handed over (due at 250), the tempo drops to 60.
  int handedOver = 0;
  clock.OnWait = [&](int) {
    const size_t ons = std::count_if(output.Queue.begin(), output.Queue.end(),
                                     [](const auto& e) { return (e.Message & 0xF0u) == 0x90u; });
    if (ons == 2 && handedOver++ == 0) engine.SetTempo(60);  // 250 ms columns
  };
  Play();
  std::vector<std::string> ons;
  for (const std::string& text : Heard())
    if (text.find(" on ") != std::string::npos) ons.push_back(text.substr(0, text.find(' ')));
  EXPECT_EQ(ons, (std::vector<std::string>{"125", "375", "625"}));
  EXPECT_EQ(Heard().back(), "875 off 0 60");
  EXPECT_EQ(observer.Columns.at(1).second - origin, 375 + kLatency) << "the cursor moves with it";
}

TEST_F(PlaybackAheadTest, EndNowDropsWhatHasNotSoundedAndEndsEveryNote) {
  // A long note sounds; at column 2 a new note on the same track replaces it (its note-off
  // and the new note-on are both queued when the program ends).
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 1});
  PutNote(composer, {.Track = 0, .Row = 60, .First = 2, .Last = 5});
  PutNote(composer, {.Track = 1, .Row = 70, .First = 0, .Last = 5});
  clock.OnWait = [this](int) {
    const bool column2Queued =
        std::any_of(output.Queue.begin(), output.Queue.end(),
                    [](const auto& e) { return test::MessageText(e.Message) == "on 0 67 127"; });
    if (column2Queued && !requests.EndNow) {
      requests.EndNow = true;
      engine.Wake();
    }
  };
  Play();
  const Texts heard = Heard();
  EXPECT_EQ(std::count_if(heard.begin(), heard.end(),
                          [](const std::string& t) { return t.find("on 0 67") != t.npos; }),
            0)
      << "the note of a column not yet heard must not start";
  EXPECT_TRUE(NoNoteLeftOn());
  ASSERT_TRUE(observer.EndedAt);
  EXPECT_EQ(output.Ends, 1);
}

}  // namespace
}  // namespace orvane::composer
