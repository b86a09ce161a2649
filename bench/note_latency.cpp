// Note-on to sound on the test sound server (run it through bench/run-composer). For the
// composer's embedded synthesizer and, side by side, a FluidSynth synthesizer with its default
// buffer on the same audio driver: the configured output latency, and the time from Send to the
// note's onset as the null sink's monitor delivers it (read with parec at 5 ms latency, so the
// figure includes the monitor's own capture delay and is an upper bound). For the composer also
// the first note after its stream has closed for silence, which waits for the stream to open
// again, and the time from that Send until the stream is open.
// Usage: bench_note_latency [notes, default 10]
#include <fluidsynth.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "backends/EmbeddedSynth.h"
#include "backends/SoundFontLocator.h"
#include "backends/SystemMidiOutput.h"
#include "midi/ShortMessages.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr int kChunkFrames = 64;

// The monitor's samples with the time each chunk arrived.
class MonitorReader {
 public:
  MonitorReader() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const char* argv[] = {"parec",
                          "--device=orvane_null.monitor",
                          "--raw",
                          "--format=s16le",
                          "--rate=44100",
                          "--channels=1",
                          "--latency-msec=5",
                          nullptr};
    const int spawned =
        posix_spawnp(&Child, "parec", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      Child = -1;
      return;
    }
    Pipe = fdopen(fds[0], "r");
    Reader = std::thread([this] { Read(); });
  }
  ~MonitorReader() {
    Running = false;
    if (Child > 0) {
      kill(Child, SIGTERM);  // the reader's fread then ends at the pipe's end
      waitpid(Child, nullptr, 0);
    }
    if (Reader.joinable()) Reader.join();
    if (Pipe) fclose(Pipe);
  }
  bool Ok() const { return Pipe != nullptr; }
  // Milliseconds from sent until a chunk with a sample above threshold arrived; -1 if none
  // within waitMs.
  double OnsetAfter(Clock::time_point sent, int waitMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    std::lock_guard lock(Mutex);
    for (const Chunk& chunk : Chunks) {
      if (chunk.Arrived < sent) continue;
      if (chunk.Peak > 1000)
        return std::chrono::duration<double, std::milli>(chunk.Arrived - sent).count();
    }
    return -1;
  }

 private:
  struct Chunk {
    Clock::time_point Arrived;
    int Peak;
  };
  void Read() {
    int16_t samples[kChunkFrames];
    while (Running && fread(samples, sizeof(int16_t), kChunkFrames, Pipe) == kChunkFrames) {
      int peak = 0;
      for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
      std::lock_guard lock(Mutex);
      Chunks.push_back({Clock::now(), peak});
    }
  }
  pid_t Child = -1;
  FILE* Pipe = nullptr;
  std::atomic<bool> Running{true};
  std::thread Reader;
  std::mutex Mutex;
  std::vector<Chunk> Chunks;
};

// FluidSynth as it comes: its default period size and count on the same audio driver.
struct DefaultSynth {
  fluid_settings_t* Settings = new_fluid_settings();
  fluid_synth_t* Synth = nullptr;
  fluid_audio_driver_t* Driver = nullptr;
  int PeriodSize = 0, Periods = 0;
  explicit DefaultSynth(const std::string& soundFont) {
    fluid_settings_setstr(Settings, "audio.driver", "pulseaudio");
    fluid_settings_setnum(Settings, "synth.sample-rate", kRate);
    fluid_settings_getint(Settings, "audio.period-size", &PeriodSize);
    fluid_settings_getint(Settings, "audio.periods", &Periods);
    Synth = new_fluid_synth(Settings);
    fluid_synth_sfload(Synth, soundFont.c_str(), 1);
    Driver = new_fluid_audio_driver(Settings, Synth);
  }
  ~DefaultSynth() {
    if (Driver) delete_fluid_audio_driver(Driver);
    delete_fluid_synth(Synth);
    delete_fluid_settings(Settings);
  }
};

// The first note after each of `notes` silences long enough for the stream to close.
void MeasureAfterIdle(orvane::composer::SystemMidiOutput& output, MonitorReader& monitor,
                      int notes) {
  std::vector<double> onsets, reopens;
  for (int i = 0; i < notes; ++i) {
    const Clock::time_point waitEnd = Clock::now() + std::chrono::seconds(20);
    while (output.SoundStreamOpen() && Clock::now() < waitEnd)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (output.SoundStreamOpen()) break;
    const Clock::time_point sent = Clock::now();
    output.Send(orvane::composer::PackNoteOn(0, 72, 127));
    while (!output.SoundStreamOpen() && Clock::now() - sent < std::chrono::seconds(2))
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    reopens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    const double onset = monitor.OnsetAfter(sent, 400);
    output.Send(orvane::composer::PackNoteOff(0, 72));
    if (onset >= 0) onsets.push_back(onset);
  }
  std::sort(onsets.begin(), onsets.end());
  std::sort(reopens.begin(), reopens.end());
  if (onsets.empty() || reopens.empty()) {
    std::printf("%-22s no onset heard after the stream closed\n", "  after idle");
    return;
  }
  std::printf(
      "%-22s stream open again: median %5.1f max %5.1f ms  Send->onset in monitor: min %5.1f  "
      "median %5.1f  max %5.1f ms (%zu notes)\n",
      "  first note after idle", reopens[reopens.size() / 2], reopens.back(), onsets.front(),
      onsets[onsets.size() / 2], onsets.back(), onsets.size());
}

template <typename SendFn>
void Measure(const char* name, double configuredMs, MonitorReader& monitor, int notes,
             SendFn send) {
  std::vector<double> onsets;
  for (int i = 0; i < notes; ++i) {
    const Clock::time_point sent = Clock::now();
    send(orvane::composer::PackNoteOn(0, 72, 127));
    const double onset = monitor.OnsetAfter(sent, 400);
    send(orvane::composer::PackNoteOff(0, 72));
    std::this_thread::sleep_for(
        std::chrono::milliseconds(1500));  // the release and reverb die away
    if (onset >= 0) onsets.push_back(onset);
  }
  std::sort(onsets.begin(), onsets.end());
  if (onsets.empty()) {
    std::printf("%-22s configured %5.1f ms  no onset heard\n", name, configuredMs);
    return;
  }
  std::printf(
      "%-22s configured %5.1f ms  Send->onset in monitor: min %5.1f  median %5.1f  max %5.1f ms "
      "(%zu notes)\n",
      name, configuredMs, onsets.front(), onsets[onsets.size() / 2], onsets.back(), onsets.size());
}

}  // namespace

int main(int argc, char* argv[]) {
  const int notes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  if (!std::getenv("PULSE_SERVER")) {
    std::fprintf(stderr, "run through bench/run-composer (needs the test sound server)\n");
    return 1;
  }
  MonitorReader monitor;
  if (!monitor.Ok()) return 1;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  {
    orvane::composer::SystemMidiOutput output;
    if (output.Open(-1) != 0 || !output.WaitUntilReady()) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Measure("composer synthesizer", orvane::composer::EmbeddedSynth::ConfiguredLatencyMs(), monitor,
            notes, [&](uint32_t m) { output.Send(m); });
    MeasureAfterIdle(output, monitor, std::min(notes, 5));
  }
  {
    DefaultSynth synth(orvane::composer::FindSoundFont());
    if (!synth.Driver) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double configured = 1000.0 * synth.PeriodSize * synth.Periods / kRate;
    char name[64];
    std::snprintf(name, sizeof name, "fluidsynth %dx%d", synth.PeriodSize, synth.Periods);
    Measure(name, configured, monitor, notes, [&](uint32_t m) {
      if ((m & 0xF0u) == 0x90u)
        fluid_synth_noteon(synth.Synth, 0, (m >> 8) & 0x7F, (m >> 16) & 0x7F);
      else
        fluid_synth_noteoff(synth.Synth, 0, (m >> 8) & 0x7F);
    });
  }
  return 0;
}
