// Recordings left behind by a recorder that died: found, saved and discarded, while the spool of
// a recorder that still runs is left alone.
#include "service/SpoolRecovery.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/SpoolFile.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// orvane-quenlo's media console in a child process recording into `spoolFolder`.
class RecordingConsole {
 public:
  // Two pipes become the console's standard input and output, so Send can talk to it. If a pipe or
  // the fork fails, pid_ stays at or becomes -1, so a test has to check Pid() before its first
  // Send.
  explicit RecordingConsole(const fs::path& spoolFolder) {
    // The console program is looked for in the folder of the running test binary, whatever the
    // working directory is.
    const std::string program =
        (fs::read_symlink("/proc/self/exe").parent_path() / "orvane-quenlo").string();
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      // Set after the fork, so only the console sees this TMPDIR and the test process keeps its
      // own.
      setenv("TMPDIR", spoolFolder.c_str(), 1);
      execl(program.c_str(), program.c_str(), "--mci", static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
      // the test process; the parent then reads end of file and Send gives "(no answer)".
      _exit(127);
    }
    // The parent gives up the child's ends. If it kept fromChild[1] open, fgets would block after
    // the console's death instead of seeing end of file.
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
  }
  ~RecordingConsole() {
    Kill();
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
  }
  pid_t Pid() const { return pid_; }
  // Sends a command and returns the console's answer line.
  std::string Send(const std::string& command) {
    // Command and answer go in lockstep, one line each. The stream to a pipe is fully buffered, so
    // without the flush fgets would wait for the answer to a command not yet sent.
    std::fprintf(in_, "%s\n", command.c_str());
    std::fflush(in_);
    char line[256] = {};
    if (std::fgets(line, sizeof line, out_) == nullptr) return "(no answer)";
    std::string answer(line);
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }
  // SIGKILL cannot be caught, so the console gets no chance to tidy up its spool. waitpid returns
  // once the process is gone, and the reset to -1 makes the destructor's second call do nothing.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  // Named from the console's side: this class writes to in_ and reads from out_.
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

TEST(SpoolRecovery, ARecordingOfAKilledRecorderIsFoundSavedAndDiscarded) {
  ScratchFolder folder;
  const fs::path spools = folder / "spools";
  fs::create_directory(spools);
  // Neither a stranger's file with a spool's name nor a pipe (which must not block) is a spool.
  {
    std::FILE* junk = std::fopen((spools / "orvane-recording-junk").c_str(), "w");
    std::fputs("not a recording at all, but longer than a header", junk);
    std::fclose(junk);
  }
  ASSERT_EQ(mkfifo((spools / "orvane-recording-pipe").c_str(), 0600), 0);

  RecordingConsole console(spools);
  ASSERT_GT(console.Pid(), 0);
  ASSERT_EQ(console.Send("open new type waveaudio alias capture"), "0");
  ASSERT_EQ(console.Send(kStereo44100), "0");
  ASSERT_EQ(console.Send("record capture"), "0");
  std::this_thread::sleep_for(700ms);
  const std::vector<LeftOverSpool> whileAlive = FindLeftOverSpools(spools.string());
  std::string livePath;
  // The spool's name is not known here, so it is found by elimination: the pipe is not a regular
  // file, and the junk file is skipped by name.
  for (const auto& entry : fs::directory_iterator(spools)) {
    if (entry.is_regular_file() && entry.path().filename() != "orvane-recording-junk") {
      livePath = entry.path().string();
    }
  }
  // The same calls succeed on this path after the kill, so it is the living owner that makes them
  // fail here.
  EXPECT_EQ(DiscardLeftOverSpool(livePath), MediaResult::kFileUnreadable);
  EXPECT_EQ(SaveLeftOverSpool(livePath, (folder / "early.wav").string()),
            MediaResult::kFileUnreadable);
  // Kill resets the stored process id, so it is copied first for the comparison with ownerProcess.
  const pid_t owner = console.Pid();
  console.Kill();

  EXPECT_TRUE(whileAlive.empty()) << "a running recorder's spool is not left over";
  ASSERT_FALSE(livePath.empty());
  const std::vector<LeftOverSpool> found = FindLeftOverSpools(spools.string());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, livePath);
  EXPECT_EQ(found[0].ownerProcess, owner);
  EXPECT_EQ(found[0].format, (PcmFormat{2, 16, 44100}));
  // The writer stores every tenth of a second; 0.7 s of recording leaves at least 0.3 s.
  EXPECT_GT(found[0].frames, 44100u * 3 / 10);
  // A frame takes 4 bytes (2 channels of 16 bits), so 13230 frames would make 52920 bytes after
  // the header.
  EXPECT_EQ(fs::file_size(livePath), SpoolFile::kHeaderBytes + found[0].frames * 4);

  const fs::path wav = folder / "recovered.wav";
  ASSERT_EQ(SaveLeftOverSpool(found[0].path, wav.string()), MediaResult::kOk);
  WavData data;
  ASSERT_TRUE(ReadWav(wav, &data));
  EXPECT_EQ(data.sampleRate, 44100);
  EXPECT_EQ(data.channels, 2);
  EXPECT_EQ(data.frames, static_cast<std::int64_t>(found[0].frames));

  // Saving leaves the spool in place; it goes only when discarded.
  EXPECT_EQ(DiscardLeftOverSpool(found[0].path), MediaResult::kOk);
  EXPECT_FALSE(fs::exists(found[0].path));
  EXPECT_TRUE(FindLeftOverSpools(spools.string()).empty());
  EXPECT_EQ(DiscardLeftOverSpool((spools / "orvane-recording-junk").string()),
            MediaResult::kFileUnreadable);
  EXPECT_TRUE(fs::exists(spools / "orvane-recording-junk"));
}

// "close capture keep" leaves a take that holds sound as a left-over, saved or not as it was;
// "close capture" and an empty take leave nothing.
TEST(SpoolRecovery, AKeptTakeIsLeftOverAndSaysWhetherItWasSaved) {
  ScratchFolder folder;
  const fs::path spools = folder / "spools";
  AudioMediaService service;
  service.SetSpoolFolder(spools.string());
  struct Take {
    bool record;
    bool save;
    const char* close;
  };
  const Take takes[] = {{true, false, "close capture keep"},
                        {true, true, "close capture keep"},
                        {true, false, "close capture"},
                        {false, false, "close capture keep"}};
  // The takes can share one alias because each is closed before the next opens. Only the first two
  // should leave a spool, one unsaved and one saved.
  for (const Take& take : takes) {
    ASSERT_EQ(Code(service, "open new type waveaudio alias capture"), 0);
    ASSERT_EQ(Code(service, kStereo44100), 0);
    if (take.record) {
      ASSERT_TRUE(RecordUntilHearing(service));
      // Counted from the length already reached: at 150 ms it waits for 350. The extra 200 ms are
      // 8820 frames, the 44100 / 5 that the check on frames below must exceed.
      ASSERT_TRUE(WaitForLength(service, LengthMs(service) + 200));
      ASSERT_EQ(Code(service, "stop capture"), 0);
    }
    if (take.save) Send(service, "save capture " + (folder / "take.wav").string());
    ASSERT_EQ(Code(service, take.close), 0);
  }
  std::vector<LeftOverSpool> found = FindLeftOverSpools(spools.string());
  ASSERT_EQ(found.size(), 2u);
  // Puts the unsaved take first, since false sorts before true, so the checks do not depend on the
  // order in which the folder is listed.
  std::sort(found.begin(), found.end(),
            [](const LeftOverSpool& a, const LeftOverSpool& b) { return a.saved < b.saved; });
  EXPECT_FALSE(found[0].saved);
  EXPECT_TRUE(found[1].saved);
  for (const LeftOverSpool& spool : found) {
    EXPECT_EQ(spool.format, (PcmFormat{2, 16, 44100}));
    EXPECT_GT(spool.frames, 44100u / 5);
  }
  // A take recorded again after its save holds sound that was not saved.
  ASSERT_EQ(Code(service, "open new type waveaudio alias capture"), 0);
  ASSERT_EQ(Code(service, kStereo44100), 0);
  ASSERT_TRUE(RecordUntilHearing(service));
  ASSERT_EQ(Code(service, "stop capture"), 0);
  Send(service, "save capture " + (folder / "again.wav").string());
  // Nothing waits for new sound here, so the take must count as unsaved however little this second
  // recording adds.
  ASSERT_EQ(Code(service, "record capture"), 0);
  ASSERT_EQ(Code(service, "stop capture"), 0);
  ASSERT_EQ(Code(service, "close capture keep"), 0);
  EXPECT_EQ(FindLeftOverSpools(spools.string()).size(), 3u);
  std::size_t unsaved = 0;
  // Each unsaved spool adds 1: the loop's first take and this one, while the loop's saved take
  // adds 0.
  for (const LeftOverSpool& spool : FindLeftOverSpools(spools.string())) unsaved += !spool.saved;
  EXPECT_EQ(unsaved, 2u);
}

}  // namespace
}  // namespace orvane::recorder::test
