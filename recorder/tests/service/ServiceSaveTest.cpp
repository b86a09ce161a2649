// Saving: the file names commands carry, and saves that fail leaving what was at the path.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "capture/service/AudioMediaService.h"
#include "capture/service/MediaResult.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A recording of about 0.3 s, 44100 Hz 16-bit stereo (some 50 kB).
class ServiceSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    Send(service_, "open new type waveaudio alias capture");
    Send(service_, kStereo44100);
    Send(service_, "record capture");
    std::this_thread::sleep_for(300ms);
    Send(service_, "stop capture");
    Send(service_, "set capture time format samples");
    frames_ = std::stoll(Send(service_, "status capture length"));
    ASSERT_GT(frames_, 4410);
  }
  void WriteEarlierFile(const fs::path& path) { std::ofstream(path) << "earlier"; }
  // Only the named entries are in the folder: no temporary file is left behind.
  void ExpectFolderHoldsOnly(const fs::path& folder, std::set<std::string> names) {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename());
    EXPECT_EQ(found, names);
  }

  ScratchFolder folder_;
  AudioMediaService service_;
  std::int64_t frames_ = 0;
};

TEST_F(ServiceSaveTest, QuotedNamesAreOnlyEverPaths) {
  fs::create_directory(folder_ / "my takes");
  for (const std::string name : {"my takes/first take.wav", "a;b alias midi.wav", "close all",
                                 "say \"hi\".wav", "new"}) {
    std::string quoted;
    for (char c : (folder_ / name).string()) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    Send(service_, "save capture \"" + quoted + "\"");
    WavData wav;
    EXPECT_TRUE(ReadWav(folder_ / name, &wav)) << name;
    EXPECT_EQ(wav.frames, frames_) << name;
  }
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped") << "the device is still open";
}

TEST_F(ServiceSaveTest, ReplacesAnEarlierFile) {
  const fs::path path = folder_ / "take.wav";
  WriteEarlierFile(path);
  Send(service_, "save capture " + path.string());
  WavData wav;
  ASSERT_TRUE(ReadWav(path, &wav));
  EXPECT_EQ(wav.frames, frames_);
  ExpectFolderHoldsOnly(folder_.Path(), {"take.wav"});
}

TEST_F(ServiceSaveTest, FailsIntoAMissingFolderOrBelowAFile) {
  WriteEarlierFile(folder_ / "notes.txt");
  for (const fs::path& path : {folder_ / "missing" / "take.wav", folder_ / "notes.txt" / "take.wav"}) {
    EXPECT_EQ(Code(service_, "save capture \"" + path.string() + "\""),
              ToCode(MediaResult::kSaveFailed))
        << path;
  }
  EXPECT_EQ(ReadText(folder_ / "notes.txt"), "earlier");
  ExpectFolderHoldsOnly(folder_.Path(), {"notes.txt"});
}

TEST_F(ServiceSaveTest, FailsOverAFolderAndLeavesIt) {
  fs::create_directory(folder_ / "take.wav");
  WriteEarlierFile(folder_ / "take.wav" / "inside.txt");
  EXPECT_EQ(Code(service_, "save capture " + (folder_ / "take.wav").string()),
            ToCode(MediaResult::kSaveFailed));
  EXPECT_EQ(ReadText(folder_ / "take.wav" / "inside.txt"), "earlier");
  ExpectFolderHoldsOnly(folder_.Path(), {"take.wav"});
}

// A file size limit makes the write fail as a full disk would, also for root.
TEST_F(ServiceSaveTest, FailsWhenTheDiskIsFullAndKeepsTheEarlierFile) {
  const fs::path path = folder_ / "take.wav";
  WriteEarlierFile(path);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto savedSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int code = Code(service_, "save capture " + path.string());
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, savedSignal);

  EXPECT_EQ(code, ToCode(MediaResult::kSaveFailed));
  EXPECT_EQ(ReadText(path), "earlier");
  ExpectFolderHoldsOnly(folder_.Path(), {"take.wav"});
}

TEST_F(ServiceSaveTest, RefusesNamesThatCannotBePaths) {
  EXPECT_EQ(Code(service_, "save capture \"\""), ToCode(MediaResult::kBadFileName));
  EXPECT_EQ(Code(service_, "save capture " + folder_.Path().string() + "/"),
            ToCode(MediaResult::kBadFileName));
  const char withNul[] = "save capture \"a\0b.wav\"";
  EXPECT_EQ(Code(service_, std::string(withNul, sizeof withNul - 1)),
            ToCode(MediaResult::kBadFileName));
}

}  // namespace
}  // namespace orvane::test
