// Sound lost at the start of a take: at the "press" a player (pacat, with its own long latency,
// as a desktop music player) starts a rising sweep, 200 Hz plus 500 Hz a second, and the
// recorder starts at once; the sweep's frequency at the take's first sounding frame tells how
// much of what played from the press on the take lacks. Before each take the sink is left to go
// idle (suspended, where the server suspends idle sinks). orvane-quenlo --mci is started once,
// a moment before its first take (as the window opens before Record is pressed), and records
// take after take; arecord and parecord start afresh for each take.
//
// Usage: bench_take_start_lost [takes]   (default 3; needs PULSE_SERVER or a running PulseAudio,
// with ALSA's default device on it for arecord)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRate = 44100;
constexpr double kSweepStart = 200;
constexpr double kSweepRise = 500;  // Hz a second
constexpr double kSweepSeconds = 6;

using orvane::bench::Child;
using orvane::bench::Spawn;

void End(const Child& child) {
  if (child.pid <= 0) return;
  kill(child.pid, SIGTERM);
  waitpid(child.pid, nullptr, 0);
}

std::string Command(const Child& console, const std::string& command) {
  const std::string line = command + "\n";
  if (write(console.input, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    return {};
  std::string answer;
  char c = 0;
  while (read(console.output, &c, 1) == 1 && c != '\n') answer.push_back(c);
  return answer;
}

void WriteSweep(const fs::path& file) {
  std::vector<std::int16_t> samples;
  double phase = 0;
  for (int i = 0; i < static_cast<int>(kSweepSeconds * kRate); ++i) {
    const double hertz = kSweepStart + kSweepRise * i / kRate;
    phase += 2 * std::numbers::pi * hertz / kRate;
    const auto value = static_cast<std::int16_t>(16000 * std::sin(phase));
    samples.push_back(value);
    samples.push_back(value);
  }
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(samples.data()),
             static_cast<std::streamsize>(samples.size() * sizeof samples[0]));
}

Child Play(const fs::path& sweep) {
  return Spawn({"pacat", "--playback", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                sweep.string()},
               false);
}

bool SinkIdle() {
  FILE* list = popen("pactl list short sinks 2>/dev/null", "r");
  if (list == nullptr) return false;
  bool idle = false;
  char line[512];
  while (std::fgets(line, sizeof line, list) != nullptr) {
    if (std::strstr(line, "SUSPENDED") != nullptr) idle = true;
  }
  pclose(list);
  return idle;
}

// Waits (at most 15 s) for a suspended sink; false where the server does not suspend it.
bool WaitUntilIdle() {
  const auto deadline = Clock::now() + 15s;
  while (Clock::now() < deadline) {
    if (SinkIdle()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// The left channel of 16-bit stereo sound `skip` bytes into `file`.
std::vector<std::int16_t> ReadLeft(const fs::path& file, std::size_t skip) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> left;
  for (std::size_t i = skip; i + 4 <= bytes.size(); i += 4) {
    std::int16_t value = 0;
    std::memcpy(&value, &bytes[i], 2);
    left.push_back(value);
  }
  return left;
}

// Seconds of the sweep that played before the take's first sounding frame; negative when the
// take holds no sweep.
double Lost(const std::vector<std::int16_t>& left) {
  std::size_t first = 0;
  while (first < left.size() && std::abs(left[first]) < 2000) ++first;
  const std::size_t window = kRate / 25;
  if (first + window > left.size()) return -1;
  int crossings = 0;
  for (std::size_t i = first + 1; i < first + window; ++i) {
    if ((left[i - 1] < 0) != (left[i] < 0)) ++crossings;
  }
  const double hertz = crossings / 2.0 * kRate / static_cast<double>(window);
  return (hertz - kSweepStart) / kSweepRise - static_cast<double>(first) / kRate;
}

double ConsoleTake(const Child& console, const fs::path& sweep, const fs::path& wav) {
  const Child player = Play(sweep);
  for (const char* command :
       {"close all", "open new type waveaudio alias capture", "seek capture to start",
        "set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec "
        "176400",
        "set capture time format ms", "record capture to 2000 wait"}) {
    if (Command(console, command).rfind("0", 0) != 0) {
      End(player);
      return -1;
    }
  }
  End(player);
  fs::remove(wav);
  if (Command(console, "save capture " + wav.string()) != "0") return -1;
  return Lost(ReadLeft(wav, 44));
}

double ToolTake(const std::vector<std::string>& tool, const fs::path& sweep, const fs::path& raw) {
  fs::remove(raw);
  const Child player = Play(sweep);
  const Child recorder = Spawn(tool, false);
  std::this_thread::sleep_for(2500ms);
  End(recorder);
  End(player);
  return Lost(ReadLeft(raw, 0));
}

}  // namespace

int main(int argc, char** argv) {
  const int takes = argc > 1 ? std::atoi(argv[1]) : 3;
  if (takes < 1) {
    std::fprintf(stderr, "usage: bench_take_start_lost [takes]\n");
    return 2;
  }
  const fs::path folder = fs::temp_directory_path() / ("bench-lost-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path sweep = folder / "sweep.raw";
  const fs::path raw = folder / "take.raw";
  WriteSweep(sweep);
  const std::string program =
      (fs::read_symlink("/proc/self/exe").parent_path() / "orvane-quenlo").string();
  const Child console = Spawn({program, "--mci"}, true);
  if (console.pid < 0) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    return 1;
  }
  std::printf("Sound lost at the start of a take, from a sweep played from the press (s):\n");
  std::printf("  take   orvane-quenlo --mci   arecord   parecord   (sink idle before each: %s)\n",
              WaitUntilIdle() ? "yes" : "NO");
  std::vector<double> ours;
  std::vector<double> alsa;
  std::vector<double> pulse;
  for (int take = 0; take < takes; ++take) {
    WaitUntilIdle();
    ours.push_back(ConsoleTake(console, sweep, folder / "take.wav"));
  }
  for (int take = 0; take < takes; ++take) {
    WaitUntilIdle();
    alsa.push_back(ToolTake({"arecord", "-q", "-t", "raw", "-f", "cd", raw.string()}, sweep, raw));
  }
  for (int take = 0; take < takes; ++take) {
    WaitUntilIdle();
    pulse.push_back(ToolTake({"parecord", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                              "--latency-msec=100", raw.string()},
                             sweep, raw));
  }
  for (int take = 0; take < takes; ++take) {
    std::printf("  %4d   %8.2f%s   %7.2f   %8.2f\n", take + 1, ours[take],
                take == 0 ? " (first)  " : "          ", alsa[take], pulse[take]);
  }
  close(console.input);
  waitpid(console.pid, nullptr, 0);
  fs::remove_all(folder);
  return 0;
}
