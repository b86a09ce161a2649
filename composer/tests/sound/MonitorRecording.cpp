#include "sound/MonitorRecording.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace orvane::test {

MonitorRecording::MonitorRecording(std::string path) : Path(std::move(path)) {
  std::vector<std::string> args{"parecord",       "--device=orvane_null.monitor", "--rate=44100",
                                "--channels=1",   "--format=s16le",               "--file-format=wav",
                                "--latency-msec=50", Path};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&Child, "parecord", nullptr, nullptr, argv.data(), environ) != 0) Child = -1;
  // The stream needs a moment to connect before it hears anything.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

MonitorRecording::~MonitorRecording() { Stop(); }

bool MonitorRecording::Stop() {
  if (Child <= 0) return false;
  kill(Child, SIGINT);
  int status = 0;
  waitpid(Child, &status, 0);
  Child = -1;
  return WIFEXITED(status) || WIFSIGNALED(status);
}

}  // namespace orvane::test
