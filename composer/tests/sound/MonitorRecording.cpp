#include "sound/MonitorRecording.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace orvane::composer::test {

namespace {

using Clock = std::chrono::steady_clock;
// Streams start late and run slowly under the sanitizers on a busy machine.
constexpr auto kDeadline = std::chrono::seconds(20);
constexpr std::int64_t kBytesPerSecond = 44100 * 2;  // mono, 16-bit
constexpr std::int64_t kBlockBytes = kBytesPerSecond / 100;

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

std::int64_t MonitorRecording::SamplesStart() const {
  // The samples follow the header's "data" chunk id and its size.
  std::ifstream file(path_, std::ios::binary);
  std::string head(512, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(file.gcount()));
  const size_t data = head.find("data");
  return data == std::string::npos ? 0 : static_cast<std::int64_t>(data + 8);
}

bool MonitorRecording::WaitForSound(double level) {
  if (!delivering_) return false;
  const std::int64_t start = SamplesStart();
  if (start == 0) return false;
  // Whole samples from here on: parecord writes the file as it records.
  std::int64_t next = FileBytes();
  next -= (next - start) % 2;
  const auto deadline = Clock::now() + kDeadline;
  while (Clock::now() <= deadline) {
    const std::int64_t end = FileBytes();
    if (end - next >= kBlockBytes) {
      std::ifstream file(path_, std::ios::binary);
      file.seekg(next);
      std::vector<char> bytes(static_cast<size_t>(kBlockBytes));
      while (next + kBlockBytes <= end && file.read(bytes.data(), kBlockBytes)) {
        double sum = 0;
        for (std::int64_t i = 0; i < kBlockBytes; i += 2) {
          const auto sample = static_cast<std::int16_t>(
              static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
          sum += (sample / 32768.0) * (sample / 32768.0);
        }
        if (std::sqrt(sum / (kBlockBytes / 2)) >= level) return true;
        next += kBlockBytes;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace orvane::composer::test
