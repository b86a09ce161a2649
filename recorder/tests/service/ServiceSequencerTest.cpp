// The sequencer: a MIDI file played while the capture device is open becomes the recording,
// clocked from its first frame; without a capture it plays on the default output. Either way it
// stops at the file's end, also when a note is never released.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/MediaResult.h"
#include "service/MidiRenderer.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 22050;
constexpr int kChurchOrgan = 19;  // sounds for as long as the key is held
constexpr int kTicksPerSecond = 960;

class ServiceSequencerTest : public testing::Test {
 protected:
  std::string WriteMidi(const std::string& name, int releaseTick, int endTick) {
    WriteBytes(folder_ / name, SingleNoteMidi(kChurchOrgan, releaseTick, endTick));
    std::string quoted = "\"";
    quoted += (folder_ / name).string();
    quoted += '"';
    return quoted;
  }
  void OpenCapture() {
    Send(service_, "close all");
    Send(service_, "open new type waveaudio alias capture");
    Send(service_, "seek capture to start");
    Send(service_,
         "set capture alignment 2 bitspersample 16 samplespersec 22050 channels 1 "
         "bytespersec 44100");
  }
  // The order in which the recorder starts a recording with a MIDI file.
  void StartRecordingWith(const std::string& quotedMidi) {
    Send(service_, "open " + quotedMidi + " type sequencer alias midi");
    WaitUntilReady(service_, "midi");
    Send(service_, "play midi");
    Send(service_, "record capture");
  }
  WavData StopAndRead() {
    Send(service_, "stop capture");
    Send(service_, "stop midi");
    Send(service_, "save capture " + (folder_ / "take.wav").string());
    WavData wav;
    EXPECT_TRUE(ReadWav(folder_ / "take.wav", &wav));
    return wav;
  }
  static std::size_t Frame(double seconds) { return static_cast<std::size_t>(seconds * kRate); }
  // Index of the last frame that is not exactly silent; 0 when all are.
  static std::size_t LastSound(const WavData& wav) {
    for (std::size_t i = wav.mono.size(); i-- > 0;) {
      if (wav.mono[i] != 0.0f) return i;
    }
    return 0;
  }

  ScratchFolder folder_;
  AudioMediaService service_;
};

TEST_F(ServiceSequencerTest, MidiFileBecomesTheRecordingFromItsFirstFrame) {
  // Half a second of organ, then half a second of nothing before the end of the file.
  const std::string midi = WriteMidi("my song; alias x.mid", kTicksPerSecond / 2, kTicksPerSecond);
  OpenCapture();
  const auto start = Clock::now();
  StartRecordingWith(midi);
  std::this_thread::sleep_for(1800ms);
  const WavData wav = StopAndRead();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

  ASSERT_GT(wav.mono.size(), Frame(1.6)) << "the recording runs on after the file's end";
  EXPECT_LE(wav.mono.size(), Frame(seconds));
  std::size_t first = 0;
  while (first < wav.mono.size() && std::fabs(wav.mono[first]) < 1e-3f) ++first;
  EXPECT_LT(first, Frame(0.02)) << "the music starts with the recording";
  EXPECT_GT(Rms(wav.mono, Frame(0.05), Frame(0.4)), 0.01);
  EXPECT_GT(TonePower(wav.mono, kRate, 261.6, Frame(0.05), Frame(0.4)),
            10 * TonePower(wav.mono, kRate, 370.0, Frame(0.05), Frame(0.4)))
      << "middle C";
  // A held note would still sound at full strength just before the end of the file.
  EXPECT_LT(Rms(wav.mono, Frame(0.9), Frame(0.1)), Rms(wav.mono, Frame(0.05), Frame(0.4)) / 5)
      << "the note is released at 0.5 s";
  EXPECT_LE(LastSound(wav), Frame(1.0 + MidiRenderer::kReleaseSeconds + 0.02))
      << "nothing after the end of the file and its release";
  EXPECT_EQ(Send(service_, "status midi mode"), "stopped");
}

TEST_F(ServiceSequencerTest, NoteNeverReleasedStopsAtTheFilesEnd) {
  const std::string midi = WriteMidi("held.mid", -1, kTicksPerSecond);
  OpenCapture();
  StartRecordingWith(midi);
  EXPECT_EQ(Send(service_, "status midi mode"), "playing");
  std::this_thread::sleep_for(2000ms);
  EXPECT_EQ(Send(service_, "status midi mode"), "stopped");
  const WavData wav = StopAndRead();

  ASSERT_GT(wav.mono.size(), Frame(1.8));
  EXPECT_GT(Rms(wav.mono, Frame(0.85), Frame(0.13)), 0.01) << "the note sounds up to the end";
  EXPECT_GT(LastSound(wav), Frame(1.0));
  EXPECT_LE(LastSound(wav), Frame(1.0 + MidiRenderer::kReleaseSeconds + 0.02));
}

TEST_F(ServiceSequencerTest, StopMidiSilencesTheRestOfTheRecording) {
  const std::string midi = WriteMidi("long.mid", -1, 10 * kTicksPerSecond);
  OpenCapture();
  StartRecordingWith(midi);
  std::this_thread::sleep_for(300ms);
  Send(service_, "stop midi");
  EXPECT_EQ(Send(service_, "status midi mode"), "stopped");
  std::this_thread::sleep_for(600ms);
  const WavData wav = StopAndRead();

  EXPECT_GT(Rms(wav.mono, Frame(0.02), Frame(0.1)), 0.01);
  EXPECT_LT(LastSound(wav), Frame(0.6)) << "neither music nor live input after the stop";
}

TEST_F(ServiceSequencerTest, FormatStaysWhileTheSequencerPlaysIntoTheCapture) {
  const std::string midi = WriteMidi("held.mid", -1, kTicksPerSecond);
  OpenCapture();
  Send(service_, "open " + midi + " type sequencer alias midi");
  Send(service_, "play midi");
  EXPECT_EQ(Code(service_, kStereo44100), ToCode(MediaResult::kBusy));
  EXPECT_EQ(Send(service_, "status capture samplespersec"), "22050");
  Send(service_, "stop midi");
  Send(service_, kStereo44100);
}

TEST_F(ServiceSequencerTest, WithoutACapturePlaysOnTheDefaultOutputUntilTheFilesEnd) {
  const std::string midi = WriteMidi("held.mid", -1, kTicksPerSecond);
  AudioMediaService listener;
  Send(listener, "open new type waveaudio alias capture");
  Send(listener,
       "set capture alignment 2 bitspersample 16 samplespersec 22050 channels 1 "
       "bytespersec 44100");
  ASSERT_TRUE(RecordUntilHearing(listener)) << "the listener hears nothing";

  Send(service_, "open " + midi + " type sequencer alias midi");
  WaitUntilReady(service_, "midi");
  const std::int64_t heardBefore = LengthMs(listener);
  const auto start = Clock::now();
  Send(service_, "play midi");
  while (Send(service_, "status midi mode") == "playing" && Clock::now() < start + 4s) {
    std::this_thread::sleep_for(20ms);
  }
  const double played = std::chrono::duration<double>(Clock::now() - start).count();
  // Whatever the playback took, the listener has heard it once it has stored that much more.
  EXPECT_TRUE(
      WaitForLength(listener, heardBefore + static_cast<std::int64_t>(played * 1000) + 500));
  Send(listener, "stop capture");

  EXPECT_GT(played, 1.0);
  EXPECT_LT(played, 1.0 + MidiRenderer::kReleaseSeconds + 1.0) << "a held note ends with the file";
  Send(listener, "save capture " + (folder_ / "heard.wav").string());
  WavData heard;
  ASSERT_TRUE(ReadWav(folder_ / "heard.wav", &heard));
  EXPECT_GT(Rms(heard.mono, 0, heard.mono.size()), 0.005) << "the music reaches the sink";
}

}  // namespace
}  // namespace orvane::recorder::test
