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

MonitorRecording::MonitorRecording(std::string path) : Path(std::move(path)) {
  std::vector<std::string> args{"parecord",          "--device=orvane_null.monitor",
                                "--rate=44100",      "--channels=1",
                                "--format=s16le",    "--file-format=wav",
                                "--latency-msec=50", Path};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&Child, "parecord", nullptr, nullptr, argv.data(), environ) != 0) {
    Child = -1;
    return;
  }
  // The header comes first; sound has arrived once the file grows past it. The sink's
  // keep-alive stream makes the monitor deliver silence all the time.
  if (!WaitForBytes(1)) return;
  if (!WaitForBytes(FileBytes() + 1)) return;
  FirstSound = Clock::now();
  BytesAtFirstSound = FileBytes();
  Delivering = true;
}

MonitorRecording::~MonitorRecording() { Stop(); }

std::int64_t MonitorRecording::FileBytes() const {
  std::error_code error;
  const auto size = std::filesystem::file_size(Path, error);
  return error ? 0 : static_cast<std::int64_t>(size);
}

bool MonitorRecording::WaitForBytes(std::int64_t bytes) {
  const auto deadline = Clock::now() + kDeadline;
  while (FileBytes() < bytes) {
    if (Clock::now() > deadline) return false;
    int status = 0;
    if (waitpid(Child, &status, WNOHANG) == Child) {  // parecord gave up
      Child = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool MonitorRecording::Stop() {
  if (Child <= 0) return false;
  if (Delivering) {
    // Everything played before this call, less a little for the monitor's own latency.
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - FirstSound);
    const std::int64_t played = (since.count() - 100) * kBytesPerSecond / 1000;
    WaitForBytes(BytesAtFirstSound + played);
  }
  kill(Child, SIGINT);
  int status = 0;
  waitpid(Child, &status, 0);
  Child = -1;
  return WIFEXITED(status) || WIFSIGNALED(status);
}

}  // namespace orvane::composer::test
