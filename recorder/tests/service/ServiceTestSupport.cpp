/*
 * Gives the service tests their sound sources, files, measurements and commands. Tones and MIDI
 * files go to disk and are played by child processes or the service; recordings come back through
 * ReadWav as mono samples for TonePower, StrongestFrequency and Rms. A PrivateSoundServer
 * redirects the whole process through PULSE_SERVER, so it must exist before the players and
 * streams meant for it. The waiting helpers poll against a deadline, and the length helpers leave
 * the device's time format at ms.
 */
#include "ServiceTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program. Passing it to a spawned player hands on the
// PULSE_SERVER in force at that moment.
extern char** environ;

namespace orvane::recorder::test {

// Writes the segments one after another as 16-bit stereo with equal channels. Amplitude is a share
// of full scale and must not exceed 1, or the samples no longer fit a short; 0.5 peaks near 16384.
// A failed assertion leaves only this function, and the caller runs on.
void WriteToneFile(const std::filesystem::path& path, const std::vector<ToneSegment>& segments,
                   double amplitude) {
  constexpr int kRate = 44100;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << path;
  std::vector<short> frames;
  double phase = 0.0;
  for (const ToneSegment& segment : segments) {
    const auto count = static_cast<std::size_t>(segment.seconds * kRate);
    for (std::size_t i = 0; i < count; ++i) {
      const auto value = static_cast<short>(std::lround(amplitude * 32767.0 * std::sin(phase)));
      frames.push_back(value);
      frames.push_back(value);
      // Phase carries over from one segment to the next, so a change of pitch makes no jump in the
      // wave that would be heard as a click.
      phase += 2.0 * std::numbers::pi * segment.hertz / kRate;
    }
  }
  sf_writef_short(file, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
  ASSERT_EQ(sf_close(file), 0);
}

TonePlayer::TonePlayer(const std::filesystem::path& file, const std::string& sink, bool prompt) {
  std::vector<std::string> arguments = {"paplay", file.string()};
  if (prompt) arguments.emplace_back("--latency-msec=20");
  if (!sink.empty()) arguments.push_back("--device=" + sink);
  std::vector<char*> argv;
  // These pointers lead into the strings of arguments, which must not grow or change from here
  // until the spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&pid_, "paplay", nullptr, nullptr, argv.data(), environ) != 0) {
    pid_ = -1;
  }
}

TonePlayer::~TonePlayer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Collects the ended child, which would otherwise stay as a zombie. Until then its pid cannot
    // be reused, so the signal above cannot hit another process.
    waitpid(pid_, nullptr, 0);
  }
}

bool TonePlayer::WaitUntilPlaying() const {
  if (pid_ <= 0) return false;
  // The closing quote keeps pid 12 from matching a player with pid 123.
  const std::string mark = "application.process.id = \"" + std::to_string(pid_) + "\"";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    FILE* list = popen("pactl list sink-inputs 2>/dev/null", "r");
    // A pactl that fails gives no matching text and is simply asked again until the deadline. The
    // output is gathered whole before the search because the mark may straddle two buffers.
    if (list != nullptr) {
      std::string text;
      char buffer[4096];
      while (std::fgets(buffer, sizeof buffer, list) != nullptr) text += buffer;
      pclose(list);
      if (text.find(mark) != std::string::npos) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Fills data from the file and averages the channels of each frame into mono, so opposite channels
// cancel out. False means the file did not open or ended early; in the second case the header
// fields are already set.
bool ReadWav(const std::filesystem::path& path, WavData* data) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return false;
  data->sampleRate = info.samplerate;
  data->channels = info.channels;
  data->format = info.format;
  data->frames = info.frames;
  std::vector<float> interleaved(static_cast<std::size_t>(info.frames * info.channels));
  const sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
  sf_close(file);
  if (got != info.frames) return false;
  data->mono.assign(static_cast<std::size_t>(info.frames), 0.0f);
  for (std::size_t i = 0; i < data->mono.size(); ++i) {
    float sum = 0.0f;
    // Samples lie frame by frame: in stereo, frame 10 is at 20 and 21.
    for (int c = 0; c < info.channels; ++c) sum += interleaved[i * info.channels + c];
    data->mono[i] = sum / static_cast<float>(info.channels);
  }
  return true;
}

// Goertzel's algorithm: a two-term recurrence gives the power at one frequency without a full
// transform. Dividing by n squared makes windows of different length comparable: a sine of
// amplitude 0.5 over whole periods gives 0.5 * 0.5 / 4 = 0.0625.
double TonePower(const std::vector<float>& samples, int sampleRate, double hertz, std::size_t first,
                 std::size_t count) {
  // SIZE_MAX means up to the last sample; adding first to it would wrap around.
  const std::size_t end = std::min(samples.size(), count == SIZE_MAX ? SIZE_MAX : first + count);
  const double k = 2.0 * std::cos(2.0 * std::numbers::pi * hertz / sampleRate);
  double s1 = 0.0;
  double s2 = 0.0;
  for (std::size_t i = first; i < end; ++i) {
    const double s0 = samples[i] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double n = end > first ? static_cast<double>(end - first) : 1.0;
  return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n);
}

// Scans in 1 Hz steps, then in 0.1 Hz steps around the best. A pure 261.63 Hz tone scanned from 20
// Hz gives 262 first, then about 261.6. A window of 0.6 s spreads a tone some 1.7 Hz to each side,
// so the coarse steps meet it; a window of several seconds could let it slip between them.
double StrongestFrequency(const std::vector<float>& samples, int sampleRate, double low,
                          double high, std::size_t first, std::size_t count) {
  auto strongestIn = [&](double from, double to, double step) {
    double best = from;
    double bestPower = -1.0;
    for (double hertz = from; hertz <= to; hertz += step) {
      const double power = TonePower(samples, sampleRate, hertz, first, count);
      if (power > bestPower) {
        bestPower = power;
        best = hertz;
      }
    }
    return best;
  };
  const double coarse = strongestIn(low, high, 1.0);
  // May look up to 1 Hz outside low to high, so high has to stay at least that far below half the
  // sample rate. Silence ties at power 0 and returns low - 1.
  return strongestIn(coarse - 1.0, coarse + 1.0, 0.1);
}

// The window is cut at the end of the samples; one that starts past the end counts as silence.
double Rms(const std::vector<float>& samples, std::size_t first, std::size_t count) {
  const std::size_t end = std::min(samples.size(), first + count);
  if (end <= first) return 0.0;
  double sum = 0.0;
  for (std::size_t i = first; i < end; ++i) sum += double{samples[i]} * samples[i];
  return std::sqrt(sum / static_cast<double>(end - first));
}

namespace {

// MIDI's variable length: seven bits a byte, highest group first, the top bit set on all but the
// last. 480 becomes 0x83 0x60, and 0 still takes one byte. Four bytes hold at most 0x0FFFFFFF, so
// value must not be larger.
void PutVarLength(std::vector<std::uint8_t>* out, std::uint32_t value) {
  std::uint8_t bytes[4];
  int count = 0;
  do {
    bytes[count++] = static_cast<std::uint8_t>(value & 0x7f);
    value >>= 7;
  } while (value != 0);
  while (count > 0) {
    --count;
    out->push_back(static_cast<std::uint8_t>(bytes[count] | (count > 0 ? 0x80 : 0)));
  }
}

void PutBigEndian(std::vector<std::uint8_t>* out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// One note on the first channel from tick 0. A negative releaseTick leaves out the note-off. With
// no tempo event MIDI's default of 120 quarter notes a minute holds, so 480 ticks a quarter make
// 960 ticks a second.
std::vector<std::uint8_t> SingleNoteMidi(int program, int releaseTick, int endTick) {
  constexpr std::uint8_t kMiddleC = 60;
  std::vector<std::uint8_t> track;
  PutVarLength(&track, 0);
  track.insert(track.end(), {0xC0, static_cast<std::uint8_t>(program)});
  PutVarLength(&track, 0);
  track.insert(track.end(), {0x90, kMiddleC, 100});
  int tick = 0;
  if (releaseTick >= 0) {
    PutVarLength(&track, static_cast<std::uint32_t>(releaseTick));
    track.insert(track.end(), {0x80, kMiddleC, 0});
    tick = releaseTick;
  }
  // Event times are relative to the event before: release at 480 and end at 960 write 480 twice.
  // endTick must not lie before releaseTick, since the difference is stored unsigned.
  PutVarLength(&track, static_cast<std::uint32_t>(endTick - tick));
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
  PutBigEndian(&file, 6, 4);
  PutBigEndian(&file, 0, 2);    // format 0
  PutBigEndian(&file, 1, 2);    // one track
  PutBigEndian(&file, 480, 2);  // ticks per quarter note
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  // The chunk states its length ahead of its data, which is why the track is built first.
  PutBigEndian(&file, static_cast<std::uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened reads as empty text.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ScratchFolder::ScratchFolder() {
  // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch folder";
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

PrivateSoundServer::PrivateSoundServer(const std::filesystem::path& socket,
                                       const std::vector<std::string>& modules) {
  const std::filesystem::path socketPath = socket.empty() ? folder_ / "native" : socket;
  const std::string server = "unix:" + socketPath.string();
  const std::string socketModule =
      "--load=module-native-protocol-unix socket=" + socketPath.string();
  const std::string log = "--log-target=file:" + (folder_ / "log").string();
  // With -n the default startup script is not loaded, so the server has just the modules named
  // here and no real sound card. The idle time of -1 keeps it running while no client is
  // connected.
  std::vector<std::string> arguments = {"pulseaudio",
                                        "--daemonize=no",
                                        "--exit-idle-time=-1",
                                        "--disallow-exit",
                                        "--use-pid-file=no",
                                        "-n",
                                        "--load=module-null-sink sink_name=private",
                                        socketModule,
                                        log};
  for (const std::string& module : modules) arguments.push_back("--load=" + module);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Its own runtime folder, so that it does not meet the test sound server's files.
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    // The inherited value has to go, because a lookup would find it before the one appended below.
    if (std::strncmp(*variable, "XDG_RUNTIME_DIR=", 16) != 0) variables.emplace_back(*variable);
  }
  variables.push_back("XDG_RUNTIME_DIR=" + folder_.Path().string());
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  if (posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, argv.data(), envp.data()) != 0) {
    pid_ = -1;
    return;
  }
  const std::string probe = "pactl -s '" + server + "' info >/dev/null 2>&1";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ready_ && std::chrono::steady_clock::now() < deadline) {
    ready_ = std::system(probe.c_str()) == 0;
    if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const char* saved = std::getenv("PULSE_SERVER");
  hadServer_ = saved != nullptr;
  // Copied, because the setenv below may invalidate the pointer from getenv.
  if (hadServer_) savedServer_ = saved;
  setenv("PULSE_SERVER", server.c_str(), 1);
}

PrivateSoundServer::~PrivateSoundServer() {
  Kill();
  if (hadServer_) {
    setenv("PULSE_SERVER", savedServer_.c_str(), 1);
  } else {
    unsetenv("PULSE_SERVER");
  }
}

// A stopped process keeps its sockets open, so clients see a server that is connected but does not
// answer.
void PrivateSoundServer::Pause() {
  if (pid_ > 0) kill(pid_, SIGSTOP);
}

void PrivateSoundServer::Resume() {
  if (pid_ > 0) kill(pid_, SIGCONT);
}

void PrivateSoundServer::Kill() {
  if (pid_ <= 0) return;
  // SIGKILL also ends a paused server, where SIGTERM would stay pending and the wait below would
  // hang. With pid_ at -1 afterwards, further calls do nothing.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// A failing command marks the test failed but does not end it. Where an error code is the expected
// answer, use Code.
std::string Send(MediaService& service, const std::string& command) {
  std::string reply;
  const int code = service.SendString(command, &reply);
  EXPECT_EQ(code, 0) << "command: " << command;
  return reply;
}

int Code(MediaService& service, const std::string& command) {
  std::string reply;
  return service.SendString(command, &reply);
}

}  // namespace orvane::recorder::test

namespace orvane::recorder::test {

// Running out of time fails the test but returns only from here, so the caller's next commands are
// still sent.
void WaitUntilReady(MediaService& service, const std::string& alias) {
  const auto start = std::chrono::steady_clock::now();
  while (Send(service, "status " + alias + " ready") != "true") {
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "not ready";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The time format stays at ms afterwards; a test that wants samples must set it after this call.
// An empty reply gives -1, which WaitForLength takes as not yet long enough.
std::int64_t LengthMs(MediaService& service, const std::string& alias) {
  Send(service, "set " + alias + " time format ms");
  const std::string reply = Send(service, "status " + alias + " length");
  return reply.empty() ? -1 : std::stoll(reply);
}

bool WaitForLength(MediaService& service, std::int64_t milliseconds, const std::string& alias) {
  const auto deadline = std::chrono::steady_clock::now() + kSoundDeadline;
  while (LengthMs(service, alias) < milliseconds) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// True once at least 1 ms is stored. The recording goes on after either result until the caller
// stops it.
bool RecordUntilHearing(MediaService& service, const std::string& alias) {
  Send(service, "record " + alias);
  return WaitForLength(service, 1, alias);
}

}  // namespace orvane::recorder::test
