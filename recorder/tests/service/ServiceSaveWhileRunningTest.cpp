// A save runs off the service's lock on the recording as it was when the save came: the service
// answers meanwhile, the device may close under it, and "stop save" ends it with nothing
// written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/MediaResult.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Milliseconds of a tone at 44100 Hz 16-bit stereo: enough that an MP3 save of it lasts many
// times the one command sent while it runs (silence would be stored sparse, and saved at once).
constexpr std::int64_t kTakeMs = 6000;

class ServiceSaveWhileRunningTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteToneFile(toneFolder_ / "tone.wav", {{440.0, 30.0}}, 0.5);
    TonePlayer tone(toneFolder_ / "tone.wav");
    ASSERT_TRUE(tone.WaitUntilPlaying());
    Send(service_, "open new type waveaudio alias capture");
    Send(service_, kStereo44100);
    ASSERT_TRUE(RecordUntilHearing(service_));
    ASSERT_TRUE(WaitForLength(service_, kTakeMs));
    Send(service_, "stop capture");
  }

  // Starts saving at path on another thread.
  std::future<int> SaveOnAThread(const fs::path& path) {
    return std::async(std::launch::async, [this, path] {
      std::string reply;
      return service_.SendString("save capture \"" + path.string() + "\"", &reply);
    });
  }

  // Waits until the service says the save runs, or the save has ended; true in the first case.
  bool WaitUntilSaving(std::future<int>& save) {
    const auto limit = std::chrono::steady_clock::now() + kSoundDeadline;
    while (std::chrono::steady_clock::now() < limit) {
      if (Send(service_, "status capture saving") == "true") return true;
      if (save.wait_for(1ms) == std::future_status::ready) return false;
    }
    return false;
  }

  ScratchFolder toneFolder_;
  ScratchFolder folder_;
  AudioMediaService service_;
};

TEST_F(ServiceSaveWhileRunningTest, StopSaveWritesNothing) {
  const fs::path path = folder_ / "take.mp3";
  std::ofstream(path) << "earlier";
  std::future<int> save = SaveOnAThread(path);
  ASSERT_TRUE(WaitUntilSaving(save)) << "the save held the service until it was done";
  EXPECT_EQ(Code(service_, "stop save \"" + path.string() + "\""), 0);
  EXPECT_EQ(save.get(), ToCode(MediaResult::kSaveStopped));
  EXPECT_EQ(ReadText(path), "earlier");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1)
      << "a temporary file was left";
  EXPECT_EQ(Code(service_, "stop save \"" + path.string() + "\""),
            ToCode(MediaResult::kUnknownDevice));
}

// The recording closed under a running save is still saved whole.
TEST_F(ServiceSaveWhileRunningTest, ASaveOutlivesTheDeviceItCameFrom) {
  Send(service_, "set capture time format samples");
  const std::int64_t frames = std::stoll(Send(service_, "status capture length"));
  const fs::path path = folder_ / "take.wav";
  std::future<int> save = SaveOnAThread(path);
  WaitUntilSaving(save);
  EXPECT_EQ(Code(service_, "close all"), 0);
  EXPECT_EQ(save.get(), 0);
  WavData wav;
  ASSERT_TRUE(ReadWav(path, &wav));
  EXPECT_EQ(wav.frames, frames);
}

}  // namespace
}  // namespace orvane::recorder::test
