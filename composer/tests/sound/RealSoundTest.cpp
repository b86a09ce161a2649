// The composer's sound on the test sound server: what the synthesizer plays is recorded from
// the null sink's monitor.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "backends/EmbeddedSynth.h"
#include "backends/SystemMidiOutput.h"
#include "backends/ThreadPriority.h"
#include "backends/WaveReader.h"
#include "core/Composer.h"
#include "files/TempFolder.h"
#include "midi/PlaybackObserver.h"
#include "midi/PlaybackThread.h"
#include "midi/ShortMessages.h"
#include "midi/SteadyClock.h"
#include "sound/MonitorRecording.h"
#include "sound/SoundServer.h"

namespace orvane::composer {
namespace {

using std::chrono::milliseconds;
constexpr double kHeard = 0.005;  // RMS of a 10 ms block that counts as sound
constexpr size_t kBlock = 441;

// Start and end (in seconds) of the span where the recording is louder than a quarter of its
// loudest 10 ms, so that the reverb's faint tail does not count.
std::pair<double, double> SoundingSpan(const std::vector<float>& mono) {
  double loudest = 0;
  for (size_t at = 0; at + kBlock <= mono.size(); at += kBlock)
    loudest = std::max(loudest, test::Loudness(mono, at, kBlock));
  if (loudest < kHeard) return {-1, -1};
  double first = -1, last = -1;
  for (size_t at = 0; at + kBlock <= mono.size(); at += kBlock) {
    if (test::Loudness(mono, at, kBlock) < loudest / 4) continue;
    if (first < 0) first = at / 44100.0;
    last = (at + kBlock) / 44100.0;
  }
  return {first, last};
}

class RealSound : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run under scripts/test's sound server";
    ASSERT_EQ(output.Open(-1), 0);
    EXPECT_EQ(output.AudioDriver(), "pulseaudio");
    ASSERT_TRUE(output.WaitUntilReady());
  }
  test::TempFolder folder;
  SystemMidiOutput output;
};

TEST_F(RealSound, ANoteSentToTheSynthesizerIsHeard) {
  const std::string path = folder.PathOf("note.wav");
  test::MonitorRecording recording(path);
  ASSERT_TRUE(recording.Started());
  std::this_thread::sleep_for(milliseconds(300));
  output.Send(PackProgramChange(0, 73));
  output.Send(PackNoteOn(0, 69, 127));
  std::this_thread::sleep_for(milliseconds(500));
  output.Send(PackNoteOff(0, 69));
  std::this_thread::sleep_for(milliseconds(500));
  ASSERT_TRUE(recording.Stop());
  const test::WaveContents wave = test::ReadWave(path);
  ASSERT_TRUE(wave.Opened);
  const auto [first, last] = SoundingSpan(wave.Mono);
  ASSERT_GE(first, 0) << "nothing was heard";
  // Half a second held, plus the release; the test's own sleeps time it, so loosely.
  EXPECT_GT(last - first, 0.4);
  EXPECT_LT(last - first, 0.9);
}

TEST_F(RealSound, ASongPlayedToTheEndIsHeardForItsLength) {
  Composer composer(&output);
  for (int c = 0; c < 8; ++c) {
    composer.NoteGrid[2][c] = static_cast<int16_t>(c == 0 ? 58 : 1058);  // A4
    composer.InstrumentGrid[2][c] = 73;
  }
  composer.SetTempo(120);  // 125 ms columns: the note sounds for 8 of them
  SteadyClock clock;
  PlaybackEngine engine(composer, clock);
  struct EndWatch : PlaybackObserver {
    void ColumnPlayed(int) override {}
    void EndReached() override { Ended = true; }
    std::atomic<bool> Ended{false};
  } watch;
  const std::string path = folder.PathOf("song.wav");
  test::MonitorRecording recording(path);
  ASSERT_TRUE(recording.Started());
  {
    PlaybackThread thread(engine, [] { RaiseThreadPriority(); });  // as the window runs it
    thread.Play(&watch);
    std::this_thread::sleep_for(milliseconds(1500));
    thread.Join();
  }
  EXPECT_TRUE(watch.Ended);
  std::this_thread::sleep_for(milliseconds(500));
  ASSERT_TRUE(recording.Stop());
  const test::WaveContents wave = test::ReadWave(path);
  const auto [first, last] = SoundingSpan(wave.Mono);
  ASSERT_GE(first, 0) << "nothing was heard";
  // Eight columns of 125 ms and the release (about 0.1 s): one column fewer or more is outside.
  EXPECT_NEAR(last - first, 1.1, 0.08);
}

// What the server holds queued of the synthesizer's stream, in milliseconds; -1 without one.
long QueuedMs() {
  const std::vector<std::string> streams = test::SinkInputsOf("Orvane Tarnello");
  if (streams.size() != 1) return -1;
  return (test::LatencyUs(streams[0], "Buffer Latency") +
          test::LatencyUs(streams[0], "Sink Latency")) /
         1000;
}

bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return true;
}

// A song is handed to the synthesizer ahead of time and rides out a busy machine on a long
// buffer; once it has ended, a note drawn sounds through the short one again.
TEST_F(RealSound, ASongPlaysThroughTheLongBufferAndLiveNotesThroughTheShortOne) {
  Composer composer(&output);
  for (int c = 0; c < 200; ++c) {
    composer.NoteGrid[2][c] = static_cast<int16_t>(c % 8 == 0 ? 58 : 1058);
    composer.InstrumentGrid[2][c] = 73;
  }
  SteadyClock clock;
  PlaybackEngine engine(composer, clock);
  struct EndWatch : PlaybackObserver {
    void ColumnPlayed(int) override {}
    void PlaybackEnded() override { Ended = true; }
    std::atomic<bool> Ended{false};
  } watch;
  test::MonitorRecording recording(folder.PathOf("long.wav"));
  ASSERT_TRUE(recording.Started());
  PlaybackThread thread(engine, [] { RaiseThreadPriority(); });
  thread.Play(&watch);
  EXPECT_TRUE(recording.WaitForSound(kHeard)) << "the song was not heard";
  EXPECT_TRUE(WaitFor([] { return QueuedMs() >= 150; }))
      << "the server holds " << QueuedMs() << " ms of the song";
  EXPECT_LE(QueuedMs(), 260);
  thread.Stop();
  ASSERT_TRUE(WaitFor([&] { return watch.Ended.load(); }));
  thread.Join();
  EXPECT_TRUE(WaitFor([] { return QueuedMs() >= 0 && QueuedMs() <= 30; }))
      << "after the song the server still holds " << QueuedMs() << " ms";
  recording.Stop();
}

// The device menu closes the output and opens the chosen entry's device, as the window does.
TEST_F(RealSound, ANoteRightAfterTheMapperIsChosenAgainIsHeard) {
  struct Route {
    const char* Name;
    std::vector<int> Entries;  // menu entries chosen, the mapper (entry 0) last
  };
  // This machine has no MIDI port: choosing one fails, and the mapper comes back from nothing.
  for (const Route& route :
       {Route{"the mapper again", {0}}, Route{"a port, then the mapper", {10, 0}}}) {
    SCOPED_TRACE(route.Name);
    Composer composer(&output);
    test::MonitorRecording recording(folder.PathOf("again.wav"));
    ASSERT_TRUE(recording.Started());
    for (int entry : route.Entries) composer.ChooseDevice(entry);
    ASSERT_EQ(output.AudioDriver(), "pulseaudio");
    // At once, as a note drawn right after the choice: it must neither be lost nor wait for
    // the soundfont to load anew.
    output.Send(PackProgramChange(0, 73));
    output.Send(PackNoteOn(0, 69, 127));
    EXPECT_TRUE(recording.WaitForSound(kHeard)) << "the note was not heard";
    output.Send(PackNoteOff(0, 69));
    recording.Stop();
  }
}

TEST_F(RealSound, ANoteSoundingWhenTheMapperIsChosenAgainEnds) {
  Composer composer(&output);
  test::MonitorRecording recording(folder.PathOf("held.wav"));
  ASSERT_TRUE(recording.Started());
  output.Send(PackProgramChange(0, 73));  // a flute sounds for as long as its key is held
  output.Send(PackNoteOn(0, 69, 127));
  ASSERT_TRUE(recording.WaitForSound(kHeard));
  composer.ChooseDevice(0);
  ASSERT_TRUE(output.SoundStreamOpen());
  // The stream closes after a silence, and only once no voice sounds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (output.SoundStreamOpen() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(20));
  EXPECT_FALSE(output.SoundStreamOpen()) << "the note of the closed output sounds on";
}

}  // namespace
}  // namespace orvane::composer
