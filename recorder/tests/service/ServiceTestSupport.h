#pragma once
// Helpers for the media service tests against the test sound server: tone files played into its
// null sink with a low latency (so the sink's monitor, the default input, delivers promptly),
// WAV reading, tone measurement, MIDI file writing and a scratch folder.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "service/MediaService.h"

namespace orvane::recorder::test {

// The format command of a 44100 Hz stereo 16-bit recording.
inline constexpr const char* kStereo44100 =
    "set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec 176400";

// One segment of a test tone: `seconds` of a sine at `hertz` (0: silence).
struct ToneSegment {
  double hertz;
  double seconds;
};

// Writes a 44100 Hz stereo 16-bit WAV of the segments at `amplitude` (0..1).
void WriteToneFile(const std::filesystem::path& path, const std::vector<ToneSegment>& segments,
                   double amplitude);

// Plays a WAV file into the sound server with paplay at 20 ms latency while it lives, into the
// default sink or the sink named `sink`.
class TonePlayer {
 public:
  // Plays with a short latency, or with the player's own (seconds) when `prompt` is false, as
  // a desktop's music player does.
  explicit TonePlayer(const std::filesystem::path& file, const std::string& sink = {},
                      bool prompt = true);
  ~TonePlayer();
  TonePlayer(const TonePlayer&) = delete;
  TonePlayer& operator=(const TonePlayer&) = delete;
  // Waits until the server plays this player's stream; false after a few seconds without it.
  bool WaitUntilPlaying() const;

 private:
  pid_t pid_ = -1;
};

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  int format = 0;  // libsndfile format word
  std::int64_t frames = 0;
  std::vector<float> mono;  // -1..1, channels averaged
};

// Reads a WAV file with libsndfile; false when it cannot be read.
bool ReadWav(const std::filesystem::path& path, WavData* data);

// Power of `hertz` in samples [first, first + count) (Goertzel); relative figures only.
double TonePower(const std::vector<float>& samples, int sampleRate, double hertz,
                 std::size_t first = 0, std::size_t count = SIZE_MAX);
double Rms(const std::vector<float>& samples, std::size_t first, std::size_t count);
// The frequency of greatest TonePower in [low, high] hertz, to a tenth of a hertz.
double StrongestFrequency(const std::vector<float>& samples, int sampleRate, double low,
                          double high, std::size_t first = 0, std::size_t count = SIZE_MAX);

// A Standard MIDI File, format 0, 480 ticks per quarter note at 120 beats per minute (a tick is
// 1/960 s): program `program` on channel 0, middle C from tick 0, released at `releaseTick`
// unless that is negative, end of track at `endTick`.
std::vector<std::uint8_t> SingleNoteMidi(int program, int releaseTick, int endTick);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::string ReadText(const std::filesystem::path& path);

// A fresh empty folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A sound server of the test's own, started beside the test sound server so that a test can make
// it hang or die: a null sink whose monitor is the default source. While it lives, PULSE_SERVER
// names it, so that streams opened meanwhile play and record there.
class PrivateSoundServer {
 public:
  // Listening on `socket` when given (a path where a process may already look for a server),
  // else on a socket in a folder of its own; `modules` are loaded besides its null sink.
  explicit PrivateSoundServer(const std::filesystem::path& socket = {},
                              const std::vector<std::string>& modules = {});
  ~PrivateSoundServer();
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;
  // The server answers; false when it did not start within a few seconds.
  bool Ready() const { return ready_; }
  void Pause();   // SIGSTOP: the server hangs
  void Resume();  // SIGCONT
  void Kill();    // the server dies and is reaped

 private:
  ScratchFolder folder_;
  pid_t pid_ = -1;
  bool ready_ = false;
  bool hadServer_ = false;
  std::string savedServer_;
};

// Sends a command that must succeed and returns its reply; a failure is reported with the
// command's text.
std::string Send(MediaService& service, const std::string& command);
// The result code alone.
int Code(MediaService& service, const std::string& command);
// Waits (a few seconds at most) until the sequencer `alias` says it is ready: its soundfont has
// loaded, so that what it plays starts at once.
void WaitUntilReady(MediaService& service, const std::string& alias);

// Sanitized builds run every thread several times slower: the bounds tests put on how late a
// stream or a wait may be grow with them, and stay as they are in a plain build.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowdown = 4;
#else
inline constexpr int kSlowdown = 1;
#endif

// How long a stream of the test sound server may take to deliver what a test waits for. Streams
// start late and run slowly under the sanitizers on a busy machine; a test waits for what it
// listens for, with this as its limit, rather than for a fixed time.
inline constexpr std::chrono::seconds kSoundDeadline{20};

// The length of capture `alias` in milliseconds; leaves its time format at milliseconds.
std::int64_t LengthMs(MediaService& service, const std::string& alias = "capture");
// Waits until the capture `alias` has stored at least `milliseconds` of sound; false when it did
// not within kSoundDeadline. Leaves its time format at milliseconds.
bool WaitForLength(MediaService& service, std::int64_t milliseconds,
                   const std::string& alias = "capture");
// Starts recording on `alias` and waits until its stream delivers sound, so that what plays from
// now on is heard; false when nothing arrived within kSoundDeadline.
bool RecordUntilHearing(MediaService& service, const std::string& alias = "capture");

}  // namespace orvane::recorder::test
