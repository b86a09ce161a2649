// The level of a recording ("status capture level") on the test sound server: the peak of what
// was recorded since the last read, on the 16-bit scale, whatever the recording's format.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Anything at or below this is silence to the meter (about -60 dBFS).
constexpr std::int64_t kNearZero = 32;

std::int64_t Level(MediaService& service) {
  return std::stoll(Send(service, "status capture level"));
}

// Reads the level until `wanted` holds for a reading; false when none did within kSoundDeadline.
template <typename Wanted>
bool WaitForLevel(MediaService& service, Wanted wanted, std::int64_t* last) {
  const auto start = Clock::now();
  while (Clock::now() - start < kSoundDeadline) {
    *last = Level(service);
    if (wanted(*last)) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

struct LevelFormat {
  const char* name;
  const char* formatCommand;
};

class ServiceLevelTest : public testing::TestWithParam<LevelFormat> {
 protected:
  ScratchFolder folder_;
  AudioMediaService service_;
};

TEST_P(ServiceLevelTest, ReadsTheToneWhileItPlaysAndNearZeroInSilence) {
  WriteToneFile(folder_ / "tone.wav", {{440, 60}}, 0.5);
  Send(service_, "open new type waveaudio alias capture");
  Send(service_, GetParam().formatCommand);
  EXPECT_EQ(Level(service_), 0) << "not recording";
  ASSERT_TRUE(RecordUntilHearing(service_));
  ASSERT_TRUE(WaitForLength(service_, 300));
  std::int64_t level = -1;
  EXPECT_LE(Level(service_), kNearZero) << "nothing plays yet";
  {
    TonePlayer tone(folder_ / "tone.wav");
    ASSERT_TRUE(tone.WaitUntilPlaying());
    // The tone's peak is half of full scale; an 8-bit recording rounds it to 1/128.
    ASSERT_TRUE(WaitForLevel(
        service_, [](std::int64_t l) { return l > kNearZero; }, &level));
    std::int64_t loudest = level;
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(50ms);
      loudest = std::max(loudest, Level(service_));
    }
    EXPECT_GE(loudest, 32768 * 45 / 100);
    EXPECT_LE(loudest, 32768 * 55 / 100);
  }
  // Once the player has gone, the sink is silent again; a level that is never taken afresh
  // would keep the tone's peak.
  EXPECT_TRUE(WaitForLevel(
      service_, [](std::int64_t l) { return l <= kNearZero; }, &level))
      << "last level " << level;
  Send(service_, "stop capture");
  EXPECT_EQ(Level(service_), 0) << "stopped";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ServiceLevelTest,
    testing::Values(LevelFormat{"Stereo16Bit44100", kStereo44100},
                    LevelFormat{"Mono8Bit22050",
                                "set capture alignment 1 bitspersample 8 "
                                "samplespersec 22050 channels 1 bytespersec 22050"}),
    [](const testing::TestParamInfo<LevelFormat>& info) { return info.param.name; });

// A MIDI file played into the recording replaces the input: the level is the music's, not that
// of a loud tone playing into the input meanwhile.
TEST(ServiceLevel, OfAMidiFileIsThatOfItsSoundNotOfTheInput) {
  ScratchFolder folder;
  AudioMediaService service;
  WriteToneFile(folder / "loud.wav", {{440, 60}}, 0.9);
  TonePlayer loud(folder / "loud.wav");
  ASSERT_TRUE(loud.WaitUntilPlaying());
  constexpr int kChurchOrgan = 19;  // sounds for as long as the key is held
  WriteBytes(folder / "organ.mid", SingleNoteMidi(kChurchOrgan, 960 * 30, 960 * 30));
  Send(service, "open new type waveaudio alias capture");
  Send(service,
       "set capture alignment 2 bitspersample 16 samplespersec 22050 channels 1 "
       "bytespersec 44100");
  Send(service, "open \"" + (folder / "organ.mid").string() + "\" type sequencer alias midi");
  WaitUntilReady(service, "midi");
  Send(service, "play midi");
  ASSERT_TRUE(RecordUntilHearing(service));
  ASSERT_TRUE(WaitForLength(service, 300));
  // Buffers of the input that came before the music took over may have been measured.
  Level(service);
  std::this_thread::sleep_for(200ms);
  std::int64_t loudest = 0;
  for (int i = 0; i < 10; ++i) {
    std::this_thread::sleep_for(50ms);
    const std::int64_t level = Level(service);
    EXPECT_LT(level, 32768 / 2) << "the input's tone, read " << i;
    loudest = std::max(loudest, level);
  }
  EXPECT_GT(loudest, kNearZero) << "the organ";
  Send(service, "stop capture");
  Send(service, "stop midi");
}

}  // namespace
}  // namespace orvane::recorder::test
