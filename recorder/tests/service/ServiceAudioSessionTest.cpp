// The audio system outlives the takes: a fresh one delivers a take's first sound late, so the
// service starts one as it is made, every take starts on the one the service already has, and
// the service starts a fresh one only where the old one cannot serve (no default input, or a
// stream that failed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/MediaResult.h"
#include "service/PortAudioSession.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class ServiceAudioSession : public testing::Test {
 protected:
  // What the Record button sends before it records.
  static void OpenCapture(AudioMediaService& service) {
    Send(service, "close all");
    Send(service, "open new type waveaudio alias capture");
    Send(service, "seek capture to start");
    Send(service, kStereo44100);
    Send(service, "set capture time format ms");
  }
  void OpenCapture() { OpenCapture(service_); }
  std::uint64_t StartsSince(std::uint64_t before) { return PortAudioSession::Starts() - before; }
  // Records a second and saves it; false when the take is not a second long.
  static bool RecordSecond(AudioMediaService& service, const std::filesystem::path& wav,
                           WavData* data) {
    OpenCapture(service);
    Send(service, "record capture to 1000 wait");
    Send(service, "save capture " + wav.string());
    return ReadWav(wav, data) && data->frames == 44100;
  }
  static void ExpectToneFromTheStart(const WavData& data) {
    const double first = TonePower(data.mono, 44100, 440, 0, 4410);
    EXPECT_GT(first, 0.25 * TonePower(data.mono, 44100, 440, 22050, 4410))
        << "the take's first tenth of a second holds the tone";
  }

  ScratchFolder folder_;
  const std::uint64_t startsBefore_ = PortAudioSession::Starts();  // before the service's own
  AudioMediaService service_;
};

TEST_F(ServiceAudioSession, LaterTakesRecordOnTheSameAudioSystemFromTheirFirstTenthOfASecond) {
  WriteToneFile(folder_ / "tone.wav", {{440, 60}}, 0.5);
  TonePlayer tone(folder_ / "tone.wav");
  ASSERT_TRUE(tone.WaitUntilPlaying());
  for (int take = 0; take < 3; ++take) {
    SCOPED_TRACE("take " + std::to_string(take));
    WavData data;
    ASSERT_TRUE(RecordSecond(service_, folder_ / ("take" + std::to_string(take) + ".wav"), &data));
    EXPECT_EQ(StartsSince(startsBefore_), 1u) << "the audio system was started afresh";
    ExpectToneFromTheStart(data);
  }
}

// A desktop's sound server suspends a sink that nothing plays to; an audio system started at the
// press then delivered the first take's sound from more than half a second after it. A music
// player (with its own, long latency) starts at the press, opening on a tone of its own.
TEST_F(ServiceAudioSession, TheFirstTakeFromAnIdleSourceHoldsTheSoundFromThePress) {
  PrivateSoundServer server({}, {"module-suspend-on-idle timeout=1"});
  ASSERT_TRUE(server.Ready());
  AudioMediaService service;
  WriteToneFile(folder_ / "tone.wav", {{440, 0.5}, {880, 60}}, 0.5);
  for (int take = 0; take < 2; ++take) {
    SCOPED_TRACE("take " + std::to_string(take));
    // Idle: the sink is suspended (also after the audio system's own look at the devices).
    const auto deadline = Clock::now() + kSoundDeadline;
    bool idle = false;
    while (!idle && Clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
      FILE* list = popen("pactl list short sinks 2>/dev/null", "r");
      ASSERT_NE(list, nullptr);
      char line[512];
      while (std::fgets(line, sizeof line, list) != nullptr) {
        if (std::string(line).find("SUSPENDED") != std::string::npos) idle = true;
      }
      pclose(list);
    }
    ASSERT_TRUE(idle) << "the private server's sink never went idle";
    TonePlayer player(folder_ / "tone.wav", {}, false);
    WavData data;
    ASSERT_TRUE(RecordSecond(service, folder_ / ("take" + std::to_string(take) + ".wav"), &data));
    EXPECT_GT(TonePower(data.mono, 44100, 440, 0, 22050),
              0.1 * TonePower(data.mono, 44100, 880, 33075, 4410))
        << "the take holds the player's opening tone";
  }
}

// Where a take still cannot start on the kept audio system, the next opening starts a fresh one,
// which finds the sound server that has come meanwhile. In a process of its own: an audio system
// that a wedged stream keeps (as earlier tests here leave it) lists the devices it had.
TEST_F(ServiceAudioSession, StartsAfreshWhereItHadNoDefaultInput) {
  const auto program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orvane-quenlo";
  const auto socket = folder_ / "later";
  // The console opens a capture while no server answers on the socket, then waits for one.
  const std::string script =
      "{ printf 'open new type waveaudio alias capture\nclose all\n'; "
      "while [ ! -S '" +
      socket.string() +
      "' ]; do sleep 0.05; done; "
      "printf 'open new type waveaudio alias capture\n" +
      std::string(kStereo44100) +
      "\nset capture time format ms\nrecord capture to 300 wait\nstatus capture length\n'; } | "
      "env PULSE_SERVER=unix:'" +
      socket.string() + "' '" + program.string() + "' --mci 2>/dev/null";
  FILE* console = popen(script.c_str(), "r");
  ASSERT_NE(console, nullptr);
  char line[256];
  std::string answers;
  for (int i = 0; i < 2 && std::fgets(line, sizeof line, console) != nullptr; ++i) answers += line;
  EXPECT_EQ(answers, "0\n0\n");
  {
    PrivateSoundServer server(socket);
    EXPECT_TRUE(server.Ready());
    answers.clear();
    while (std::fgets(line, sizeof line, console) != nullptr) answers += line;
  }
  pclose(console);
  EXPECT_EQ(answers, "0\n0\n0\n0\n0 300\n");
}

TEST_F(ServiceAudioSession, StartsAfreshOnceAStreamHasFailed) {
  std::optional<PrivateSoundServer> server(std::in_place);
  ASSERT_TRUE(server->Ready());
  OpenCapture();
  Send(service_, "record capture");
  // A fresh server's monitor may deliver its first sound late.
  const auto deadline = Clock::now() + 10s;
  while (Send(service_, "status capture length") == "0" && Clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  server->Kill();
  int code = 0;
  while (Clock::now() < deadline + 5s) {
    std::string mode;
    code = service_.SendString("status capture mode", &mode);
    if (code != 0 || mode != "recording") break;
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(code, ToCode(MediaResult::kAudioFailure));

  server.emplace();
  ASSERT_TRUE(server->Ready());
  const std::uint64_t before = PortAudioSession::Starts();
  OpenCapture();
  EXPECT_EQ(StartsSince(before), 1u);
  OpenCapture();
  EXPECT_EQ(StartsSince(before), 1u) << "only once";
  Send(service_, "record capture to 300 wait");
  EXPECT_EQ(Send(service_, "status capture length"), "300");
}

}  // namespace
}  // namespace orvane::recorder::test
