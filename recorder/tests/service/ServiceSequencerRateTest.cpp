// A MIDI file played into a recording sounds at its pitch and speed at every rate the settings
// window offers, also those below what the synthesizer itself renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/MediaResult.h"

namespace orvane::recorder::test {
namespace {

constexpr int kFlute = 73;  // nearly a pure tone: its fundamental is its strongest frequency
constexpr int kTicksPerSecond = 960;
constexpr double kMiddleC = 261.63;

class ServiceSequencerRate : public testing::TestWithParam<int> {};

TEST_P(ServiceSequencerRate, MiddleCSoundsAtItsPitchAndForItsLength) {
  const int rate = GetParam();
  ScratchFolder folder;
  // Held for one second, then a second of silence until the file's end.
  WriteBytes(folder / "c.mid", SingleNoteMidi(kFlute, kTicksPerSecond, 2 * kTicksPerSecond));
  AudioMediaService service;
  Send(service, "open new type waveaudio alias capture");
  Send(service, "set capture alignment 2 bitspersample 16 samplespersec " + std::to_string(rate) +
                    " channels 1 bytespersec " + std::to_string(2 * rate));
  Send(service, "open \"" + (folder / "c.mid").string() + "\" type sequencer alias midi");
  Send(service, "play midi");
  Send(service, "record capture to 1500 wait");
  Send(service, "stop midi");
  // The file's time follows the recording's: 1.5 s recorded, 1.5 s of the file played.
  const int position = std::stoi(Send(service, "status midi position"));
  EXPECT_NEAR(position, 1500, 20);
  Send(service, "save capture " + (folder / "c.wav").string());
  WavData wav;
  ASSERT_TRUE(ReadWav(folder / "c.wav", &wav));
  ASSERT_EQ(wav.sampleRate, rate);
  // 1500 ms, rounded up to a whole frame.
  ASSERT_EQ(wav.frames, (rate * 1500 + 999) / 1000);

  const auto first = static_cast<std::size_t>(rate / 5);
  const auto count = static_cast<std::size_t>(rate * 6 / 10);
  // Up to the highest frequency a take at this rate holds, or where the flute's harmonics are
  // long faint.
  const double strongest =
      StrongestFrequency(wav.mono, rate, 20.0, std::min(rate / 2.0 - 1.0, 4000.0), first, count);
  EXPECT_NEAR(strongest, kMiddleC, 3.0);
  // After the release the note is gone: sound at the right speed ends in time.
  const double held = Rms(wav.mono, first, count);
  const double after =
      Rms(wav.mono, static_cast<std::size_t>(rate * 13 / 10), static_cast<std::size_t>(rate / 5));
  EXPECT_GT(held, 0.01);
  EXPECT_LT(after, held / 10);
}

INSTANTIATE_TEST_SUITE_P(OfferedRates, ServiceSequencerRate,
                         testing::Values(6000, 8000, 11025, 22050, 44100),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Hz";
                         });

}  // namespace
}  // namespace orvane::recorder::test
