// Refused commands, closed devices and failed saves leave nothing behind: neither in the
// temporary folder, where recordings are spooled, nor beside the file a save was asked for.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Every entry below `folder` by its relative path, with its type and size.
std::map<std::string, std::string> Entries(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::file_status status = entry.symlink_status();
    std::string what = std::to_string(static_cast<int>(status.type()));
    if (fs::is_regular_file(status)) what += " " + std::to_string(entry.file_size());
    entries[fs::relative(entry.path(), folder).string()] = what;
  }
  return entries;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// A file size limit makes writing fail as on a full disk, also for root.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedSignal_);
  }

 private:
  rlimit saved_{};
  void (*savedSignal_)(int) = nullptr;
};

// The service's temporary folder is the scratch folder, which also holds the files the commands
// name: a folder with a file in it, an earlier take, a text file, a named pipe.
class LeftoverFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("TMPDIR")) savedTemporary_ = old, hadTemporary_ = true;
    setenv("TMPDIR", folder_.Path().c_str(), 1);
    fs::create_directory(folder_ / "folder");
    WriteBytes(folder_ / "folder" / "inside.txt", {'x'});
    WriteBytes(folder_ / "take.wav", {'e', 'a', 'r', 'l', 'i', 'e', 'r'});
    WriteBytes(folder_ / "text.mid", {'n', 'o', 't', ' ', 'M', 'I', 'D', 'I'});
    ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0600), 0);
    before_ = Entries(folder_.Path());
  }
  void TearDown() override {
    if (hadTemporary_)
      setenv("TMPDIR", savedTemporary_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  // Records about 0.2 s into a newly opened capture device.
  void OpenAndRecord(AudioMediaService& service) {
    Send(service, "open new type waveaudio alias capture");
    Send(service, kStereo44100);
    Send(service, "record capture");
    std::this_thread::sleep_for(200ms);
  }

  ScratchFolder folder_;
  std::map<std::string, std::string> before_;
  std::string savedTemporary_;
  bool hadTemporary_ = false;
};

struct FailureCase {
  const char* name;
  std::function<void(AudioMediaService&, const ScratchFolder&)> commands;
};

TEST_F(LeftoverFilesTest, FailuresLeaveTheFoldersAsTheyWere) {
  const FailureCase failures[] = {
      {"refused commands",
       [](AudioMediaService& s, const ScratchFolder&) {
         EXPECT_NE(Code(s, "record nowhere"), 0);
         EXPECT_NE(Code(s, "open \"take.wav"), 0);
         EXPECT_NE(Code(s, "save nowhere take.wav"), 0);
       }},
      {"a second device under a used alias",
       [this](AudioMediaService& s, const ScratchFolder&) {
         OpenAndRecord(s);
         EXPECT_NE(Code(s, "open new type waveaudio alias capture"), 0);
       }},
      {"a recording closed unsaved",
       [this](AudioMediaService& s, const ScratchFolder&) {
         OpenAndRecord(s);
         Send(s, "stop capture");
         Send(s, "close capture");
       }},
      {"all closed while recording",
       [this](AudioMediaService& s, const ScratchFolder&) {
         OpenAndRecord(s);
         Send(s, "close all");
       }},
      {"the service ended while recording",
       [this](AudioMediaService& s, const ScratchFolder&) { OpenAndRecord(s); }},
      {"saves that fail",
       [this](AudioMediaService& s, const ScratchFolder& f) {
         OpenAndRecord(s);
         Send(s, "stop capture");
         for (const fs::path& path : {f / "missing" / "take.wav", f / "folder", f / "pipe"})
           EXPECT_NE(Code(s, "save capture " + Quoted(path)), 0) << path;
         FullDisk full;
         EXPECT_NE(Code(s, "save capture " + Quoted(f / "take.wav")), 0);
       }},
      {"sequencer files that do not open",
       [](AudioMediaService& s, const ScratchFolder& f) {
         for (const fs::path& path : {f / "text.mid", f / "pipe", f / "folder", f / "none.mid"})
           EXPECT_NE(Code(s, "open " + Quoted(path) + " type sequencer alias midi"), 0) << path;
       }},
  };
  for (const FailureCase& failure : failures) {
    {
      AudioMediaService service;
      failure.commands(service, folder_);
    }
    EXPECT_EQ(Entries(folder_.Path()), before_) << "after: " << failure.name;
  }
}

}  // namespace
}  // namespace orvane::recorder::test
