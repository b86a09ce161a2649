// Playback on its own thread with the real clock: the requests that must take effect at once.
// Slow tempos (1000 ms columns) make the difference between "at once" and "after the wait"
// far larger than any scheduling delay, so the bounds below are generous.
#include "midi/PlaybackThread.h"

#include <gtest/gtest.h>
#include <atomic>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Composer.h"
#include "midi/MessageText.h"
#include "midi/MidiOutput.h"
#include "midi/PlaybackObserver.h"
#include "midi/SteadyClock.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

using test::PutNote;

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Sends and device calls of any thread in one sequence, each with its time.
class LoggingOutput : public MidiOutput {
 public:
  std::vector<std::string> ListDevices() override { return {}; }
  int Open(int) override { return 0; }
  void Send(uint32_t message) override { Log(test::MessageText(message)); }
  void Close() override { Log("close"); }

  struct Entry {
    std::string Text;
    Clock::time_point Time;
  };
  std::vector<Entry> Entries() {
    std::lock_guard lock(mutex_);
    return logged_;
  }
  // Waits until an entry with text has been logged; its time, or nothing after 10 s.
  std::optional<Clock::time_point> WaitFor(const std::string& text) {
    std::unique_lock lock(mutex_);
    std::optional<Clock::time_point> found;
    changed_.wait_for(lock, std::chrono::seconds(10), [&] {
      for (const Entry& entry : logged_)
        if (entry.Text == text) found = entry.Time;
      return found.has_value();
    });
    return found;
  }

 private:
  void Log(std::string text) {
    {
      std::lock_guard lock(mutex_);
      logged_.push_back({std::move(text), Clock::now()});
    }
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Entry> logged_;
};

struct SlowDownAfterColumn : PlaybackObserver {
  explicit SlowDownAfterColumn(Composer& composer) : State(composer) {}
  void ColumnPlayed(int) override {
    State.SetTempo(20);
    Slowed.store(true, std::memory_order_release);
  }
  // The test sets the tempo again only after this one: both write the same fields.
  bool WaitUntilSlowed() const {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Slowed.load(std::memory_order_acquire)) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  Composer& State;
  std::atomic<bool> Slowed{false};
};

class PlaybackThreadTest : public ::testing::Test {
 protected:
  static int64_t Ms(Clock::duration d) {
    return std::chrono::duration_cast<milliseconds>(d).count();
  }

  LoggingOutput output;
  Composer composer{&output};
  SteadyClock clock;
  PlaybackEngine engine{composer, clock};
};

TEST_F(PlaybackThreadTest, TempoChangeReachesTheWaitInProgress) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 0});
  composer.SetTempo(20);
  PlaybackThread thread(engine);
  const auto start = Clock::now();
  thread.Play(nullptr);
  std::this_thread::sleep_for(milliseconds(100));
  engine.SetTempo(300);
  const auto noteOn = output.WaitFor("on 0 60 127");
  ASSERT_TRUE(noteOn);
  thread.Join();
  EXPECT_LT(Ms(*noteOn - start), 600) << "the first column waited for the old 1000 ms interval";
}

TEST_F(PlaybackThreadTest, EndNowEndsTheNotesAndNothingIsSentAfterTheClose) {
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 100});
  PutNote(composer, {.Track = 3, .Row = 60, .First = 0, .Last = 100});
  composer.SetTempo(300);
  SlowDownAfterColumn observer(composer);  // the next wait lasts 1000 ms
  PlaybackThread thread(engine);
  thread.Play(&observer);
  ASSERT_TRUE(output.WaitFor("on 3 67 127"));
  std::this_thread::sleep_for(milliseconds(20));
  const auto exitChosen = Clock::now();
  thread.EndNow();
  thread.Join();
  output.Close();
  const auto closed = Clock::now();
  EXPECT_LT(Ms(closed - exitChosen), 300) << "the window would hang until the wait ended";
  std::vector<std::string> texts;
  for (const auto& entry : output.Entries()) texts.push_back(entry.Text);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
            (std::vector<std::string>{"off 0 60", "off 3 67", "close"}));
}

TEST_F(PlaybackThreadTest, PlayDuringTheFinalWaitEndsTheOldNotesFirstWithoutBlocking) {
  // One column: the final wait follows at once
  PutNote(composer, {.Track = 0, .Row = 67, .First = 0, .Last = 0});
  composer.SetTempo(300);
  SlowDownAfterColumn observer(composer);  // final wait: 1000 ms
  PlaybackThread thread(engine);
  thread.Play(&observer);
  ASSERT_TRUE(output.WaitFor("on 0 60 127"));
  ASSERT_TRUE(observer.WaitUntilSlowed());
  std::this_thread::sleep_for(milliseconds(20));
  composer.SetTempo(300);
  const auto playChosen = Clock::now();
  thread.Play(nullptr);
  const auto playReturned = Clock::now();
  thread.Join();
  EXPECT_LT(Ms(playReturned - playChosen), 100) << "Play waited for the old playback's final wait";
  const auto entries = output.Entries();
  std::vector<std::string> texts;
  for (const auto& entry : entries) texts.push_back(entry.Text);
  const std::vector<std::string> expected{
      "control 0 0 0", "control 0 32 0", "program 0 0", "on 0 60 127", "off 0 60",
      "control 0 0 0", "control 0 32 0", "program 0 0", "on 0 60 127", "off 0 60"};
  EXPECT_EQ(texts, expected);
  ASSERT_EQ(entries.size(), expected.size());
  EXPECT_LT(Ms(entries[4].Time - playChosen), 300)
      << "the old note sounded on until its final wait ended";
}

}  // namespace
}  // namespace orvane::composer
