// The synthesizer's audio stream on the test sound server: its buffer and priority, closing
// after a silence, and opening again for the next note while notes keep coming.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "backends/EmbeddedSynth.h"
#include "backends/OpenResult.h"
#include "backends/SoundFontLocator.h"
#include "backends/SynthStream.h"
#include "backends/SystemMidiOutput.h"
#include "backends/WaveReader.h"
#include "files/TempFolder.h"
#include "midi/ShortMessages.h"
#include "sound/MonitorRecording.h"
#include "sound/SoundServer.h"

namespace orvane::composer {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The name the synthesizer's stream carries on the sound server.
constexpr const char* kSynthApplication = "Orvane Tarnello";
constexpr int kFlute = 73;
constexpr int kA4 = 69;
// How long closing may take beyond the silence it waits for, on a loaded machine.
constexpr milliseconds kCloseDeadline(SynthStream::kIdleCloseMs + 15000);

bool WaitUntil(const std::function<bool()>& done, milliseconds deadline) {
  const Clock::time_point end = Clock::now() + deadline;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

// Whether this process may run a thread under SCHED_FIFO at all: the stream can only be
// expected to where it may.
bool SystemAllowsRealTime() {
  bool allowed = false;
  std::thread probe([&] {
    sched_param param{};
    param.sched_priority = 1;
    allowed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
  });
  probe.join();
  return allowed;
}

class SynthStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run under scripts/test's sound server";
    ASSERT_EQ(output.Open(-1), 0);
    ASSERT_TRUE(output.WaitUntilReady());
    output.Send(PackProgramChange(0, kFlute));
  }

  // Plays a short note and waits until the stream has closed after it; the time from its
  // note-off until then.
  milliseconds CloseAfterANote() {
    output.Send(PackNoteOn(0, kA4, 127));
    std::this_thread::sleep_for(milliseconds(100));
    output.Send(PackNoteOff(0, kA4));
    const Clock::time_point released = Clock::now();
    EXPECT_TRUE(WaitUntil([&] { return !output.SoundStreamOpen(); }, kCloseDeadline))
        << "the stream stayed open";
    return std::chrono::duration_cast<milliseconds>(Clock::now() - released);
  }

  test::TempFolder folder;
  SystemMidiOutput output;
};

TEST_F(SynthStreamTest, PlaysWithATwentyMillisecondBufferAtTheSystemsBestPriority) {
  ASSERT_TRUE(output.SoundStreamOpen());
  EXPECT_GE(EmbeddedSynth::ConfiguredLatencyMs(), 15.0);
  EXPECT_LE(EmbeddedSynth::ConfiguredLatencyMs(), 30.0);
  // The audio thread settles its priority when it first renders.
  output.Send(PackNoteOn(0, kA4, 127));
  std::this_thread::sleep_for(milliseconds(200));
  output.Send(PackNoteOff(0, kA4));
  EXPECT_EQ(output.RealTimeAudio(), SystemAllowsRealTime());
  // The server holds exactly one stream of the synthesizer, at the rate it renders.
  const std::vector<std::string> streams = test::SinkInputsOf(kSynthApplication);
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_NE(streams[0].find("44100Hz"), std::string::npos) << streams[0];
  // And the server keeps no more than the short buffer queued ahead of what is heard.
  const long queuedUs =
      test::LatencyUs(streams[0], "Buffer Latency") + test::LatencyUs(streams[0], "Sink Latency");
  EXPECT_GT(queuedUs, 0) << streams[0];
  EXPECT_LE(queuedUs, 30'000) << streams[0];
}

TEST_F(SynthStreamTest, ClosesAfterASilenceAndOpensForTheNextNote) {
  ASSERT_FALSE(test::SinkInputsOf(kSynthApplication).empty());
  const milliseconds closedAfter = CloseAfterANote();
  // Not before the release and a few seconds of silence.
  EXPECT_GE(closedAfter.count(), SynthStream::kIdleCloseMs);
  // The driver stops on the keeper thread just after it has been handed over.
  EXPECT_TRUE(
      WaitUntil([] { return test::SinkInputsOf(kSynthApplication).empty(); }, milliseconds(5000)))
      << "the server still holds the stream";

  const std::string path = folder.PathOf("after-idle.wav");
  test::MonitorRecording recording(path);
  ASSERT_TRUE(recording.Started());
  output.Send(PackNoteOn(0, kA4, 127));
  EXPECT_TRUE(WaitUntil([&] { return output.SoundStreamOpen(); }, milliseconds(5000)));
  std::this_thread::sleep_for(milliseconds(700));
  output.Send(PackNoteOff(0, kA4));
  std::this_thread::sleep_for(milliseconds(400));
  ASSERT_TRUE(recording.Stop());

  const test::WaveContents wave = test::ReadWave(path);
  ASSERT_TRUE(wave.Opened);
  // The note's pitch, held for most of the 0.7 s: blocks of 50 ms where A4 stands far above
  // the octave below it (which only noise or another pitch would fill).
  const size_t block = static_cast<size_t>(wave.SampleRate) / 20;
  int toneBlocks = 0;
  for (size_t at = 0; at + block <= wave.Mono.size(); at += block) {
    const double a4 = test::ToneEnergy(wave.Mono, wave.SampleRate, 440.0, at, block);
    const double below = test::ToneEnergy(wave.Mono, wave.SampleRate, 220.0, at, block);
    if (test::Loudness(wave.Mono, at, block) > 0.005 && a4 > 20 * below) ++toneBlocks;
  }
  EXPECT_GE(toneBlocks, 8) << "A4 was not heard for 0.4 s after the stream opened again";
}

// A tubular bell fades out of hearing about 5 s after its note-off, but its voice goes on
// releasing, far below anything audible, for 15 s of sound: the stream must close after what can
// be heard, not after what the synthesizer still counts as sounding.
TEST(SynthStreamFading, ClosesOnceTheReleaseCanNoLongerBeHeard) {
  ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run under scripts/test's sound server";
  constexpr int kTubularBells = 14;
  int result = -1;
  std::unique_ptr<EmbeddedSynth> synth = EmbeddedSynth::Create(FindSoundFont(), result);
  ASSERT_EQ(result, kOpenDone);
  ASSERT_TRUE(synth->WaitUntilLoaded());
  synth->Send(PackProgramChange(0, kTubularBells));
  test::TempFolder folder;
  const std::string path = folder.PathOf("bell.wav");
  test::MonitorRecording recording(path);
  ASSERT_TRUE(recording.Started());
  synth->Send(PackNoteOn(0, kA4, 127));
  ASSERT_TRUE(recording.WaitForSound(0.01)) << "the bell was not heard";
  synth->Send(PackNoteOff(0, kA4));
  ASSERT_TRUE(WaitUntil([&] { return !synth->StreamOpen(); }, milliseconds(60000)))
      << "the stream stayed open";
  EXPECT_GT(synth->ActiveVoices(), 0) << "the stream waited for the inaudible release to end";
  ASSERT_TRUE(recording.Stop());
}

TEST_F(SynthStreamTest, StaysOpenWhileANoteIsHeldThroughTheIdleTime) {
  output.Send(PackNoteOn(0, kA4, 127));
  const Clock::time_point end = Clock::now() + milliseconds(SynthStream::kIdleCloseMs + 1500);
  bool stayedOpen = true;
  while (Clock::now() < end) {
    stayedOpen = stayedOpen && output.SoundStreamOpen();
    std::this_thread::sleep_for(milliseconds(50));
  }
  output.Send(PackNoteOff(0, kA4));
  EXPECT_TRUE(stayedOpen) << "a held note was cut off";
}

TEST_F(SynthStreamTest, NotesFromTwoThreadsWhileTheStreamOpensAgainAllArrive) {
  CloseAfterANote();
  // The playback thread and the window both send, and neither may wait for the stream.
  auto sendNotes = [this](int channel) {
    for (int i = 0; i < 200; ++i) {
      output.Send(PackNoteOn(channel, 60 + i % 12, 100));
      output.Send(PackNoteOff(channel, 60 + i % 12));
    }
  };
  const Clock::time_point start = Clock::now();
  std::thread playback(sendNotes, 0);
  std::thread window(sendNotes, 1);
  playback.join();
  window.join();
  const auto sendTime = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  // 800 messages take well under a millisecond each; a send that waited for the driver to start
  // would show as whole periods.
  EXPECT_LT(sendTime.count(), 2000);
  EXPECT_TRUE(WaitUntil([&] { return output.SoundStreamOpen(); }, milliseconds(5000)));
  // Opened once: a second stream would sound every note twice.
  EXPECT_EQ(test::SinkInputsOf(kSynthApplication).size(), 1u);
}

TEST_F(SynthStreamTest, ChoosingAnotherDeviceLeavesNoStreamBehind) {
  ASSERT_EQ(test::SinkInputsOf(kSynthApplication).size(), 1u);
  // This machine has no MIDI ports: the choice fails, and nothing of the synthesizer remains.
  EXPECT_NE(output.Open(0), 0);
  EXPECT_FALSE(output.SoundStreamOpen());
  EXPECT_TRUE(
      WaitUntil([] { return test::SinkInputsOf(kSynthApplication).empty(); }, milliseconds(5000)));
  ASSERT_EQ(output.Open(-1), 0);
  ASSERT_TRUE(output.WaitUntilReady());
  EXPECT_TRUE(output.SoundStreamOpen());
  EXPECT_EQ(test::SinkInputsOf(kSynthApplication).size(), 1u);
}

}  // namespace
}  // namespace orvane::composer
