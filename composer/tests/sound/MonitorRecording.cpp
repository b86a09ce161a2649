#include "sound/MonitorRecording.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace orvane::composer::test {

namespace {

using Clock = std::chrono::steady_clock;
// Streams start late and run slowly under the sanitizers on a busy machine.
constexpr auto kDeadline = std::chrono::seconds(20);
constexpr std::int64_t kBytesPerSecond = 44100 * 2;  // mono, 16-bit

}  // namespace

MonitorRecording::MonitorRecording(std::string path) : path_(std::move(path)) {
  std::vector<std::string> args{"parecord",          "--device=orvane_null.monitor",
                                "--rate=44100",      "--channels=1",
                                "--format=s16le",    "--file-format=wav",
                                "--latency-msec=50", path_};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&child_, "parecord", nullptr, nullptr, argv.data(), environ) != 0) {
    child_ = -1;
    return;
  }
  // The header comes first; sound has arrived once the file grows past it. The sink's
  // keep-alive stream makes the monitor deliver silence all the time.
  if (!WaitForBytes(1)) return;
  if (!WaitForBytes(FileBytes() + 1)) return;
  firstSound_ = Clock::now();
  bytesAtFirstSound_ = FileBytes();
  delivering_ = true;
}

MonitorRecording::~MonitorRecording() { Stop(); }

std::int64_t MonitorRecording::FileBytes() const {
  std::error_code error;
  const auto size = std::filesystem::file_size(path_, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

bool MonitorRecording::WaitForBytes(std::int64_t bytes) {
  const auto deadline = Clock::now() + kDeadline;
  while (FileBytes() < bytes) {
    if (Clock::now() > deadline) return false;
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {  // parecord gave up
      child_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool MonitorRecording::Stop() {
  if (child_ <= 0) return false;
  if (delivering_) {
    // Everything played before this call, less a little for the monitor's own latency.
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - firstSound_);
    const std::int64_t played = (since.count() - 100) * kBytesPerSecond / 1000;
    WaitForBytes(bytesAtFirstSound_ + played);
  }
  kill(child_, SIGINT);
  int status = 0;
  waitpid(child_, &status, 0);
  child_ = -1;
  return WIFEXITED(status) || WIFSIGNALED(status);
}

}  // namespace orvane::composer::test
