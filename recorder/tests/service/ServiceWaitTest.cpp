// "to" positions and the "wait" flag through the real service on the test sound server: a
// recording that stops by itself at its length, a playback that stops at its "to" position, and
// commands that return when what they started has ended, without keeping other threads out.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/MediaResult.h"
#include "service/MidiRenderer.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kChurchOrgan = 19;  // sounds for as long as the key is held
constexpr int kTicksPerSecond = 960;
// How long an input buffer, the writer's period and a busy machine may delay the end of a wait.
constexpr std::int64_t kLateMs = 1500 * kSlowdown;

std::int64_t MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class ServiceWaitTest : public testing::Test {
 protected:
  // A fresh 44100 Hz stereo recording, positions in milliseconds.
  void OpenCapture() {
    Send(service_, "close all");
    Send(service_, "open new type waveaudio alias capture");
    Send(service_, kStereo44100);
    Send(service_, "set capture time format ms");
  }
  std::int64_t Number(const std::string& command) { return std::stoll(Send(service_, command)); }
  // Sends a command that must succeed; returns how long it took in milliseconds.
  std::int64_t Timed(const std::string& command) {
    const auto start = Clock::now();
    Send(service_, command);
    return MillisecondsSince(start);
  }
  // Polls the mode until it is no longer `mode`; false after `limit`.
  bool WaitWhileMode(const std::string& alias, const std::string& mode,
                     Clock::duration limit = 5s * kSlowdown) {
    const auto deadline = Clock::now() + limit;
    while (Send(service_, "status " + alias + " mode") == mode) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
  // An organ note from the start, released at `releaseTick` (never when negative), file end at
  // `endTick`; opened as the sequencer "midi".
  void OpenMidi(int releaseTick, int endTick) {
    WriteBytes(folder_ / "song.mid", SingleNoteMidi(kChurchOrgan, releaseTick, endTick));
    Send(service_, "open \"" + (folder_ / "song.mid").string() + "\" type sequencer alias midi");
    WaitUntilReady(service_, "midi");
  }

  ScratchFolder folder_;
  AudioMediaService service_;
};

TEST_F(ServiceWaitTest, RecordToWaitReturnsWithARecordingOfExactlyThatLength) {
  OpenCapture();
  const std::int64_t elapsed = Timed("record capture to 1000 wait");
  EXPECT_GE(elapsed, 800) << "the sound of one second cannot come sooner";
  EXPECT_LE(elapsed, 1000 + kLateMs);
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped");
  EXPECT_EQ(Number("status capture length"), 1000);
  EXPECT_EQ(Number("status capture position"), 1000);
  Send(service_, "set capture time format samples");
  EXPECT_EQ(Number("status capture length"), 44100) << "not a buffer more or less";

  Send(service_, "save capture \"" + (folder_ / "take.wav").string() + "\"");
  WavData wav;
  ASSERT_TRUE(ReadWav(folder_ / "take.wav", &wav));
  EXPECT_EQ(wav.frames, 44100);
}

struct LengthCase {
  const char* timeFormat;
  const char* command;
  std::int64_t frames;
};

class ServiceRecordTo : public ServiceWaitTest, public testing::WithParamInterface<LengthCase> {};

// Without "wait" the command returns at once and the recording stops by itself.
TEST_P(ServiceRecordTo, StopsByItselfAtTheLengthInTheTimeFormat) {
  OpenCapture();
  Send(service_, std::string("set capture time format ") + GetParam().timeFormat);
  const auto start = Clock::now();
  Send(service_, GetParam().command);
  EXPECT_LT(MillisecondsSince(start), 250 * kSlowdown) << "no waiting without \"wait\"";
  EXPECT_EQ(Send(service_, "status capture mode"), "recording");
  ASSERT_TRUE(WaitWhileMode("capture", "recording"));
  Send(service_, "set capture time format samples");
  EXPECT_EQ(Number("status capture length"), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    TimeFormats, ServiceRecordTo,
    testing::Values(LengthCase{"ms", "record capture to 300", 13230},
                    LengthCase{"ms", "record capture to 301 notify", 13275},  // 13274.1 rounded up
                    LengthCase{"samples", "record capture to 13230", 13230},
                    LengthCase{"bytes", "record capture to 52922", 13230}));  // 4 x 13230 + 2

TEST_F(ServiceWaitTest, RecordToIsTheLengthOfTheWholeRecording) {
  OpenCapture();
  Send(service_, "record capture to 400 wait");
  Send(service_, "record capture to 700 wait");
  EXPECT_EQ(Number("status capture length"), 700) << "the 400 ms recorded first are kept";
  Send(service_, "seek capture to 200");
  Send(service_, "record capture to 500 wait");
  EXPECT_EQ(Number("status capture length"), 500) << "recorded over from 200 ms";

  // Given to a running recording, "to" sets where it stops.
  Send(service_, "record capture");
  Send(service_, "record capture to 900 wait");
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped");
  EXPECT_EQ(Number("status capture length"), 900);
}

// A recording of 500 ms; commands that cannot be carried out change nothing.
TEST_F(ServiceWaitTest, PositionsBeyondTheRecordingOrBeforeTheStartAreRefused) {
  OpenCapture();
  Send(service_, "record capture to 500 wait");
  const struct {
    const char* command;
    MediaResult result;
  } cases[] = {
      {"record capture to 400", MediaResult::kBadNumber},  // the position is at 500 ms
      {"record capture to 99999999999999999 wait", MediaResult::kBadNumber},
      {"play capture from 0 to 501", MediaResult::kBadNumber},
      {"play capture from 300 to 200 wait", MediaResult::kBadNumber},
      {"record capture wait", MediaResult::kWaitWithoutEnd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Code(service_, c.command), ToCode(c.result)) << c.command;
    EXPECT_EQ(Send(service_, "status capture mode"), "stopped") << c.command;
    EXPECT_EQ(Number("status capture length"), 500) << c.command;
  }
}

TEST_F(ServiceWaitTest, PlayToWaitReturnsStoppedAtThatPosition) {
  OpenCapture();
  Send(service_, "record capture to 1000 wait");

  const std::int64_t elapsed = Timed("play capture from 0 to 500 wait");
  // The last frames are handed to the output a little before they sound.
  EXPECT_GE(elapsed, 250);
  EXPECT_LE(elapsed, 500 + kLateMs);
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped");
  EXPECT_EQ(Number("status capture position"), 500);

  Send(service_, "play capture from 800 wait");
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped");
  EXPECT_EQ(Number("status capture position"), 1000) << "played to the end";
  Send(service_, "play capture to 300 notify wait");
  EXPECT_EQ(Number("status capture position"), 300) << "from the start after the end";
  EXPECT_EQ(Code(service_, "play capture to 200"), ToCode(MediaResult::kBadNumber))
      << "the position is already past it";
  Send(service_, "play capture from 400 to 400 wait");
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped");
  EXPECT_EQ(Number("status capture position"), 400) << "nothing to play";

  // Without "wait": returns at once and stops by itself.
  Send(service_, "play capture from 100 to 300");
  ASSERT_TRUE(WaitWhileMode("capture", "playing"));
  EXPECT_EQ(Number("status capture position"), 300);
}

// While a command waits, other threads' commands are carried out; one that stops or closes the
// device ends the wait.
class ServiceWaitInterrupted : public ServiceWaitTest,
                               public testing::WithParamInterface<const char*> {};

TEST_P(ServiceWaitInterrupted, ByAnotherThreadsCommand) {
  OpenCapture();
  const auto start = Clock::now();
  auto waiting = std::async(std::launch::async,
                            [this] { return Code(service_, "record capture to 10000 wait"); });
  // The status commands get through only if the waiting command has let go of the service.
  std::string mode;
  while ((mode = Send(service_, "status capture mode")) != "recording" &&
         Clock::now() < start + 3s * kSlowdown) {
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_EQ(mode, "recording");
  std::this_thread::sleep_for(200ms);
  Send(service_, GetParam());
  ASSERT_EQ(waiting.wait_for(3s * kSlowdown), std::future_status::ready) << "the wait goes on";
  EXPECT_EQ(waiting.get(), 0);
  EXPECT_LT(MillisecondsSince(start), 5000 * kSlowdown);
}

INSTANTIATE_TEST_SUITE_P(Commands, ServiceWaitInterrupted,
                         testing::Values("stop capture", "seek capture to start", "close capture",
                                         "close all"));

// The recorder's order with a MIDI file: the recording runs, the file plays into it and "wait"
// returns at the file's end, which comes with the recorded frames.
TEST_F(ServiceWaitTest, PlayMidiWaitReturnsAtTheFilesEndOfTheRecording) {
  OpenCapture();
  OpenMidi(kTicksPerSecond / 2, kTicksPerSecond);
  EXPECT_EQ(Number("status midi length"), 1000);
  Send(service_, "record capture");
  const auto start = Clock::now();
  Send(service_, "play midi wait");
  const std::int64_t elapsed = MillisecondsSince(start);
  Send(service_, "stop capture");

  const auto fileAndRelease =
      static_cast<std::int64_t>(1000 + MidiRenderer::kReleaseSeconds * 1000);
  EXPECT_GE(elapsed, fileAndRelease - 200);
  EXPECT_LE(elapsed, fileAndRelease + kLateMs);
  EXPECT_EQ(Send(service_, "status midi mode"), "stopped");
  EXPECT_EQ(Number("status midi position"), 1000);
  const std::int64_t length = Number("status capture length");
  EXPECT_GE(length, fileAndRelease) << "the file and its release are in the recording";
  EXPECT_LE(length, fileAndRelease + 800);
}

TEST_F(ServiceWaitTest, PlayMidiWaitEndsWhenTheRecordingStopsFirst) {
  OpenCapture();
  OpenMidi(-1, 10 * kTicksPerSecond);
  Send(service_, "record capture to 500");
  const auto start = Clock::now();
  EXPECT_EQ(Code(service_, "play midi wait"), ToCode(MediaResult::kWaitWithoutEnd));
  EXPECT_LE(MillisecondsSince(start), 500 + kLateMs);
  EXPECT_EQ(Number("status capture length"), 500);
  const std::int64_t position = Number("status midi position");
  EXPECT_GT(position, 0);
  EXPECT_LT(position, 1000) << "the file moves only with the recording";
}

// The soundfont takes a good part of a second to load: the first open answers while it loads
// on its own thread, and later opens in the same run find it loaded.
TEST_F(ServiceWaitTest, TheSoundfontLoadsOffTheCallersThreadOnceARun) {
  const std::string open =
      "open \"" + (folder_ / "song.mid").string() + "\" type sequencer alias midi";
  WriteBytes(folder_ / "song.mid", SingleNoteMidi(kChurchOrgan, -1, kTicksPerSecond));
  EXPECT_EQ(Code(service_, open), 0);
  EXPECT_EQ(Send(service_, "status midi ready"), "false");
  WaitUntilReady(service_, "midi");
  Send(service_, "close midi");
  EXPECT_EQ(Code(service_, open), 0);
  EXPECT_EQ(Send(service_, "status midi ready"), "true");
}

// Without a capture the file plays on the default output; its position runs in milliseconds,
// stands while stopped and is the length at the end.
TEST_F(ServiceWaitTest, MidiStatusGivesLengthAndPositionAndPlayWaitsOnTheOutput) {
  OpenMidi(-1, 2 * kTicksPerSecond);
  EXPECT_EQ(Send(service_, "status midi ready"), "true");
  EXPECT_EQ(Number("status midi length"), 2000);
  EXPECT_EQ(Number("status midi position"), 0);
  Send(service_, "play midi");
  EXPECT_EQ(Send(service_, "status midi mode"), "playing");
  std::this_thread::sleep_for(500ms);
  Send(service_, "stop midi");
  const std::int64_t stoppedAt = Number("status midi position");
  EXPECT_GT(stoppedAt, 100);
  EXPECT_LT(stoppedAt, 1500);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(Number("status midi position"), stoppedAt);

  const std::int64_t elapsed = Timed("play midi wait");
  const auto rest =
      static_cast<std::int64_t>(2000 - stoppedAt + MidiRenderer::kReleaseSeconds * 1000);
  EXPECT_GE(elapsed, rest - 300);
  EXPECT_LE(elapsed, rest + kLateMs);
  EXPECT_EQ(Send(service_, "status midi mode"), "stopped");
  EXPECT_EQ(Number("status midi position"), 2000);
}

// The stream that a command waits for runs on a sound server that dies: the wait ends with a
// failure at once (well before the stall limit) and what it waited for is stopped.
struct DyingServerCase {
  const char* name;
  const char* recordFirst;  // made on the test sound server, before the private one starts
  const char* command;
  const char* alias;
};

class ServiceWaitOnADyingServer : public ServiceWaitTest,
                                  public testing::WithParamInterface<DyingServerCase> {};

TEST_P(ServiceWaitOnADyingServer, EndsWithAnAudioFailure) {
  if (std::string(GetParam().alias) == "midi") {
    OpenMidi(-1, 60 * kTicksPerSecond);
  } else {
    OpenCapture();
    if (*GetParam().recordFirst != '\0') Send(service_, GetParam().recordFirst);
  }
  PrivateSoundServer server;
  ASSERT_TRUE(server.Ready());
  const auto start = Clock::now();
  auto waiting =
      std::async(std::launch::async, [this] { return Code(service_, GetParam().command); });
  const bool endedEarly = waiting.wait_for(300ms) == std::future_status::ready;
  server.Kill();
  EXPECT_FALSE(endedEarly);
  ASSERT_EQ(waiting.wait_for(3s * kSlowdown), std::future_status::ready) << "the wait goes on";
  EXPECT_EQ(waiting.get(), ToCode(MediaResult::kAudioFailure));
  EXPECT_LT(MillisecondsSince(start), AudioMediaService::kStallLimit.count() / 2);
  EXPECT_EQ(Send(service_, std::string("status ") + GetParam().alias + " mode"), "stopped");
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ServiceWaitOnADyingServer,
    testing::Values(DyingServerCase{"Recording", "", "record capture to 60000 wait", "capture"},
                    DyingServerCase{"Playback", "record capture to 1500 wait", "play capture wait",
                                    "capture"},
                    DyingServerCase{"MidiOnTheOutput", "", "play midi wait", "midi"}),
    [](const testing::TestParamInfo<DyingServerCase>& info) { return info.param.name; });

// A sound server that hangs stops the stream without failing it: the wait ends after the stall
// limit, and the stream is left to go on when the server does.
TEST_F(ServiceWaitTest, WaitOnAHangingServerEndsAfterTheStallLimit) {
  // Longer than the gaps between the bursts in which the private server's idle sink, with its
  // long latency, asks for sound: only a hang stands still for that long.
  constexpr auto kStallLimit = 3000ms;
  AudioMediaService service(kStallLimit);
  WriteBytes(folder_ / "long.mid", SingleNoteMidi(kChurchOrgan, -1, 60 * kTicksPerSecond));
  Send(service, "open \"" + (folder_ / "long.mid").string() + "\" type sequencer alias midi");
  WaitUntilReady(service, "midi");
  PrivateSoundServer server;
  ASSERT_TRUE(server.Ready());
  auto waiting =
      std::async(std::launch::async, [&service] { return Code(service, "play midi wait"); });
  // The stream runs on the private server before it hangs, however late it starts.
  const auto started = Clock::now();
  while (std::stoll(Send(service, "status midi position")) < 500 &&
         Clock::now() - started < kSoundDeadline) {
    std::this_thread::sleep_for(10ms);
  }
  const bool endedEarly = waiting.wait_for(0ms) == std::future_status::ready;
  server.Pause();
  const auto paused = Clock::now();
  const bool ended = waiting.wait_for(kStallLimit + 3s * kSlowdown) == std::future_status::ready;
  const std::int64_t afterPause = MillisecondsSince(paused);
  server.Resume();
  EXPECT_FALSE(endedEarly);
  ASSERT_TRUE(ended) << "the wait goes on";
  EXPECT_EQ(waiting.get(), ToCode(MediaResult::kAudioFailure));
  // The last frames before the pause may have moved a little earlier.
  EXPECT_GE(afterPause, 500);
  EXPECT_EQ(Send(service, "status midi mode"), "playing");
  Send(service, "stop midi");
}

TEST_F(ServiceWaitTest, StatusReadyAnswersForAnOpenCapture) {
  OpenCapture();
  EXPECT_EQ(Send(service_, "status capture ready"), "true");
  Send(service_, "close capture");
  EXPECT_EQ(Code(service_, "status capture ready"), ToCode(MediaResult::kUnknownDevice));
}

}  // namespace
}  // namespace orvane::recorder::test
