// Take start latency at 44100 Hz, 16-bit stereo: from the Record button's "record capture" to
// the first frame the media service has stored, for several takes in one orvane-quenlo --mci
// process (the window's Record sends "close all" and "open new" before each take); beside it,
// parecord started afresh for each take, from its start to the first bytes in its file. Both run
// on the same sound server in the same run, all takes of one and then all of the other.
//
// Usage: bench_take_start [takes]   (default 5; needs PULSE_SERVER or a running PulseAudio)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPollPeriod = 2ms;
constexpr auto kGiveUp = 15s;

using orvane::bench::Child;
using orvane::bench::Spawn;

std::string Command(const Child& console, const std::string& command) {
  const std::string line = command + "\n";
  if (write(console.input, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    return {};
  std::string answer;
  char c = 0;
  while (read(console.output, &c, 1) == 1 && c != '\n') answer.push_back(c);
  return answer;
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Record to the first stored frame in the console; negative when it never came.
double ConsoleTake(const Child& console) {
  for (const char* command :
       {"close all", "open new type waveaudio alias capture", "seek capture to start",
        "set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec "
        "176400",
        "set capture time format samples"}) {
    if (Command(console, command).rfind("0", 0) != 0) return -1;
  }
  const auto start = Clock::now();
  if (Command(console, "record capture") != "0") return -1;
  double latency = -1;
  while (Clock::now() - start < kGiveUp) {
    const std::string length = Command(console, "status capture length");
    if (length.rfind("0 ", 0) == 0 && std::stoll(length.substr(2)) > 0) {
      latency = Milliseconds(Clock::now() - start);
      break;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  Command(console, "stop capture");
  return latency;
}

// parecord's start to the first bytes in its file; negative when they never came.
double ParecordTake(const fs::path& file) {
  fs::remove(file);
  const auto start = Clock::now();
  const Child recorder =
      Spawn({"parecord", "--raw", "--format=s16le", "--rate=44100", "--channels=2", file.string()},
            false);
  if (recorder.pid < 0) return -1;
  double latency = -1;
  while (Clock::now() - start < kGiveUp) {
    struct stat status {};
    if (stat(file.c_str(), &status) == 0 && status.st_size > 0) {
      latency = Milliseconds(Clock::now() - start);
      break;
    }
    std::this_thread::sleep_for(kPollPeriod);
  }
  kill(recorder.pid, SIGTERM);
  waitpid(recorder.pid, nullptr, 0);
  return latency;
}

}  // namespace

int main(int argc, char** argv) {
  const int takes = argc > 1 ? std::atoi(argv[1]) : 5;
  if (takes < 1) {
    std::fprintf(stderr, "usage: bench_take_start [takes]\n");
    return 2;
  }
  const std::string program =
      (fs::read_symlink("/proc/self/exe").parent_path() / "orvane-quenlo").string();
  const Child console = Spawn({program, "--mci"}, true);
  if (console.pid < 0) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    return 1;
  }
  const fs::path file =
      fs::temp_directory_path() / ("bench-take-start-" + std::to_string(getpid()));
  std::printf("Record to the first stored frame, 44100 Hz 16-bit stereo (ms):\n");
  std::printf("  take   orvane-quenlo --mci (one process)   parecord (a process per take)\n");
  // All of one side's takes, then all of the other's: a stream that has just left changes how
  // an idle sound server serves the next one, so the two do not alternate.
  std::vector<double> ours;
  std::vector<double> theirs;
  for (int take = 1; take <= takes; ++take) ours.push_back(ConsoleTake(console));
  for (int take = 1; take <= takes; ++take) theirs.push_back(ParecordTake(file));
  double oursLater = 0;
  double theirsLater = 0;
  for (int take = 1; take <= takes; ++take) {
    std::printf("  %4d   %8.1f%s   %8.1f\n", take, ours[take - 1],
                take == 1 ? " (fresh audio system)     " : "                          ",
                theirs[take - 1]);
    if (take > 1) {
      oursLater += ours[take - 1];
      theirsLater += theirs[take - 1];
    }
  }
  if (takes > 1) {
    std::printf("  mean of takes 2..%d: orvane-quenlo %.1f ms, parecord %.1f ms\n", takes,
                oursLater / (takes - 1), theirsLater / (takes - 1));
  }
  fs::remove(file);
  close(console.input);
  waitpid(console.pid, nullptr, 0);
  return 0;
}
