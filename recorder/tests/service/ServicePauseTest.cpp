// Pausing a recording on the test sound server: a tone plays into the null sink all along; the
// take leaves the pause out, its length stands while paused, the level still reads the input,
// and the saved file joins the tone before and after the pause without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/MediaResult.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::int64_t Number(MediaService& service, const std::string& command) {
  return std::stoll(Send(service, command));
}

std::int64_t LengthFrames(MediaService& service) {
  Send(service, "set capture time format samples");
  const std::int64_t frames = Number(service, "status capture length");
  Send(service, "set capture time format ms");
  return frames;
}

// Waits until the length reads the same twice in a row: the buffer under way when the pause
// came has come in. -1 when it never did within kSoundDeadline.
std::int64_t StandingLength(MediaService& service) {
  const auto start = Clock::now();
  std::int64_t last = LengthFrames(service);
  while (Clock::now() - start < kSoundDeadline) {
    std::this_thread::sleep_for(300ms);
    const std::int64_t now = LengthFrames(service);
    if (now == last) return now;
    last = now;
  }
  return -1;
}

double LargestStep(const std::vector<float>& samples, std::size_t first, std::size_t last) {
  double largest = 0;
  for (std::size_t n = first + 1; n < last && n < samples.size(); ++n) {
    largest = std::max(largest, static_cast<double>(std::fabs(samples[n] - samples[n - 1])));
  }
  return largest;
}

TEST(ServicePause, LeavesThePauseOutAndJoinsTheToneWithoutAStep) {
  ScratchFolder folder;
  AudioMediaService service;
  WriteToneFile(folder / "tone.wav", {{440, 120}}, 0.5);
  // The player's own latency: a player that runs dry would put steps of its own in the tone.
  TonePlayer tone(folder / "tone.wav", {}, false);
  ASSERT_TRUE(tone.WaitUntilPlaying());
  Send(service, "open new type waveaudio alias capture");
  Send(service, kStereo44100);
  const auto started = Clock::now();
  ASSERT_TRUE(RecordUntilHearing(service));
  ASSERT_TRUE(WaitForLength(service, 1500));

  Send(service, "pause capture");
  const auto paused = Clock::now();
  EXPECT_EQ(Send(service, "status capture mode"), "paused");
  EXPECT_EQ(Code(service, "pause capture"), 0) << "pausing again changes nothing";
  const std::int64_t seam = StandingLength(service);
  ASSERT_GT(seam, 44100);
  // The meter still reads the tone, which the take leaves out.
  Number(service, "status capture level");
  bool heard = false;
  while (!heard && Clock::now() - paused < kSoundDeadline) {
    std::this_thread::sleep_for(50ms);
    heard = Number(service, "status capture level") > 32768 / 4;
  }
  EXPECT_TRUE(heard) << "no level while paused";
  std::this_thread::sleep_until(paused + 1500ms);
  EXPECT_EQ(LengthFrames(service), seam) << "the length stands while paused";

  Send(service, "resume capture");
  const auto resumed = Clock::now();
  EXPECT_EQ(Send(service, "status capture mode"), "recording");
  ASSERT_TRUE(WaitForLength(service, seam * 1000 / 44100 + 1500));
  Send(service, "stop capture");
  const auto stopped = Clock::now();
  EXPECT_EQ(Code(service, "resume capture"), ToCode(MediaResult::kNotRecording));

  const std::int64_t frames = LengthFrames(service);
  const auto recordedMs = std::chrono::duration_cast<std::chrono::milliseconds>((paused - started) +
                                                                                (stopped - resumed))
                              .count();
  // The take starts when its stream delivers, a little after the command; pause and resume
  // take effect at the stream's next buffer.
  EXPECT_LE(frames * 1000 / 44100, recordedMs + 300) << "the pause was recorded";
  EXPECT_GE(frames * 1000 / 44100, recordedMs - 600 * kSlowdown);

  Send(service, "save capture " + (folder / "take.wav").string());
  WavData wav;
  ASSERT_TRUE(ReadWav(folder / "take.wav", &wav));
  ASSERT_EQ(wav.frames, frames);
  const auto at = static_cast<std::size_t>(seam);
  ASSERT_GT(wav.mono.size(), at + 10000);
  // The tone's own steps, in half a second before the seam, against the steps across it.
  const double toneStep = LargestStep(wav.mono, at - 30000, at - 8000);
  EXPECT_GT(toneStep, 0.02) << "the tone was recorded";
  EXPECT_LE(LargestStep(wav.mono, at - 8000, at + 8000), toneStep * 1.01 + 2.0 / 32768);
}

}  // namespace
}  // namespace orvane::recorder::test
