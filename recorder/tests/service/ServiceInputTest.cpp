// The capture's input on the test sound server: a second null sink beside the default one, each
// playing its own tone; a take from the second sink's monitor holds that sink's tone, and one
// from the default input the other. Also the input command's answers and refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"

namespace orvane::recorder::test {
namespace {

constexpr const char* kSecondSink = "orvane_input_test";
constexpr const char* kSecondMonitor = "orvane_input_test.monitor";

// Output of a shell command, without the last line end; empty when it failed.
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    if (pclose(pipe) != 0) text.clear();
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A null sink of the test's own on the test sound server, unloaded at the end.
class SecondSink {
 public:
  SecondSink()
      : module_(
            Output(std::string("pactl load-module module-null-sink sink_name=") + kSecondSink)) {}
  ~SecondSink() {
    if (!module_.empty()) Output("pactl unload-module " + module_);
  }
  SecondSink(const SecondSink&) = delete;
  SecondSink& operator=(const SecondSink&) = delete;
  bool Loaded() const { return !module_.empty(); }

 private:
  std::string module_;
};

class ServiceInputTest : public testing::Test {
 protected:
  void OpenCapture() {
    Send(service_, "close all");
    Send(service_, "open new type waveaudio alias capture");
    Send(service_, kStereo44100);
  }
  // Records about a second once sound arrives, saves it and reads it back.
  WavData Take(const std::string& name) {
    EXPECT_TRUE(RecordUntilHearing(service_));
    EXPECT_TRUE(WaitForLength(service_, LengthMs(service_) + 1000));
    Send(service_, "stop capture");
    Send(service_, "save capture \"" + (folder_ / name).string() + "\"");
    WavData wav;
    EXPECT_TRUE(ReadWav(folder_ / name, &wav));
    return wav;
  }

  ScratchFolder folder_;
  AudioMediaService service_;
};

TEST_F(ServiceInputTest, TakeFromTheSecondSinksMonitorHoldsItsToneAndTheDefaultInputTheOther) {
  SecondSink second;
  ASSERT_TRUE(second.Loaded());
  WriteToneFile(folder_ / "low.wav", {{440, 60}}, 0.5);
  WriteToneFile(folder_ / "high.wav", {{660, 60}}, 0.5);
  TonePlayer low(folder_ / "low.wav");
  TonePlayer high(folder_ / "high.wav", kSecondSink);
  ASSERT_TRUE(low.WaitUntilPlaying());
  ASSERT_TRUE(high.WaitUntilPlaying());

  OpenCapture();
  Send(service_, std::string("set capture input \"") + kSecondMonitor + "\"");
  EXPECT_EQ(Send(service_, "status capture input"), kSecondMonitor);
  const WavData fromSecond = Take("second.wav");
  ASSERT_GT(fromSecond.frames, 44100 / 2);
  EXPECT_GT(TonePower(fromSecond.mono, 44100, 660), 100 * TonePower(fromSecond.mono, 44100, 440));
  EXPECT_NEAR(StrongestFrequency(fromSecond.mono, 44100, 300, 1000), 660, 2);

  // Back to the default input, on the same device.
  Send(service_, "seek capture to start");
  Send(service_, "set capture input default");
  EXPECT_EQ(Send(service_, "status capture input"), "default");
  const WavData fromDefault = Take("default.wav");
  ASSERT_GT(fromDefault.frames, 44100 / 2);
  EXPECT_GT(TonePower(fromDefault.mono, 44100, 440), 100 * TonePower(fromDefault.mono, 44100, 660));
}

TEST_F(ServiceInputTest, SourceThatIsNotThereCannotBeRecordedAndTheDefaultStillCan) {
  OpenCapture();
  Send(service_, "set capture input \"orvane_no_such_sink.monitor\"");
  EXPECT_EQ(Code(service_, "record capture"), 8);
  EXPECT_EQ(Send(service_, "status capture mode"), "stopped");
  Send(service_, "set capture input default");
  EXPECT_TRUE(RecordUntilHearing(service_));
  Send(service_, "stop capture");
}

TEST_F(ServiceInputTest, InputBelongsToTheDeviceAndIsRefusedWhereItCannotApply) {
  EXPECT_EQ(Code(service_, "set capture input mic"), 3) << "no device is open";
  OpenCapture();
  EXPECT_EQ(Send(service_, "status capture input"), "default");
  Send(service_, "set capture input \"Mic One\"");
  EXPECT_EQ(Send(service_, "status capture input"), "Mic One");
  // Names that no server gives, which the device string could not carry.
  EXPECT_EQ(Code(service_, "set capture input \"a\"\"b\""), 23);
  EXPECT_EQ(Code(service_, "set capture input \"a\\b\""), 23);
  EXPECT_EQ(Send(service_, "status capture input"), "Mic One") << "a refusal changes nothing";
  // A fresh recording starts from the default input.
  OpenCapture();
  EXPECT_EQ(Send(service_, "status capture input"), "default");

  ASSERT_TRUE(RecordUntilHearing(service_));
  EXPECT_EQ(Code(service_, "set capture input mic"), 7) << "not while recording";
  Send(service_, "stop capture");
  EXPECT_EQ(Code(service_, "set capture input mic"), 0);

  WriteBytes(folder_ / "song.mid", SingleNoteMidi(0, 480, 960));
  Send(service_, "open \"" + (folder_ / "song.mid").string() + "\" type sequencer alias midi");
  EXPECT_EQ(Code(service_, "set midi input mic"), 5);
  EXPECT_EQ(Code(service_, "status midi input"), 5);
}

}  // namespace
}  // namespace orvane::recorder::test
