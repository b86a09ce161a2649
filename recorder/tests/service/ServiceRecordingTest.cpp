// Recording, status, saving and playback through the real service on the test sound server: a
// tone plays into the null sink, whose monitor is the default input.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "capture/service/AudioMediaService.h"
#include "capture/service/SpoolFile.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;


class ServiceRecordingTest : public testing::Test {
 protected:
  void OpenCapture(MediaService& service, const std::string& formatCommand) {
    Send(service, "close all");
    Send(service, "open new type waveaudio alias capture");
    Send(service, "seek capture to start");
    Send(service, formatCommand);
  }
  // Records for `duration` and returns how long it really ran, in milliseconds.
  std::int64_t RecordFor(MediaService& service, Clock::duration duration) {
    const auto start = Clock::now();
    Send(service, "record capture");
    std::this_thread::sleep_for(duration);
    Send(service, "stop capture");
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  }
  std::int64_t Number(MediaService& service, const std::string& command) {
    return std::stoll(Send(service, command));
  }

  ScratchFolder folder_;
  AudioMediaService service_;
};

TEST_F(ServiceRecordingTest, RecordsTheToneAndStatusAndSavedFileAgree) {
  WriteToneFile(folder_ / "tone.wav", {{440, 20}}, 0.5);
  TonePlayer tone(folder_ / "tone.wav");
  ASSERT_TRUE(tone.WaitUntilPlaying());
  OpenCapture(service_, kStereo44100);

  const auto start = Clock::now();
  Send(service_, "record capture");
  EXPECT_EQ(Send(service_, "status capture mode"), "recording");
  std::this_thread::sleep_for(400ms);
  Send(service_, "set capture time format ms");
  EXPECT_GT(Number(service_, "status capture length"), 0) << "the length grows while recording";
  std::this_thread::sleep_until(start + 1000ms);
  Send(service_, "stop capture");
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();

  EXPECT_EQ(Send(service_, "status capture mode"), "stopped");
  const std::int64_t milliseconds = Number(service_, "status capture length");
  EXPECT_GE(milliseconds, elapsed - 400);
  EXPECT_LE(milliseconds, elapsed + 20);
  EXPECT_EQ(Number(service_, "status capture position"), milliseconds);
  Send(service_, "set capture time format samples");
  const std::int64_t frames = Number(service_, "status capture length");
  EXPECT_EQ(milliseconds, frames * 1000 / 44100);
  Send(service_, "set capture time format bytes");
  EXPECT_EQ(Number(service_, "status capture length"), frames * 4);
  EXPECT_EQ(Send(service_, "status capture channels"), "2");
  EXPECT_EQ(Send(service_, "status capture bitspersample"), "16");
  EXPECT_EQ(Send(service_, "status capture samplespersec"), "44100");

  Send(service_, "save capture " + (folder_ / "take.wav").string());
  WavData wav;
  ASSERT_TRUE(ReadWav(folder_ / "take.wav", &wav));
  EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.sampleRate, 44100);
  EXPECT_EQ(wav.frames, frames);
  EXPECT_GT(TonePower(wav.mono, 44100, 440), 100 * TonePower(wav.mono, 44100, 1000));
}

TEST_F(ServiceRecordingTest, RecordingAgainAppendsAndRecordingFromTheStartReplaces) {
  WriteToneFile(folder_ / "tone.wav", {{440, 20}}, 0.5);
  TonePlayer tone(folder_ / "tone.wav");
  ASSERT_TRUE(tone.WaitUntilPlaying());
  OpenCapture(service_, kStereo44100);
  Send(service_, "set capture time format ms");

  RecordFor(service_, 400ms);
  const std::int64_t first = Number(service_, "status capture length");
  RecordFor(service_, 400ms);
  const std::int64_t both = Number(service_, "status capture length");
  EXPECT_GT(both, first + 200);
  Send(service_, "seek capture to start");
  RecordFor(service_, 400ms);
  EXPECT_LT(Number(service_, "status capture length"), both - 200);
}

// The recording lives in a file of the temporary folder, not in memory, and the file goes with
// the recording.
TEST_F(ServiceRecordingTest, SpoolFileGrowsWhileRecordingAndGoesWithTheRecording) {
  const std::filesystem::path spoolFolder = folder_ / "tmp";
  std::filesystem::create_directory(spoolFolder);
  const char* savedTmp = std::getenv("TMPDIR");
  const std::string saved = savedTmp != nullptr ? savedTmp : "";
  setenv("TMPDIR", spoolFolder.c_str(), 1);
  auto spoolFiles = [&] {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(spoolFolder)) {
      files.push_back(entry.path());
    }
    return files;
  };

  OpenCapture(service_, kStereo44100);
  Send(service_, "record capture");
  std::this_thread::sleep_for(400ms);
  const auto whileRecording = spoolFiles();
  Send(service_, "stop capture");
  ASSERT_EQ(whileRecording.size(), 1u);
  Send(service_, "set capture time format bytes");
  EXPECT_EQ(std::filesystem::file_size(whileRecording[0]),
            SpoolFile::kHeaderBytes +
                static_cast<std::uintmax_t>(Number(service_, "status capture length")));

  Send(service_, "close all");
  Send(service_, "open new type waveaudio alias capture");
  EXPECT_TRUE(spoolFiles().empty()) << "a new recording discards the old one's file";
  Send(service_, "record capture");
  std::this_thread::sleep_for(100ms);
  Send(service_, "close capture");
  EXPECT_TRUE(spoolFiles().empty()) << "closing during a recording removes its file";

  if (savedTmp != nullptr) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

// The recording holds 440 Hz and then 880 Hz; played from a position in the 880 Hz part, a second
// service recording the sink's monitor hears 880 Hz and no 440 Hz.
TEST_F(ServiceRecordingTest, PlaysFromAPositionOnTheDefaultOutput) {
  // The silence after the tones keeps the sink prompt while the playback is listened to.
  WriteToneFile(folder_ / "tones.wav", {{440, 1.0}, {880, 1.5}, {0, 20}}, 0.5);
  TonePlayer tone(folder_ / "tones.wav");
  ASSERT_TRUE(tone.WaitUntilPlaying());
  const auto tonesStart = Clock::now();
  OpenCapture(service_, kStereo44100);
  Send(service_, "set capture time format ms");
  RecordFor(service_, 2000ms);
  const std::int64_t length = Number(service_, "status capture length");
  ASSERT_GT(length, 1600);

  AudioMediaService listener;
  OpenCapture(listener, kStereo44100);
  std::this_thread::sleep_until(tonesStart + 2600ms);  // the listener must not hear the tones
  Send(listener, "record capture");
  std::this_thread::sleep_for(100ms);
  Send(service_, "play capture from 1300");
  EXPECT_EQ(Send(service_, "status capture mode"), "playing");
  EXPECT_GE(Number(service_, "status capture position"), 1300);
  const auto deadline = Clock::now() + 3s;
  while (Send(service_, "status capture mode") == "playing" && Clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped") << "the playback ends by itself";
  EXPECT_EQ(Number(service_, "status capture position"), length);
  std::this_thread::sleep_for(200ms);
  Send(listener, "stop capture");

  Send(listener, "save capture " + (folder_ / "heard.wav").string());
  WavData heard;
  ASSERT_TRUE(ReadWav(folder_ / "heard.wav", &heard));
  const double at880 = TonePower(heard.mono, 44100, 880);
  EXPECT_GT(at880, 1e-4) << "the playback is heard";
  EXPECT_GT(at880, 100 * TonePower(heard.mono, 44100, 440)) << "only the part from 1300 ms";
}

}  // namespace
}  // namespace orvane::test
