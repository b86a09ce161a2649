// What the composer's synthesizer costs once its last note has faded, on the test sound server
// (run it through bench/run-composer): a tubular bell (the General MIDI sound with the longest
// inaudible release) and a piano are struck and released, and from 5 s after each note has
// faded out of hearing (the piano at once, the bell about 4.7 s after its note-off) the CPU time
// of this program and of the sound server is taken over a stretch of seconds. Beside
// it, the sound server alone over the same stretch with the synthesizer closed: the baseline
// that nothing of the composer's can go below. Also printed: how long after the note-off the
// synthesizer's stream closed.
// ORVANE_SOUND_SERVER_PID (set by bench/run-composer) names the server.
// Usage: bench_idle_after_note [seconds measured, default 10]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "backends/EmbeddedSynth.h"
#include "backends/OpenResult.h"
#include "backends/SoundFontLocator.h"
#include "midi/ShortMessages.h"

namespace {

using namespace orvane::composer;
using Clock = std::chrono::steady_clock;

// utime + stime of a process, in clock ticks.
long CpuTicks(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  std::getline(stat, line);
  // The command name may hold spaces; the fields count from the closing parenthesis.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

struct Share {
  double Client = 0, Server = 0;  // percent of one core
};

// Over `seconds` from now; `closedAt` (when given) is set when the stream is first seen closed.
Share Measure(const std::string& server, double seconds, EmbeddedSynth* synth = nullptr,
              Clock::time_point* closedAt = nullptr) {
  const std::string self = std::to_string(getpid());
  const long client0 = CpuTicks(self), server0 = CpuTicks(server);
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  while (Clock::now() < end) {
    if (synth && closedAt && *closedAt == Clock::time_point{} && !synth->StreamOpen())
      *closedAt = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const double perTick = 100.0 / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  return {static_cast<double>(CpuTicks(self) - client0) * perTick,
          static_cast<double>(CpuTicks(server) - server0) * perTick};
}

void Print(const char* name, const Share& share) {
  std::printf("  %-46s client %5.2f %%  server %5.2f %%  together %5.2f %% of a core\n", name,
              share.Client, share.Server, share.Client + share.Server);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const char* server = std::getenv("ORVANE_SOUND_SERVER_PID");
  if (!server) {
    std::fprintf(stderr, "ORVANE_SOUND_SERVER_PID is not set: run bench/run-composer\n");
    return 1;
  }
  int result = -1;
  std::unique_ptr<EmbeddedSynth> synth = EmbeddedSynth::Create(FindSoundFont(), result);
  if (!synth || !synth->WaitUntilLoaded()) {
    std::fprintf(stderr, "the synthesizer did not open (%d)\n", result);
    return 1;
  }
  std::printf("Idle cost from 5 s after the last note has faded, over %.0f s:\n", seconds);
  struct Note {
    const char* Name;
    int Program;
    double FadeSeconds;  // from the note-off until it drops below -80 dBFS
  };
  for (const Note& note : {Note{"tubular bell", 14, 5.0}, Note{"piano", 0, 0.0}}) {
    const char* name = note.Name;
    const int program = note.Program;
    synth->Send(PackProgramChange(0, program));
    synth->Send(PackNoteOn(0, 69, 127));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    synth->Send(PackNoteOff(0, 69));
    const Clock::time_point released = Clock::now();
    Clock::time_point closedAt{};
    Measure(server, note.FadeSeconds + 5.0, synth.get(), &closedAt);
    const Share share = Measure(server, seconds, synth.get(), &closedAt);
    const std::string label = std::string("composer after a ") + name;
    Print(label.c_str(), share);
    if (closedAt == Clock::time_point{})
      std::printf("    its stream was still open %.0f s after the note-off\n",
                  note.FadeSeconds + 5.0 + seconds);
    else
      std::printf("    its stream closed %.1f s after the note-off\n",
                  std::chrono::duration<double>(closedAt - released).count());
    // The next note starts from a closed stream either way.
    while (synth->StreamOpen()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  synth.reset();
  Print("baseline: the sound server alone", Measure(server, seconds));
  return 0;
}
