// Every format the recorder's settings offer records and saves a readable WAV file of that
// format, and the numbers of a format command must agree with each other.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/MediaResult.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;

// Records a playing tone in each combination of five rates, mono or stereo, and 8 or 16 bits, then
// compares what the service reports with what the saved file holds. The format commands are built
// here from three numbers, from which the other two are derived. One tone player serves the whole
// parameterized suite, while each test has its own service. A second fixture needs no sound: it
// sends written-out commands that must be refused and reads the format back afterwards.
std::string FormatCommand(int rate, int channels, int bits) {
  // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 frames a second that makes 176400
  // bytes per second.
  const int alignment = channels * bits / 8;
  return "set capture alignment " + std::to_string(alignment) + " bitspersample " +
         std::to_string(bits) + " samplespersec " + std::to_string(rate) + " channels " +
         std::to_string(channels) + " bytespersec " + std::to_string(alignment * rate);
}

class ServiceFormatTest : public testing::TestWithParam<std::tuple<int, int, int>> {
 protected:
  // Runs once before the first combination, so the wait for the player to start is not repeated
  // for all twenty.
  static void SetUpTestSuite() {
    folder_ = new ScratchFolder();
    WriteToneFile(*folder_ / "tone.wav", {{440, 30}}, 0.3);
    tone_ = new TonePlayer(*folder_ / "tone.wav");
    ASSERT_TRUE(tone_->WaitUntilPlaying());
  }
  // The player goes first, because the file it plays lies in the folder.
  static void TearDownTestSuite() {
    delete tone_;
    delete folder_;
  }

  static ScratchFolder* folder_;
  static TonePlayer* tone_;
  AudioMediaService service_;
};

ScratchFolder* ServiceFormatTest::folder_ = nullptr;
TonePlayer* ServiceFormatTest::tone_ = nullptr;

TEST_P(ServiceFormatTest, RecordsAndSavesAReadableWavOfTheFormat) {
  const auto [rate, channels, bits] = GetParam();
  Send(service_, "close all");
  Send(service_, "open new type waveaudio alias capture");
  Send(service_, "seek capture to start");
  Send(service_, FormatCommand(rate, channels, bits));
  Send(service_, "record capture");
  ASSERT_TRUE(WaitForLength(service_, 300)) << "the recording stalled";
  Send(service_, "stop capture");

  EXPECT_EQ(Send(service_, "status capture samplespersec"), std::to_string(rate));
  EXPECT_EQ(Send(service_, "status capture channels"), std::to_string(channels));
  EXPECT_EQ(Send(service_, "status capture bitspersample"), std::to_string(bits));
  // In samples the length counts frames, whatever the number of channels, so it can be compared
  // exactly with the file's frame count. It is read after the stop, when the recording no longer
  // grows.
  Send(service_, "set capture time format samples");
  const std::int64_t frames = std::stoll(Send(service_, "status capture length"));

  // The folder is shared by the suite, so the name carries all three parameters to keep the takes
  // apart.
  const auto path = *folder_ / ("take-" + std::to_string(rate) + "-" + std::to_string(channels) +
                                "-" + std::to_string(bits) + ".wav");
  Send(service_, "save capture " + path.string());
  WavData wav;
  ASSERT_TRUE(ReadWav(path, &wav));
  // WAV stores 8-bit samples unsigned and 16-bit samples signed, hence the two subtypes.
  EXPECT_EQ(wav.format, SF_FORMAT_WAV | (bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16));
  EXPECT_EQ(wav.channels, channels);
  EXPECT_EQ(wav.sampleRate, rate);
  EXPECT_EQ(wav.frames, frames);
  // 1000 Hz serves as the reference where no tone plays. Both frequencies stay below 3000 Hz, half
  // of the lowest rate, so the check holds for every combination.
  EXPECT_GT(TonePower(wav.mono, rate, 440), 100 * TonePower(wav.mono, rate, 1000));
  // The sine of amplitude 0.3 has an RMS of 0.21 from the first frame on. Signed bytes taken for
  // unsigned ones would make a loud square wave of it.
  const double rms = Rms(wav.mono, 0, wav.mono.size());
  // The lower bound catches missing sound: with half the take silent, the RMS falls from 0.21 to
  // 0.15.
  EXPECT_GT(rms, 0.15);
  EXPECT_LT(rms, 0.25);
}

INSTANTIATE_TEST_SUITE_P(SettingsChoices, ServiceFormatTest,
                         testing::Combine(testing::Values(44100, 22050, 11025, 8000, 6000),
                                          testing::Values(1, 2), testing::Values(8, 16)));

class ServiceFormatCommandTest : public testing::Test {
 protected:
  void SetUp() override { Send(service_, "open new type waveaudio alias capture"); }
  AudioMediaService service_;
};

// Most rows break one rule and keep the other numbers in agreement, so that no other check can
// refuse them first. An alignment of 3 is wrong for 16-bit mono although 3 * 22050 is 66150, and
// 44101 is one byte per second too many. The 24-bit and three-channel rows are consistent in
// themselves but not supported. The last count is 2^32 + 2, which would become a valid 2 if it
// were cut to 32 bits.
TEST_F(ServiceFormatCommandTest, RefusesFormatsThatAreNotConsistentPcmAndKeepsTheFormerOne) {
  // Differs from the format of a new recording, so a refusal that fell back to that one would show
  // in the queries below.
  Send(service_, FormatCommand(22050, 2, 8));
  for (const char* command : {
           "set capture alignment 3 bitspersample 16 samplespersec 22050 channels 1 bytespersec "
           "66150",
           "set capture alignment 2 bitspersample 16 samplespersec 22050 channels 1 bytespersec "
           "44101",
           "set capture alignment 3 bitspersample 24 samplespersec 22050 channels 1 bytespersec "
           "66150",
           "set capture alignment 3 bitspersample 8 samplespersec 22050 channels 3 bytespersec "
           "66150",
           "set capture alignment 2 bitspersample 16 samplespersec 0 channels 1 bytespersec 0",
           "set capture alignment 2 bitspersample 16 samplespersec 999999 channels 1 bytespersec "
           "1999998",
           "set capture alignment 0 bitspersample 4 samplespersec 8000 channels 1 bytespersec 0",
           "set capture channels 4294967298",
       }) {
    EXPECT_EQ(Code(service_, command), ToCode(MediaResult::kInconsistentFormat)) << command;
  }
  EXPECT_EQ(Send(service_, "status capture samplespersec"), "22050");
  EXPECT_EQ(Send(service_, "status capture channels"), "2");
  EXPECT_EQ(Send(service_, "status capture bitspersample"), "8");
  // Derived from the kept format: 2 channels of 8 bits make 2 bytes per frame, and 2 * 22050 is
  // 44100.
  EXPECT_EQ(Send(service_, "status capture alignment"), "2");
  EXPECT_EQ(Send(service_, "status capture bytespersec"), "44100");
}

// No format command is sent here, so the answers are what the open alone sets up.
TEST_F(ServiceFormatCommandTest, ANewRecordingIsElevenKilohertzEightBitMono) {
  EXPECT_EQ(Send(service_, "status capture samplespersec"), "11025");
  EXPECT_EQ(Send(service_, "status capture bitspersample"), "8");
  EXPECT_EQ(Send(service_, "status capture channels"), "1");
  EXPECT_EQ(Send(service_, "status capture length"), "0");
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped");
}

}  // namespace
}  // namespace orvane::recorder::test
