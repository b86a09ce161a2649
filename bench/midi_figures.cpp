// Figures of the sequencer, printed for the closing notes of a change:
//  1. time from "play midi" to the first rendered frame, on first use (the soundfont loads) and
//     on later uses (it is kept), beside the baseline of loading the soundfont into a fresh
//     synthesizer each time, as every Record with a MIDI file once did;
//  2. peak resident memory (VmHWM) of orvane-quenlo --mci recording two seconds, without and with
//     a MIDI file playing into the recording;
//  3. the strongest frequency of a middle C played into a recording at each offered rate.
//
// Usage: bench_midi_figures   (needs PULSE_SERVER or a running PulseAudio; see run-recorder)
#include <fcntl.h>
#include <fluidsynth.h>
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

#include "service/AudioMediaService.h"
#include "service/SoundFontLocator.h"

// Measures MIDI playback in three sections that main runs in turn, each writing its own one-note
// song with WriteMiddleC into a folder that main removes at the end. The first and last sections
// send commands through Ask to a media service inside this process. The memory section instead
// starts a console process for each row and talks to it over pipes with Send, because a peak
// belongs to a whole process and does not fall again. The last section saves its takes as WAV
// files and searches them for their strongest frequency with Power.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Counted from 0, as a program change carries it; General MIDI tables that count from 1 list the
// flute as 74.
constexpr int kFlute = 73;
constexpr int kTicksPerSecond = 960;  // 480 per quarter note at 120 beats per minute

// Collects seven-bit groups from the lowest up, then writes them highest first, with the top bit
// set on all but the last byte. 960 splits into 0x40 and 7 and is written 0x87 0x40. Zero still
// gives one byte, since the loop runs once before its test. Values must stay below 2^28 to fit the
// four groups.
void PutVarLength(std::vector<std::uint8_t>* out, std::uint32_t value) {
  std::uint8_t bytes[4];
  int count = 0;
  do {
    bytes[count++] = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0 && count < 4);
  // The test has already lowered count when the body runs, so count is the index of the current
  // group and is 0 for the final byte, the one without the top bit.
  while (count-- > 0)
    out->push_back(static_cast<std::uint8_t>(bytes[count] | (count > 0 ? 0x80 : 0)));
}

// Middle C on `program`, held for `holdTicks`, the file ending at `endTicks`.
void WriteMiddleC(const fs::path& path, int program, int holdTicks, int endTicks) {
  std::vector<std::uint8_t> track;
  PutVarLength(&track, 0);
  track.insert(track.end(), {0xC0, static_cast<std::uint8_t>(program)});
  PutVarLength(&track, 0);
  track.insert(track.end(), {0x90, 60, 100});
  PutVarLength(&track, static_cast<std::uint32_t>(holdTicks));
  track.insert(track.end(), {0x80, 60, 0});
  // Times in a track are relative to the previous event, hence the difference. endTicks must not
  // be less than holdTicks, or the unsigned cast turns it into a huge delay; equal values end the
  // file right at the note-off.
  PutVarLength(&track, static_cast<std::uint32_t>(endTicks - holdTicks));
  track.insert(track.end(), {0xFF, 0x2F, 0x00});
  // A six-byte header: format 0, one track, and 0x01E0 = 480 ticks per quarter note. No tempo
  // event is written, so the standard's default of 120 beats per minute applies, which is what
  // kTicksPerSecond relies on.
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                    0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
  const auto length = static_cast<std::uint32_t>(track.size());
  // The track length, highest byte first, known only once the events are built: the 16 bytes of a
  // 9600-tick note that ends its file become 00 00 00 10.
  for (int shift = 24; shift >= 0; shift -= 8)
    file.push_back(static_cast<std::uint8_t>(length >> shift));
  file.insert(file.end(), track.begin(), track.end());
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // anyone opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Returns the reply even when the command fails. A caller that passes code gets the result there
// and nothing is printed; without it a failure goes to stderr and the run continues.
std::string Ask(orvane::recorder::AudioMediaService& service, const std::string& command,
                int* code = nullptr) {
  std::string reply;
  const int result = service.SendString(command, &reply);
  if (code != nullptr) *code = result;
  if (result != 0 && code == nullptr) {
    std::fprintf(stderr, "\"%s\" failed: %d\n", command.c_str(), result);
  }
  return reply;
}

// Section 1.
void TimeToFirstFrame(const fs::path& folder) {
  const fs::path song = folder / "long.mid";
  WriteMiddleC(song, kFlute, 10 * kTicksPerSecond, 10 * kTicksPerSecond);
  std::printf("1. From \"play midi\" to the first rendered frame (playing on the output)\n");
  std::printf("   %-34s %12s %12s %12s\n", "", "open (ms)", "play (ms)", "to frame (ms)");
  // Shared by all four uses, so that what it keeps after use 1 is still there for the later ones.
  orvane::recorder::AudioMediaService service;
  for (int use = 1; use <= 4; ++use) {
    const auto opening = Clock::now();
    Ask(service, "open \"" + song.string() + "\" type sequencer alias midi");
    const auto playing = Clock::now();
    Ask(service, "play midi");
    const auto played = Clock::now();
    // Keeps this value if no position above 0 is seen within 10 s; the third column then repeats
    // the second.
    Clock::time_point rendered = played;
    while (Clock::now() - playing < 10s) {
      // A position above 0 stands for the first rendered frame. The figure can lag behind it by
      // the 1 ms sleep plus the time of one query.
      if (std::stoi(Ask(service, "status midi position")) > 0) {
        rendered = Clock::now();
        break;
      }
      std::this_thread::sleep_for(1ms);
    }
    std::printf("   %-34s %12.1f %12.1f %12.1f\n",
                use == 1 ? "use 1 (soundfont loads)"
                         : ("use " + std::to_string(use) + " (soundfont kept)").c_str(),
                Milliseconds(playing - opening), Milliseconds(played - playing),
                Milliseconds(rendered - playing));
    Ask(service, "close midi");
  }
  // The baseline: a synthesizer made and the soundfont loaded for every file.
  const std::string soundFont = orvane::recorder::FindGeneralMidiSoundFont();
  // The clock stops before the deletions, so only creation and loading count. The synthesizer goes
  // before the settings it was made from.
  for (int use = 1; use <= 3; ++use) {
    const auto start = Clock::now();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, soundFont.c_str(), 1);
    const auto loaded = Clock::now();
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    std::printf("   baseline %d: fresh synthesizer + soundfont load  %8.1f ms\n", use,
                Milliseconds(loaded - start));
  }
}

struct Child {
  pid_t pid = -1;
  FILE* in = nullptr;
  FILE* out = nullptr;
};

Child SpawnConsole(const fs::path& program) {
  int toChild[2];
  int fromChild[2];
  // Close-on-exec keeps the parent's pipe ends out of the child; the two ends duplicated onto its
  // stdin and stdout lose the flag and survive. If the child inherited the write end of its own
  // input, it would never see that input end.
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  std::string path = program.string();
  char mci[] = "--mci";
  char* argv[] = {path.data(), mci, nullptr};
  Child child;
  if (posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends; while it held fromChild[1] itself, reading would not report
  // the end of output after the child had exited.
  close(toChild[0]);
  close(fromChild[1]);
  child.in = fdopen(toChild[1], "w");
  child.out = fdopen(fromChild[0], "r");
  return child;
}

// Strictly one line out and one line back. The flush is needed because a stream on a pipe is
// buffered: without it the child would wait for the command while fgets waits for the answer. An
// answer that does not begin with 0 is reported and the run goes on.
std::string Send(Child& child, const std::string& command) {
  std::fprintf(child.in, "%s\n", command.c_str());
  std::fflush(child.in);
  char line[512] = {};
  if (std::fgets(line, sizeof line, child.out) == nullptr) return "(no answer)";
  std::string answer(line);
  while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  if (answer.rfind("0", 0) != 0)
    std::fprintf(stderr, "\"%s\" answered %s\n", command.c_str(), answer.c_str());
  return answer;
}

// The kernel gives VmHWM in kB. It has to be read while the process is alive, as an exited one no
// longer lists it; -1 means it was not found.
long PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:" && status >> value) return value;
  }
  return -1;
}

// Section 2.
void PeakMemory(const fs::path& folder) {
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "orvane-quenlo";
  const fs::path song = folder / "song.mid";
  WriteMiddleC(song, kFlute, 2 * kTicksPerSecond, 2 * kTicksPerSecond);
  std::printf(
      "\n2. Peak resident memory of orvane-quenlo --mci recording 2 s at 44100 Hz stereo\n");
  struct Run {
    const char* name;
    bool withMidi;
    int recordings;
  };
  // Each row gets a fresh process, so no row inherits the peak of another. The third row keeps one
  // process for three takes, and comparing it with the second shows whether memory grows from take
  // to take.
  for (const Run& run :
       {Run{"without a sequencer", false, 1}, Run{"with a MIDI file playing into it", true, 1},
        Run{"the same, three recordings in turn", true, 3}}) {
    Child console = SpawnConsole(program);
    for (int take = 0; take < run.recordings; ++take) {
      Send(console, "close all");
      Send(console, "open new type waveaudio alias capture");
      Send(console,
           "set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 "
           "bytespersec 176400");
      if (run.withMidi) {
        Send(console, "open \"" + song.string() + "\" type sequencer alias midi");
        Send(console, "play midi");
      }
      // With "wait" the answer comes only when the two seconds are recorded, so the save that
      // follows gets the full take.
      Send(console, "record capture to 2000 wait");
      Send(console, "save capture \"" + (folder / "take.wav").string() + "\"");
    }
    const long peak = PeakKiB(console.pid);
    std::printf("   %-36s %8.1f MB\n", run.name, peak / 1024.0);
    // Closing its input is the only sign to finish that the console gets, so this must come before
    // waitpid.
    std::fclose(console.in);
    std::fclose(console.out);
    waitpid(console.pid, nullptr, 0);
  }
}

// The Goertzel recurrence: the squared strength of a single frequency, which need not fall on an
// FFT bin. At a quarter of the rate k is 0, and the samples 1, 0, -1, 0 leave s1 = 0 and s2 = -2,
// a power of 4. The result is not scaled by count, so compare only values taken over the same
// window. Samples past the end are left out; with none at all it is 0.
double Power(const std::vector<float>& samples, int rate, double hertz, std::size_t first,
             std::size_t count) {
  const double k = 2.0 * std::cos(2.0 * std::numbers::pi * hertz / rate);
  double s1 = 0.0;
  double s2 = 0.0;
  for (std::size_t i = first; i < first + count && i < samples.size(); ++i) {
    const double s0 = samples[i] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// Section 3.
void MiddleCTable(const fs::path& folder) {
  const fs::path song = folder / "c.mid";
  WriteMiddleC(song, kFlute, kTicksPerSecond, 2 * kTicksPerSecond);
  std::printf("\n3. Middle C (261.63 Hz) played into a 1.5 s recording, 16-bit mono\n");
  std::printf("   %8s %14s %12s %16s\n", "rate", "strongest (Hz)", "take (ms)", "midi position");
  for (const int rate : {6000, 8000, 11025, 22050, 44100}) {
    orvane::recorder::AudioMediaService service;
    Ask(service, "open new type waveaudio alias capture");
    Ask(service, "set capture alignment 2 bitspersample 16 samplespersec " + std::to_string(rate) +
                     " channels 1 bytespersec " + std::to_string(2 * rate));
    Ask(service, "open \"" + song.string() + "\" type sequencer alias midi");
    Ask(service, "play midi");
    Ask(service, "record capture to 1500 wait");
    Ask(service, "stop midi");
    const std::string position = Ask(service, "status midi position");
    const std::string length = Ask(service, "status capture length");
    const fs::path wav = folder / "c.wav";
    Ask(service, "save capture \"" + wav.string() + "\"");
    SF_INFO info{};
    SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
    // One float per frame is enough only because the take is mono. If the file does not open, the
    // zeroed info leaves this empty.
    std::vector<float> samples(static_cast<std::size_t>(info.frames));
    if (file != nullptr) {
      sf_readf_float(file, samples.data(), info.frames);
      sf_close(file);
    }
    // Analyses 0.2 s to 0.8 s of the take, 8820 to 35280 at 44100 Hz, well inside the one-second
    // note and clear of its attack and release.
    const auto first = static_cast<std::size_t>(rate / 5);
    const auto count = static_cast<std::size_t>(rate * 6 / 10);
    double best = 0.0;
    double bestPower = -1.0;
    // Stays below half the rate, the highest frequency a take can hold. A 0.6 s window blurs a
    // tone over more than 1.5 Hz, so steps of 0.5 Hz cannot skip its peak; the step nearest middle
    // C is 261.5.
    for (double hertz = 20.0; hertz < rate / 2.0; hertz += 0.5) {
      const double power = Power(samples, rate, hertz, first, count);
      // Ties keep the lower frequency, so a silent or empty take prints 20.0.
      if (power > bestPower) {
        bestPower = power;
        best = hertz;
      }
    }
    std::printf("   %8d %14.1f %12s %16s\n", rate, best, length.c_str(), position.c_str());
  }
}

}  // namespace

int main() {
  const fs::path folder =
      fs::temp_directory_path() / ("orvane-midi-figures-" + std::to_string(getpid()));
  fs::create_directories(folder);
  // Goes before MiddleCTable, which also plays MIDI in this process: use 1 is meant to time the
  // first load of the soundfont.
  TimeToFirstFrame(folder);
  PeakMemory(folder);
  MiddleCTable(folder);
  fs::remove_all(folder);
  return 0;
}
