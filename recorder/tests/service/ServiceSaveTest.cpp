// Saving: the file names commands carry, and saves that fail leaving what was at the path.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/MediaResult.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A recording of about 0.3 s, 44100 Hz 16-bit stereo (some 50 kB).
class ServiceSaveTest : public testing::Test {
 protected:
  // Each test starts with a stopped take whose length in sample frames is in frames_. The time
  // format stays at samples, so that number compares directly with the frame count of a saved WAV.
  void SetUp() override {
    Send(service_, "open new type waveaudio alias capture");
    Send(service_, kStereo44100);
    Send(service_, "record capture");
    std::this_thread::sleep_for(300ms);
    Send(service_, "stop capture");
    Send(service_, "set capture time format samples");
    frames_ = std::stoll(Send(service_, "status capture length"));
    // More than 4410 frames is over 0.1 s. At 4 bytes a frame that is more than 17640 bytes, so
    // the take cannot fit under the 16384 byte limit of the full disk test.
    ASSERT_GT(frames_, 4410);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next command runs.
  void WriteEarlierFile(const fs::path& path) { std::ofstream(path) << "earlier"; }
  // Only the named entries are in the folder: no temporary file is left behind.
  void ExpectFolderHoldsOnly(const fs::path& folder, std::set<std::string> names) {
    // Looks at one level only, so a subfolder counts by its own name. Sets compare without regard
    // to the order in which the directory lists its entries.
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename());
    EXPECT_EQ(found, names);
  }

  ScratchFolder folder_;
  AudioMediaService service_;
  std::int64_t frames_ = 0;
};

// Every name holds something the command language could read as syntax: spaces, a semicolon, a
// word such as alias or new, a whole command, or quotes.
TEST_F(ServiceSaveTest, QuotedNamesAreOnlyEverPaths) {
  fs::create_directory(folder_ / "my takes");
  for (const std::string name :
       {"my takes/first take.wav", "a;b alias midi.wav", "close all", "say \"hi\".wav", "new"}) {
    std::string quoted;
    // A quote inside a quoted name is written twice: say "hi".wav goes out as say ""hi"".wav.
    for (char c : (folder_ / name).string())
      quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    Send(service_, "save capture \"" + quoted + "\"");
    WavData wav;
    EXPECT_TRUE(ReadWav(folder_ / name, &wav)) << name;
    EXPECT_EQ(wav.frames, frames_) << name;
  }
  // Had the name "close all" run as a command, there would be no capture left to answer.
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped") << "the device is still open";
}

// The save command's quality reaches the encoder, a value out of range is refused before
// anything is written, and the file's date is when the take began.
TEST_F(ServiceSaveTest, CarriesTheQualityAndTheTakesStart) {
  const auto before = std::chrono::system_clock::now();
  Send(service_, "save capture \"" + (folder_ / "q00.ogg").string() + "\" quality 0");
  Send(service_, "save capture \"" + (folder_ / "q10.ogg").string() + "\" quality 10");
  // Both files hold the same take, so only the quality can make their sizes differ.
  EXPECT_LT(fs::file_size(folder_ / "q00.ogg"), fs::file_size(folder_ / "q10.ogg"));
  // Quality 10 was accepted above, so 11 is the first value past the range.
  for (const char* refused : {" quality 11", " flaclevel 9"}) {
    std::string reply;
    EXPECT_EQ(service_.SendString(
                  "save capture \"" + (folder_ / "x.flac").string() + "\"" + refused, &reply),
              ToCode(MediaResult::kBadNumber))
        << refused;
  }
  EXPECT_FALSE(fs::exists(folder_ / "x.flac"));

  SF_INFO info{};
  SNDFILE* file = sf_open((folder_ / "q00.ogg").c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  // The string belongs to the open file and may be null, so it is copied before sf_close.
  const char* date = sf_get_string(file, SF_STR_DATE);
  const std::string text = date == nullptr ? "" : date;
  sf_close(file);
  // The take was recorded in SetUp, within the last seconds; its start is written to the second.
  std::tm local{};
  ASSERT_NE(strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &local), nullptr) << text;
  // The text carries no time zone or daylight saving mark, so mktime has to work it out. Left at
  // 0, a summer time would come out an hour late and land after `before`.
  local.tm_isdst = -1;
  const auto start = std::chrono::system_clock::from_time_t(std::mktime(&local));
  EXPECT_LE(start, before);
  EXPECT_GT(start, before - 60s);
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
  // The second path uses a regular file as if it were a folder.
  for (const fs::path& path :
       {folder_ / "missing" / "take.wav", folder_ / "notes.txt" / "take.wav"}) {
    EXPECT_EQ(Code(service_, "save capture \"" + path.string() + "\""),
              ToCode(MediaResult::kSaveFailed))
        << path;
  }
  EXPECT_EQ(ReadText(folder_ / "notes.txt"), "earlier");
  ExpectFolderHoldsOnly(folder_.Path(), {"notes.txt"});
}

TEST_F(ServiceSaveTest, FailsOverAFolderAndLeavesIt) {
  // The folder is not empty, so its content shows whether the save touched it.
  fs::create_directory(folder_ / "take.wav");
  WriteEarlierFile(folder_ / "take.wav" / "inside.txt");
  EXPECT_EQ(Code(service_, "save capture " + (folder_ / "take.wav").string()),
            ToCode(MediaResult::kNotReplaceable));
  EXPECT_EQ(ReadText(folder_ / "take.wav" / "inside.txt"), "earlier");
  ExpectFolderHoldsOnly(folder_.Path(), {"take.wav"});
}

// A file size limit makes the write fail as a full disk would, also for root.
TEST_F(ServiceSaveTest, FailsWhenTheDiskIsFullAndKeepsTheEarlierFile) {
  const fs::path path = folder_ / "take.wav";
  WriteEarlierFile(path);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process; ignored, it lets the write past the limit return an error
  // instead.
  const auto savedSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit drops. The hard limit stays, so the old value can be set again without
  // privileges.
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for the whole process, so the result is kept and checked only after the limit
  // and the signal handler are back.
  const int code = Code(service_, "save capture " + path.string());
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, savedSignal);

  EXPECT_EQ(code, ToCode(MediaResult::kSaveFailed));
  EXPECT_EQ(ReadText(path), "earlier");
  ExpectFolderHoldsOnly(folder_.Path(), {"take.wav"});
}

// Only the user's own writable regular file is ever replaced; anything else stays as it was.
TEST_F(ServiceSaveTest, RefusesToReplaceWhatIsNotTheUsersRegularFile) {
  struct Case {
    const char* name;
    // Puts the obstacle at the given path. An ASSERT in it leaves only the lambda, not the test.
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"read-only file",
       [this](const fs::path& p) {
         WriteEarlierFile(p);
         // This case also runs as root, who could write the file in spite of its permissions; it
         // must be refused there too.
         fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       }},
      {"link to a pipe",
       [this](const fs::path& p) {
         ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0600), 0);
         // The relative target resolves against the link's own folder, where the pipe was just
         // made.
         fs::create_symlink("fifo", p);
       }},
      // A device node of its own (the null device's numbers): only root may make one, and
      // only root could wrongly replace one.
      {"device",
       [](const fs::path& p) {
         ASSERT_EQ(mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
       }},
  };
  for (const Case& c : cases) {
    if (std::string_view(c.name) == "device" && geteuid() != 0) continue;
    SCOPED_TRACE(c.name);
    const fs::path path = folder_ / "take.wav";
    c.make(path);
    struct stat before {};
    // lstat does not follow links, so in the link case the link itself is compared, not the pipe.
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    EXPECT_EQ(Code(service_, "save capture " + path.string()),
              ToCode(MediaResult::kNotReplaceable));
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    // A new file renamed over the path would bring another inode. The mode covers the file type as
    // well as the permissions.
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    fs::remove(path);
    // Only the link case makes this pipe; for the others remove finds nothing and reports no
    // error.
    fs::remove(folder_ / "fifo");
    ExpectFolderHoldsOnly(folder_.Path(), {});
  }
}

// A link stays a link: its target is replaced in the target's folder, with its permissions.
TEST_F(ServiceSaveTest, ReplacesTheTargetOfALinkAndKeepsPermissions) {
  fs::create_directory(folder_ / "real");
  const fs::path target = folder_ / "real" / "take.wav";
  WriteEarlierFile(target);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/take.wav", folder_ / "relative.wav");
  // Two hops: chain.wav leads to relative.wav, which leads to real/take.wav.
  fs::create_symlink(folder_ / "relative.wav", folder_ / "chain.wav");
  for (const char* link : {"relative.wav", "chain.wav"}) {
    SCOPED_TRACE(link);
    // The first pass leaves a good WAV behind. A fresh target makes the second pass prove its own
    // save and its own permissions.
    fs::remove(target);
    WriteEarlierFile(target);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Code(service_, "save capture " + (folder_ / link).string()), 0);
    EXPECT_TRUE(fs::is_symlink(folder_ / link));
    WavData wav;
    ASSERT_TRUE(ReadWav(target, &wav));
    EXPECT_EQ(wav.frames, frames_);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The temporary file would be in the target's folder, so leftovers are looked for here as well
    // as beside the links.
    ExpectFolderHoldsOnly(folder_ / "real", {"take.wav"});
  }
  ExpectFolderHoldsOnly(folder_.Path(), {"real", "relative.wav", "chain.wav"});
}

// The temporary file beside the target must fit wherever the target's own name fits.
TEST_F(ServiceSaveTest, SavesUnderTheLongestNameTheFolderTakes) {
  const long nameMax = pathconf(folder_.Path().c_str(), _PC_NAME_MAX);
  // pathconf gives -1 on an error or when there is no limit; this stops the test before that turns
  // into a huge size.
  ASSERT_GT(nameMax, 20);
  for (const std::size_t length : {std::size_t{234}, static_cast<std::size_t>(nameMax)}) {
    // The suffix takes four of the characters: length 234 gives 230 times n and then .wav.
    const std::string name = std::string(length - 4, 'n') + ".wav";
    const fs::path path = folder_ / name;
    EXPECT_EQ(Code(service_, "save capture " + path.string()), 0) << length;
    WavData wav;
    EXPECT_TRUE(ReadWav(path, &wav)) << length;
    // The first save found the name free; this one has to replace a file under the same long name.
    WriteEarlierFile(path);
    EXPECT_EQ(Code(service_, "save capture " + path.string()), 0) << length << ", replacing";
    EXPECT_TRUE(ReadWav(path, &wav)) << length;
    ExpectFolderHoldsOnly(folder_.Path(), {name});
    fs::remove(path);
  }
}

TEST_F(ServiceSaveTest, RefusesNamesThatCannotBePaths) {
  EXPECT_EQ(Code(service_, "save capture \"\""), ToCode(MediaResult::kBadFileName));
  EXPECT_EQ(Code(service_, "save capture " + folder_.Path().string() + "/"),
            ToCode(MediaResult::kBadFileName));
  const char withNul[] = "save capture \"a\0b.wav\"";
  // The explicit size carries the NUL inside the name and drops the literal's own terminator.
  // Passed as a plain C string, the command would end after the a.
  EXPECT_EQ(Code(service_, std::string(withNul, sizeof withNul - 1)),
            ToCode(MediaResult::kBadFileName));
}

}  // namespace
}  // namespace orvane::recorder::test
