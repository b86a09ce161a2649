// CPU time per second of recording at 44100 Hz, 16-bit stereo: orvane-quenlo --mci (the real
// media service, built beside this program) and parecord record the same sound server at the same
// time while a tone plays into it. Each process's CPU time is read from /proc (all its threads)
// over the same N seconds of steady recording, after a second of warm-up.
//
// Usage: bench_record_cpu [seconds]   (default 20; needs PULSE_SERVER or a running PulseAudio)
#include <fcntl.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

// Generates a tone, plays it with paplay and compares three simultaneous recorders: the console
// program and parecord at two latency settings. Spawn starts each process; only the console gets
// pipes, and Command uses them to send one line and wait for one answer. CPU time is sampled
// before and after a common sleep, so start-up cost drops out of the differences. The readings
// from /proc have to come before the processes are stopped and waited for, and the recorded WAV
// lengths are read after that. The temporary folder holding the sound files goes last.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A pid of -1 marks a process that did not start; the descriptors stay -1 unless pipes were asked
// for.
struct Child {
  pid_t pid = -1;
  int input = -1;   // its standard input, when piped
  int output = -1;  // its standard output, when piped
};

// The argv pointers borrow the strings in arguments, which outlive the spawn call, and the list
// must end in a null pointer.
Child Spawn(const std::vector<std::string>& arguments, bool piped) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int toChild[2] = {-1, -1};
  int fromChild[2] = {-1, -1};
  if (piped) {
    // Close-on-exec, so that the other children do not hold this child's input open.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return {};
    // The copies made by dup2 do not inherit close-on-exec, so the child keeps its standard input
    // and output while the original pipe ends vanish at exec.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  }
  Child child;
  if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    child.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (piped) {
    // The parent drops the child's ends. If it kept the write end of the output pipe, a read in
    // Command would never see end of file after the child exits.
    close(toChild[0]);
    close(fromChild[1]);
    child.input = toChild[1];
    child.output = fromChild[0];
  }
  return child;
}

// Sends one command line to the console and returns its answer line.
std::string Command(const Child& console, const std::string& command) {
  const std::string line = command + "\n";
  // An incomplete write returns an empty answer, which differs from the success answer "0".
  if (write(console.input, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    return {};
  std::string answer;
  // Reading byte by byte stops exactly at the newline, so nothing of a later answer is consumed.
  char c = 0;
  while (read(console.output, &c, 1) == 1 && c != '\n') answer.push_back(c);
  return answer;
}

// Seconds on the CPU of all threads of the process.
double CpuSeconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0.0;
  for (const auto& task : fs::directory_iterator(tasks)) {
    // The first field of schedstat is the thread's time on the CPU in nanoseconds. A thread that
    // ends before its file is read adds nothing.
    std::ifstream stat(task.path() / "schedstat");
    double nanoseconds = 0.0;
    if (stat >> nanoseconds) total += nanoseconds;
  }
  return total * 1e-9;
}

// Peak resident memory of the process in KiB (VmHWM): a recording spooled to disk keeps it flat.
long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:" && status >> value) return value;
    // Skips the rest of the line, so that the next word read is again a key.
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

// Both channels carry the same 440 Hz sine with a peak of 10000 out of 32767.
void WriteTone(const fs::path& path, double seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return;
  std::vector<short> frames;
  for (long i = 0; i < static_cast<long>(seconds * 44100); ++i) {
    const auto v = static_cast<short>(10000 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0));
    frames.push_back(v);
    frames.push_back(v);
  }
  // The count is in frames, not samples: 30 s gives 2646000 samples but 1323000 frames.
  sf_writef_short(file, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
  sf_close(file);
}

// Takes the length from the file's header, or 0 if it cannot be opened, so the recorder must have
// finished the file first.
double WavSeconds(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return 0.0;
  sf_close(file);
  return static_cast<double>(info.frames) / info.samplerate;
}

// The guard matters because kill with pid -1 or 0 would signal many processes. Waiting ensures the
// process has exited before its file is read.
void Stop(Child& child, int signal) {
  if (child.pid <= 0) return;
  kill(child.pid, signal);
  waitpid(child.pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  // Written as a negation so that NaN is refused too; text that is not a number becomes 0 and is
  // refused as well.
  if (!(seconds > 0.0)) {
    std::fprintf(stderr, "usage: bench_record_cpu [seconds]\n");
    return 2;
  }
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "orvane-quenlo";
  // mkdtemp replaces the X characters in place, so this must be a writable array.
  char folderName[] = "/tmp/orvane-bench-XXXXXX";
  if (mkdtemp(folderName) == nullptr) return 1;
  const fs::path folder = folderName;

  // The extra 10 s cover set-up and warm-up, so the tone can outlast the measured span.
  WriteTone(folder / "tone.wav", seconds + 10);
  Child tone = Spawn({"paplay", "--latency-msec=20", (folder / "tone.wav").string()}, false);
  Child quenlo = Spawn({program.string(), "--mci"}, true);
  if (quenlo.pid <= 0) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    return 1;
  }
  bool ok = true;
  // The format figures must agree: 2 channels of 16 bits make 4 bytes a frame, and 44100 frames of
  // 4 bytes make 176400 bytes a second.
  for (const char* command : {"open new type waveaudio alias capture",
                              "set capture alignment 4 bitspersample 16 samplespersec 44100 "
                              "channels 2 bytespersec 176400",
                              "record capture"}) {
    // Command stands before ok, so the remaining commands are still sent after one is refused.
    ok = Command(quenlo, command) == "0" && ok;
  }
  Child parecord = Spawn({"parecord", "--rate=44100", "--channels=2", "--format=s16le",
                          "--file-format=wav", (folder / "parecord.wav").string()},
                         false);
  Child parecord100 =
      Spawn({"parecord", "--rate=44100", "--channels=2", "--format=s16le", "--latency-msec=100",
             "--file-format=wav", (folder / "parecord100.wav").string()},
            false);
  std::this_thread::sleep_for(std::chrono::seconds(1));

  const double quenloStart = CpuSeconds(quenlo.pid);
  const double parecordStart = CpuSeconds(parecord.pid);
  const double parecord100Start = CpuSeconds(parecord100.pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double quenloCpu = CpuSeconds(quenlo.pid) - quenloStart;
  const double parecordCpu = CpuSeconds(parecord.pid) - parecordStart;
  const double parecord100Cpu = CpuSeconds(parecord100.pid) - parecord100Start;
  const long quenloKiB = PeakResidentKiB(quenlo.pid);
  const long parecordKiB = PeakResidentKiB(parecord.pid);
  const long parecord100KiB = PeakResidentKiB(parecord100.pid);

  ok = Command(quenlo, "stop capture") == "0" && ok;
  // Makes the length that is asked for next come back in milliseconds.
  Command(quenlo, "set capture time format ms");
  std::string length = Command(quenlo, "status capture length");
  // An answer of "0 21500" becomes "21500 ms"; an empty answer or a bare code becomes "nothing".
  length = length.size() > 2 ? length.substr(2) + " ms" : "nothing";  // drop the "0 " code
  // End of input is what tells the console to finish; the wait below depends on it.
  close(quenlo.input);
  waitpid(quenlo.pid, nullptr, 0);
  Stop(parecord, SIGINT);
  Stop(parecord100, SIGINT);
  Stop(tone, SIGTERM);

  // CPU seconds are scaled to the measured span: 0.2 s over 20 s prints as 10 ms/s, or 1 % of one
  // core.
  std::printf("CPU time per second of recording, 44100 Hz 16-bit stereo, over %.0f s:\n", seconds);
  std::printf(
      "  orvane-quenlo --mci           %7.3f ms/s  (%.2f %% of one core)  peak %ld KiB  recorded "
      "%s\n",
      1000 * quenloCpu / seconds, 100 * quenloCpu / seconds, quenloKiB, length.c_str());
  std::printf(
      "  parecord (default latency)    %7.3f ms/s  (%.2f %% of one core)  peak %ld KiB  recorded "
      "%.0f ms\n",
      1000 * parecordCpu / seconds, 100 * parecordCpu / seconds, parecordKiB,
      1000 * WavSeconds(folder / "parecord.wav"));
  std::printf(
      "  parecord --latency-msec=100   %7.3f ms/s  (%.2f %% of one core)  peak %ld KiB  recorded "
      "%.0f ms\n",
      1000 * parecord100Cpu / seconds, 100 * parecord100Cpu / seconds, parecord100KiB,
      1000 * WavSeconds(folder / "parecord100.wav"));
  // With an error code, a failed removal does not throw and leaves the result unchanged.
  std::error_code error;
  fs::remove_all(folder, error);
  if (!ok) std::fprintf(stderr, "the media service refused a command\n");
  return ok ? 0 : 1;
}
