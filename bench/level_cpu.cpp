// The level meter's cost at 44100 Hz, 16-bit stereo, beside the bare recording. Two
// orvane-quenlo --mci record the same sound server at the same time while a tone plays into it:
// one bare, one whose level is read 20 times a second ("status capture level", twice what the
// window needs). Each process's CPU time is read from /proc (all its threads) over the same N
// seconds after a second of warm-up. Both record with the peak scan in their audio callback, so
// the scan alone is timed here too, on a second of sound in the callback's buffer size; the
// meter's work is the reads' difference plus that scan.
//
// Usage: bench_level_cpu [seconds]   (default 20; needs PULSE_SERVER or a running PulseAudio)
#include <fcntl.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "service/InputLevel.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Child {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
};

Child Spawn(const std::vector<std::string>& arguments, bool piped) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int toChild[2] = {-1, -1};
  int fromChild[2] = {-1, -1};
  if (piped) {
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  }
  Child child;
  if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    child.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (piped) {
    close(toChild[0]);
    close(fromChild[1]);
    child.input = toChild[1];
    child.output = fromChild[0];
  }
  return child;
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

double CpuSeconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0.0;
  for (const auto& task : fs::directory_iterator(tasks)) {
    std::ifstream stat(task.path() / "schedstat");
    double nanoseconds = 0.0;
    if (stat >> nanoseconds) total += nanoseconds;
  }
  return total * 1e-9;
}

std::vector<std::int16_t> ToneFrames(double seconds) {
  std::vector<std::int16_t> frames;
  for (long i = 0; i < static_cast<long>(seconds * 44100); ++i) {
    const auto v =
        static_cast<std::int16_t>(10000 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0));
    frames.push_back(v);
    frames.push_back(v);
  }
  return frames;
}

void WriteTone(const fs::path& path, double seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return;
  const std::vector<std::int16_t> frames = ToneFrames(seconds);
  sf_writef_short(file, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
  sf_close(file);
}

Child StartRecording(const fs::path& program, bool* ok) {
  Child quenlo = Spawn({program.string(), "--mci"}, true);
  if (quenlo.pid <= 0) {
    *ok = false;
    return quenlo;
  }
  for (const char* command : {"open new type waveaudio alias capture",
                              "set capture alignment 4 bitspersample 16 samplespersec 44100 "
                              "channels 2 bytespersec 176400",
                              "record capture"}) {
    *ok = Command(quenlo, command) == "0" && *ok;
  }
  return quenlo;
}

// CPU seconds of the peak scan over one second of 44100 Hz stereo, in buffers of `frames`.
double ScanSecondsPerSecondOfSound(std::size_t frames) {
  const std::vector<std::int16_t> second = ToneFrames(1.0);
  const orvane::recorder::PcmFormat format{2, 16, 44100};
  orvane::recorder::InputLevel level;
  constexpr int kRounds = 200;
  std::uint64_t sink = 0;
  const auto start = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t first = 0; first + frames <= 44100; first += frames) {
      level.Note(orvane::recorder::PcmPeak(second.data() + 2 * first, frames, format));
    }
    sink += level.Take();
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  if (sink == 0) std::fprintf(stderr, "the scan heard nothing\n");
  return elapsed / kRounds;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  if (!(seconds > 0.0)) {
    std::fprintf(stderr, "usage: bench_level_cpu [seconds]\n");
    return 2;
  }
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "orvane-quenlo";
  char folderName[] = "/tmp/orvane-bench-XXXXXX";
  if (mkdtemp(folderName) == nullptr) return 1;
  const fs::path folder = folderName;

  WriteTone(folder / "tone.wav", seconds + 10);
  Child tone = Spawn({"paplay", "--latency-msec=20", (folder / "tone.wav").string()}, false);
  bool ok = true;
  Child bare = StartRecording(program, &ok);
  Child metered = StartRecording(program, &ok);
  if (!ok) {
    std::fprintf(stderr, "cannot start recording with %s\n", program.c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));

  const double bareStart = CpuSeconds(bare.pid);
  const double meteredStart = CpuSeconds(metered.pid);
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(seconds));
  long reads = 0;
  long heard = 0;
  for (auto next = Clock::now(); next < end; next += std::chrono::milliseconds(50)) {
    std::this_thread::sleep_until(next);
    const std::string answer = Command(metered, "status capture level");
    ok = answer.rfind("0 ", 0) == 0 && ok;
    heard += answer.size() > 2 && std::atol(answer.c_str() + 2) > 0;
    ++reads;
  }
  const double bareCpu = CpuSeconds(bare.pid) - bareStart;
  const double meteredCpu = CpuSeconds(metered.pid) - meteredStart;

  for (Child* quenlo : {&bare, &metered}) {
    ok = Command(*quenlo, "stop capture") == "0" && ok;
    close(quenlo->input);
    waitpid(quenlo->pid, nullptr, 0);
  }
  kill(tone.pid, SIGTERM);
  waitpid(tone.pid, nullptr, 0);
  std::error_code error;
  fs::remove_all(folder, error);

  // 0.3 s is the input latency a recording asks for; 1024 frames what a low-latency server gives.
  const double scanLarge = ScanSecondsPerSecondOfSound(13230);
  const double scanSmall = ScanSecondsPerSecondOfSound(1024);
  const double readsCpu = (meteredCpu - bareCpu) / seconds;
  std::printf(
      "The level meter at 44100 Hz 16-bit stereo, CPU time per second of recording, "
      "over %.0f s:\n",
      seconds);
  std::printf("  bare recording                       %7.3f ms/s  (%.3f %% of one core)\n",
              1000 * bareCpu / seconds, 100 * bareCpu / seconds);
  std::printf(
      "  recording read 20 times a second     %7.3f ms/s  (%.3f %% of one core)  "
      "%ld reads, %ld heard sound\n",
      1000 * meteredCpu / seconds, 100 * meteredCpu / seconds, reads, heard);
  std::printf("  the reads (difference)               %7.3f ms/s  (%.3f %% of one core)\n",
              1000 * readsCpu, 100 * readsCpu);
  std::printf("  peak scan, 13230-frame buffers       %7.3f ms/s  (%.4f %% of one core)\n",
              1000 * scanLarge, 100 * scanLarge);
  std::printf("  peak scan, 1024-frame buffers        %7.3f ms/s  (%.4f %% of one core)\n",
              1000 * scanSmall, 100 * scanSmall);
  std::printf(
      "  the meter's work (reads + scan)      %7.3f ms/s  (%.3f %% of one core; limit 1 %%)\n",
      1000 * (readsCpu + scanSmall), 100 * (readsCpu + scanSmall));
  if (!ok) std::fprintf(stderr, "the media service refused a command\n");
  return ok ? 0 : 1;
}
