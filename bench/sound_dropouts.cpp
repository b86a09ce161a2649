// Drop-outs on the test sound server (run it through bench/run-composer) while eight `yes`
// processes keep both cores busy: 10 s of a song played by the composer's playback thread into
// its synthesizer, side by side in one run with
//   the same song into a FluidSynth synthesizer with the composer's former 64 x 4 frame buffer,
//   a 440 Hz tone played by paplay (the baseline: a plain client of the same server).
// Each is recorded from the null sink's monitor with parec. Printed: the runs of exact digital
// silence (both channels 0) of 2 ms or more between the first and the last sound, their count
// and total length. Then the timing of the composer's columns as heard: a clave struck every
// other column (250 ms at 120 beats per minute), idle cores and busy ones, each onset found in
// the monitor's sound (where it first rises above half its loudest);
// printed is each interval's error against 250 ms, p50 / p99 / max. The composer is heard twice: on
// the server as scripts start it (PulseAudio's main thread, which asks its clients for data, at
// nice -11), and with that thread made real-time, as a desktop's PipeWire runs the whole of its
// data path. paplay's 2 s buffer rides out a late server; a 20 ms one cannot, so the second run
// tells the composer's own drop-outs from the server's. ORVANE_SOUND_SERVER_PID (set by
// bench/run-composer) names the server. Usage: bench_sound_dropouts [seconds, default 10]
#include <fcntl.h>
#include <fluidsynth.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/EmbeddedSynth.h"
#include "backends/FluidSynthMessage.h"
#include "backends/SoundFontLocator.h"
#include "backends/SystemMidiOutput.h"
#include "backends/ThreadPriority.h"
#include "core/Composer.h"
#include "midi/PlaybackObserver.h"
#include "midi/PlaybackThread.h"
#include "midi/SteadyClock.h"

extern char** environ;

namespace {

using namespace orvane::composer;
constexpr int kRate = 44100;
constexpr int kGapFrames = kRate * 2 / 1000;  // 2 ms

pid_t Spawn(std::vector<std::string> args, int outputFd = -1) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

void End(pid_t child) {
  if (child <= 0) return;
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
}

constexpr int kBusyProcesses = 8;  // four to a core

// Busy processes for as long as it lives.
class BusyCores {
 public:
  BusyCores() {
    for (int i = 0; i < kBusyProcesses; ++i) Children.push_back(Spawn({"yes"}));
  }
  ~BusyCores() {
    for (pid_t child : Children) End(child);
  }

 private:
  std::vector<pid_t> Children;
};

// The monitor's stereo frames from construction until Stop.
class MonitorCapture {
 public:
  MonitorCapture() {
    int fds[2];
    if (pipe(fds) != 0) return;
    Child = Spawn({"parec", "--device=orvane_null.monitor", "--raw", "--format=s16le",
                   "--rate=44100", "--channels=2", "--latency-msec=50"},
                  fds[1]);
    close(fds[1]);
    Pipe = fdopen(fds[0], "r");
    Reader = std::thread([this] {
      int16_t frame[2];
      while (fread(frame, sizeof frame, 1, Pipe) == 1) {
        std::lock_guard lock(Mutex);
        Frames.push_back(frame[0] == 0 && frame[1] == 0 ? 0 : 1);
        Levels.push_back(static_cast<int16_t>(std::max(std::abs(frame[0]), std::abs(frame[1]))));
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the stream connects
  }
  ~MonitorCapture() { Stop(); }
  // Frames: 0 where both channels are exactly 0.
  std::vector<uint8_t> Stop() {
    if (Child > 0) {
      End(Child);
      Child = -1;
      Reader.join();
      fclose(Pipe);
    }
    std::lock_guard lock(Mutex);
    return Frames;
  }
  // Each frame's larger magnitude of the two channels; after Stop.
  std::vector<int16_t> Magnitudes() {
    std::lock_guard lock(Mutex);
    return Levels;
  }

 private:
  pid_t Child = -1;
  FILE* Pipe = nullptr;
  std::thread Reader;
  std::mutex Mutex;
  std::vector<uint8_t> Frames;
  std::vector<int16_t> Levels;
};

void Report(const char* name, const std::vector<uint8_t>& frames) {
  size_t first = 0, last = frames.size();
  while (first < frames.size() && frames[first] == 0) ++first;
  while (last > first && frames[last - 1] == 0) --last;
  if (first >= last) {
    std::printf("%-58s nothing was heard\n", name);
    return;
  }
  int gaps = 0;
  size_t silent = 0, run = 0;
  for (size_t i = first; i < last; ++i) {
    if (frames[i] == 0) {
      ++run;
      continue;
    }
    if (run >= static_cast<size_t>(kGapFrames)) {
      ++gaps;
      silent += run;
    }
    run = 0;
  }
  std::printf("%-58s %4d gaps of >= 2 ms, %7.1f ms of digital silence in %5.2f s of sound\n", name,
              gaps, 1000.0 * silent / kRate, static_cast<double>(last - first) / kRate);
}

// Held, overlapping notes so that the sound never falls silent by itself: flute and strings
// held for two seconds each, and a bass note every half second.
void FillSong(Composer& core, int columns) {
  auto put = [&](int track, int row, int instrument, int length) {
    for (int c = 0; c < columns; ++c) {
      core.NoteGrid[track][c] = static_cast<int16_t>(c % length == 0 ? row : row + 1000);
      core.InstrumentGrid[track][c] = static_cast<int16_t>(instrument);
    }
  };
  put(0, 127 - 69, 73, 16);  // flute A4
  put(1, 127 - 64, 48, 16);  // strings E4
  put(2, 127 - 45, 32, 4);   // acoustic bass A2
  core.TrackInstrument = {73, 48, 32, 0, 0, 0, 0, 0};
}

// A clave on every other column, one column long.
void FillClaves(Composer& core, int columns) {
  constexpr int kClave = 75 + 93;  // percussion key 75 in the instrument list
  for (int c = 0; c < columns; c += 2) {
    core.NoteGrid[0][c] = 60;
    core.InstrumentGrid[0][c] = kClave;
  }
  core.TrackInstrument = {kClave, 0, 0, 0, 0, 0, 0, 0};
}

// Frames where the sound first rises above half its loudest, at least 150 ms after the onset
// before (the clave's attack is far steeper than its decay).
std::vector<size_t> Onsets(const std::vector<int16_t>& level) {
  const int loudest = level.empty() ? 0 : *std::max_element(level.begin(), level.end());
  std::vector<size_t> onsets;
  if (loudest < 100) return onsets;
  for (size_t i = 0; i < level.size(); ++i)
    if (level[i] > loudest / 2 && (onsets.empty() || i - onsets.back() >= kRate * 15 / 100))
      onsets.push_back(i);
  return onsets;
}

void ReportOnsets(const char* name, const std::vector<int16_t>& level) {
  const std::vector<size_t> onsets = Onsets(level);
  std::vector<double> errors;
  for (size_t i = 1; i < onsets.size(); ++i)
    errors.push_back(std::abs(1000.0 * (onsets[i] - onsets[i - 1]) / kRate - 250.0));
  if (errors.empty()) {
    std::printf("%-58s no onsets heard\n", name);
    return;
  }
  std::sort(errors.begin(), errors.end());
  auto at = [&](double q) {
    return errors[std::min(errors.size() - 1, size_t(q * errors.size()))];
  };
  std::printf("%-58s %4zu intervals, error p50 %5.2f ms  p99 %5.2f ms  max %6.2f ms\n", name,
              errors.size(), at(0.5), at(0.99), errors.back());
}

void PlaySong(MidiOutput& output, int seconds, void (*fill)(Composer&, int) = FillSong) {
  Composer core(&output);
  const int columns = seconds * 8;  // 125 ms columns at 120 beats per minute
  fill(core, columns);
  core.SetTempo(120);
  output.KeepSoundsReady(SoundsOf(core));
  SteadyClock clock;
  PlaybackEngine engine(core, clock);
  struct EndWatch : PlaybackObserver {
    void ColumnPlayed(int) override {}
    void PlaybackEnded() override { Ended = true; }
    std::atomic<bool> Ended{false};
  } watch;
  PlaybackThread thread(engine, [] { RaiseThreadPriority(); });  // as the window runs it
  thread.Play(&watch);
  while (!watch.Ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  thread.Join();
}

// FluidSynth with the buffer the composer had before: 4 periods of 64 frames.
class FormerBufferOutput : public MidiOutput {
 public:
  explicit FormerBufferOutput(const std::string& soundFont) {
    fluid_settings_setnum(Settings, "synth.sample-rate", kRate);
    fluid_settings_setint(Settings, "audio.period-size", 64);
    fluid_settings_setint(Settings, "audio.periods", 4);
    fluid_settings_setstr(Settings, "audio.driver", "pulseaudio");
    Synth = new_fluid_synth(Settings);
    fluid_synth_sfload(Synth, soundFont.c_str(), 1);
    Driver = new_fluid_audio_driver(Settings, Synth);
  }
  ~FormerBufferOutput() override {
    if (Driver) delete_fluid_audio_driver(Driver);
    delete_fluid_synth(Synth);
    delete_fluid_settings(Settings);
  }
  bool Ok() const { return Driver != nullptr; }
  std::vector<std::string> ListDevices() override { return {}; }
  int Open(int) override { return 0; }
  void Send(uint32_t message) override { SendToFluidSynth(Synth, message); }
  void Close() override {}

 private:
  fluid_settings_t* Settings = new_fluid_settings();
  fluid_synth_t* Synth = nullptr;
  fluid_audio_driver_t* Driver = nullptr;
};

std::string WriteTone(int seconds) {
  const std::string path = "/tmp/orvane-dropout-tone-" + std::to_string(getpid()) + ".wav";
  const uint32_t frames = static_cast<uint32_t>(seconds * kRate);
  const uint32_t dataBytes = frames * 4;
  std::ofstream out(path, std::ios::binary);
  auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  put32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(16);
  put16(1);
  put16(2);
  put32(kRate);
  put32(kRate * 4);
  put16(4);
  put16(16);
  out.write("data", 4);
  put32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto s = static_cast<int16_t>(10000 * std::sin(2 * M_PI * 440.0 * i / kRate));
    put16(static_cast<uint16_t>(s));
    put16(static_cast<uint16_t>(s));
  }
  return path;
}

// The sound server's main thread (its pid) under SCHED_FIFO 5, beside its I/O thread's RR 5.
bool MakeServerRealTime() {
  const char* pid = std::getenv("ORVANE_SOUND_SERVER_PID");
  if (!pid || std::atoi(pid) <= 0) return false;
  sched_param param{};
  param.sched_priority = 5;
  return sched_setscheduler(std::atoi(pid), SCHED_FIFO, &param) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10;
  if (!std::getenv("PULSE_SERVER")) {
    std::fprintf(stderr, "run through bench/run-composer (needs the test sound server)\n");
    return 1;
  }
  const std::string soundFont = FindSoundFont();
  std::printf("Drop-outs in %d s of sound, both cores busy with %d yes processes:\n", seconds,
              kBusyProcesses);
  auto composer = [&](const char* server) {
    SystemMidiOutput output;
    if (output.Open(-1) != 0 || !output.WaitUntilReady()) return false;
    BusyCores busy;
    MonitorCapture capture;
    PlaySong(output, seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    char name[96];
    std::snprintf(name, sizeof name, "composer synthesizer (%.1f ms live%s), %s",
                  EmbeddedSynth::ConfiguredLatencyMs(), output.RealTimeAudio() ? ", RT" : "",
                  server);
    Report(name, capture.Stop());
    return true;
  };
  if (!composer("server as started")) return 1;
  for (const bool loaded : {false, true}) {
    SystemMidiOutput output;
    if (output.Open(-1) != 0 || !output.WaitUntilReady()) return 1;
    std::optional<BusyCores> busy;
    if (loaded) busy.emplace();
    MonitorCapture capture;
    PlaySong(output, seconds, FillClaves);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    capture.Stop();
    ReportOnsets(loaded ? "column onsets heard, cores busy" : "column onsets heard, cores idle",
                 capture.Magnitudes());
  }
  {
    FormerBufferOutput output(soundFont);
    if (!output.Ok()) return 1;
    BusyCores busy;
    MonitorCapture capture;
    PlaySong(output, seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Report("fluidsynth 64x4 frames (former)", capture.Stop());
  }
  {
    const std::string tone = WriteTone(seconds);
    BusyCores busy;
    MonitorCapture capture;
    const pid_t player = Spawn({"paplay", tone});
    waitpid(player, nullptr, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Report("paplay 440 Hz tone", capture.Stop());
    std::remove(tone.c_str());
  }
  // Last, as it changes the server for whatever runs after it.
  if (MakeServerRealTime()) {
    if (!composer("server main thread RT")) return 1;
  } else {
    std::printf("(the server's main thread could not be made real-time: no second composer run)\n");
  }
  return 0;
}
