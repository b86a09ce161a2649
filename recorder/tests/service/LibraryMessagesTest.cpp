// Only what the audio libraries say through their hooks is theirs: a line that someone else
// writes on standard error (a Qt warning, say) reaches the terminal as written and is not taken
// for a library error, while ALSA's complaint about a sound server it cannot reach is counted
// and kept for the failed command's reply.
#include "service/LibraryMessages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/MediaResult.h"
#include "service/PortAudioSession.h"

namespace orvane::recorder::test {
namespace {

// Sends what is written on descriptor 2 to a file while it lives.
class CapturedStandardError {
 public:
  explicit CapturedStandardError(const std::filesystem::path& file) {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~CapturedStandardError() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  CapturedStandardError(const CapturedStandardError&) = delete;
  CapturedStandardError& operator=(const CapturedStandardError&) = delete;

 private:
  int saved_ = -1;
};

TEST(LibraryMessages, OthersLinesOnStandardErrorReachItAsWrittenAndAreNotCounted) {
  ScratchFolder folder;
  AudioMediaService service;  // routes the libraries' messages
  FILE* const before = stderr;
  RouteLibraryMessages();
  EXPECT_EQ(stderr, before) << "the C stream is the process's own";
  const std::uint64_t errors = LibraryErrorCount();
  {
    CapturedStandardError captured(folder / "stderr.txt");
    std::fprintf(stderr, "QWidget: a warning of the %s\n", "toolkit");
    std::fputs("error: and a line without its end", stderr);
  }
  EXPECT_EQ(ReadText(folder / "stderr.txt"),
            "QWidget: a warning of the toolkit\nerror: and a line without its end");
  EXPECT_EQ(LibraryErrorCount(), errors);
  EXPECT_EQ(LastLibraryError().find("QWidget"), std::string::npos);
}

TEST(LibraryMessages, AlsaComplaintsAreCountedAndKept) {
  ScratchFolder folder;
  // The devices are listed while the test sound server answers, so that this process's audio
  // system keeps them whatever happens below.
  PortAudioSession listed;
  ASSERT_TRUE(listed.Ok());
  std::optional<std::string> server;
  if (const char* saved = std::getenv("PULSE_SERVER")) server = saved;
  setenv("PULSE_SERVER", ("unix:" + (folder / "no-server").string()).c_str(), 1);
  const std::uint64_t errors = LibraryErrorCount();
  std::string reply;
  int code = 0;
  {
    AudioMediaService service;
    EXPECT_EQ(Code(service, "open new type waveaudio alias capture"), 0);
    // The stream's device is the sound server, which is not there.
    code = service.SendString("record capture", &reply);
  }
  if (server) {
    setenv("PULSE_SERVER", server->c_str(), 1);
  } else {
    unsetenv("PULSE_SERVER");
  }
  EXPECT_EQ(code, ToCode(MediaResult::kNoAudioInput));
  EXPECT_GT(LibraryErrorCount(), errors);
  EXPECT_EQ(reply.rfind("ALSA: ", 0), 0u) << reply;
}

}  // namespace
}  // namespace orvane::recorder::test
