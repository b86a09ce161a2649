// Recording, status, saving and playback through the real service on the test sound server: a
// tone plays into the null sink, whose monitor is the default input.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/SpoolFile.h"

namespace orvane::recorder::test {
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

// The first frame of the first 100 ms window from `from` on in which `hertz` is plainly the
// strongest of the two tones; -1 when there is none.
std::int64_t FirstWindowOf(const WavData& wav, double hertz, double other, std::size_t from = 0) {
  const std::size_t window = static_cast<std::size_t>(wav.sampleRate) / 10;
  for (std::size_t first = from; first + window <= wav.mono.size(); first += window / 2) {
    const double power = TonePower(wav.mono, wav.sampleRate, hertz, first, window);
    if (power > 1e-3 && power > 100 * TonePower(wav.mono, wav.sampleRate, other, first, window)) {
      return static_cast<std::int64_t>(first);
    }
  }
  return -1;
}

// The recording holds 440 Hz and then 880 Hz; played from a position in the 880 Hz part, a second
// service recording the sink's monitor hears 880 Hz and no 440 Hz. Streams may start late, so the
// test waits for the sound it listens for and finds the 880 Hz part where it was really recorded.
TEST_F(ServiceRecordingTest, PlaysFromAPositionOnTheDefaultOutput) {
  OpenCapture(service_, kStereo44100);
  ASSERT_TRUE(RecordUntilHearing(service_)) << "the recording hears nothing";
  std::optional<TonePlayer> tone;
  WriteToneFile(folder_ / "tones.wav", {{440, 1.0}, {880, 1.5}}, 0.5);
  tone.emplace(folder_ / "tones.wav");
  ASSERT_TRUE(tone->WaitUntilPlaying());
  // The 2.5 s of tones, with room for a late start of the player, counted in what was stored.
  ASSERT_TRUE(WaitForLength(service_, LengthMs(service_) + 4000)) << "the recording stalled";
  Send(service_, "stop capture");
  tone.reset();
  const std::int64_t length = LengthMs(service_);
  Send(service_, "save capture " + (folder_ / "take.wav").string());
  WavData take;
  ASSERT_TRUE(ReadWav(folder_ / "take.wav", &take));
  const std::int64_t at440 = FirstWindowOf(take, 440, 880);
  ASSERT_GE(at440, 0) << "the recording holds the 440 Hz tone";
  const std::int64_t at880 = FirstWindowOf(take, 880, 440, static_cast<std::size_t>(at440));
  ASSERT_GE(at880, 0) << "the recording holds the 880 Hz tone after the 440 Hz one";
  // Well inside the 880 Hz part: past the window that found it and clear of the 440 Hz tone.
  const std::int64_t from = (at880 + 44100 / 5) * 1000 / 44100 + 100;
  ASSERT_LT(from + 500, length);

  AudioMediaService listener;
  OpenCapture(listener, kStereo44100);
  ASSERT_TRUE(RecordUntilHearing(listener)) << "the listener hears nothing";
  const std::int64_t heardBefore = LengthMs(listener);
  Send(service_, "play capture from " + std::to_string(from));
  EXPECT_EQ(Send(service_, "status capture mode"), "playing");
  EXPECT_GE(Number(service_, "status capture position"), from);
  const auto deadline = Clock::now() + kSoundDeadline;
  while (Send(service_, "status capture mode") == "playing" && Clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped") << "the playback ends by itself";
  EXPECT_EQ(Number(service_, "status capture position"), length);
  // The listener has heard the whole playback once it has stored that much more, with a margin
  // for the way through the sink.
  EXPECT_TRUE(WaitForLength(listener, heardBefore + (length - from) + 500));
  Send(listener, "stop capture");

  Send(listener, "save capture " + (folder_ / "heard.wav").string());
  WavData heard;
  ASSERT_TRUE(ReadWav(folder_ / "heard.wav", &heard));
  const double heard880 = TonePower(heard.mono, 44100, 880);
  EXPECT_GE(FirstWindowOf(heard, 880, 440), 0) << "the playback is heard";
  EXPECT_GT(heard880, 100 * TonePower(heard.mono, 44100, 440)) << "only the part from the position";
}

}  // namespace
}  // namespace orvane::recorder::test
