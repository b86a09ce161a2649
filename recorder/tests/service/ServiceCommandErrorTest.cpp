// Commands that cannot be carried out fail with their code and change nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/MediaResult.h"

namespace orvane::recorder::test {
namespace {

// Sends single command strings to the service and compares the returned code with an expected
// MediaResult, converted by ToCode. A table of command and result pairs drives one parameterized
// test, which runs against two open devices and then asks both for their state. The separate tests
// further down need a setup of their own: a device that has been closed again, files that cannot
// be opened as MIDI, and a sound font chosen through the environment.
struct FailingCommand {
  const char* command;
  MediaResult result;
};

// A capture device "capture" with an empty recording and a sequencer "midi" are open.
class ServiceCommandErrorTest : public testing::TestWithParam<FailingCommand> {
 protected:
  // The table's commands address the aliases capture and midi, so renaming one here would turn its
  // rows into unknown devices. Each row gets a new fixture and therefore newly opened devices.
  void SetUp() override {
    WriteBytes(folder_ / "tune.mid", SingleNoteMidi(0, 480, 960));
    Send(service_, "open new type waveaudio alias capture");
    Send(service_, "open " + (folder_ / "tune.mid").string() + " type sequencer alias midi");
  }
  // Declared before the service so that it is destroyed after it: the folder holds the tune.mid
  // that the service has open.
  ScratchFolder folder_;
  AudioMediaService service_;
};

TEST_P(ServiceCommandErrorTest, FailsAndLeavesTheDevicesOpen) {
  // Filled beforehand, since an empty string could not show whether the failed command cleared it.
  std::string reply = "stale";
  EXPECT_EQ(service_.SendString(GetParam().command, &reply), ToCode(GetParam().result));
  EXPECT_EQ(reply, "") << "a failed command gives no reply";
  EXPECT_EQ(Send(service_, "status capture length"), "0");
  EXPECT_EQ(Send(service_, "status midi mode"), "stopped");
}

// Some rows depend on precedence or on the fixture's state. "pause capture now" is unrecognized
// although "pause capture" alone gives kNotRecording, so the wording is judged before the device's
// state. Quoted "all" is taken as a device name, not as the keyword. The alias second is free, yet
// a further new waveaudio device is refused while one is open. Positions such as 1 or 5000 lie
// beyond the end of an empty recording.
INSTANTIATE_TEST_SUITE_P(
    Commands, ServiceCommandErrorTest,
    testing::Values(
        FailingCommand{"", MediaResult::kUnrecognizedCommand},
        FailingCommand{"rewind capture", MediaResult::kUnrecognizedCommand},
        FailingCommand{"status capture length please", MediaResult::kUnrecognizedCommand},
        FailingCommand{"status tape length", MediaResult::kUnknownDevice},
        FailingCommand{"close \"all\"", MediaResult::kUnknownDevice},
        FailingCommand{"record midi", MediaResult::kUnsupportedByDevice},
        FailingCommand{"pause capture", MediaResult::kNotRecording},
        FailingCommand{"resume capture", MediaResult::kNotRecording},
        FailingCommand{"pause midi", MediaResult::kUnsupportedByDevice},
        FailingCommand{"pause tape", MediaResult::kUnknownDevice},
        FailingCommand{"pause capture now", MediaResult::kUnrecognizedCommand},
        FailingCommand{"status midi channels", MediaResult::kUnsupportedByDevice},
        FailingCommand{"play midi from 10", MediaResult::kUnsupportedByDevice},
        FailingCommand{"play midi to 10 wait", MediaResult::kUnsupportedByDevice},
        FailingCommand{"play midi wait", MediaResult::kWaitWithoutEnd},
        FailingCommand{"record capture wait", MediaResult::kWaitWithoutEnd},
        FailingCommand{"play capture to 1", MediaResult::kBadNumber},
        FailingCommand{"save midi /tmp/x.wav", MediaResult::kUnsupportedByDevice},
        FailingCommand{"open new type waveaudio alias capture", MediaResult::kAliasInUse},
        FailingCommand{"open new type waveaudio alias second", MediaResult::kAliasInUse},
        FailingCommand{"open new type waveaudio alias midi", MediaResult::kAliasInUse},
        FailingCommand{"open take.wav type waveaudio alias take",
                       MediaResult::kUnsupportedByDevice},
        FailingCommand{"play capture from 5000", MediaResult::kBadNumber},
        FailingCommand{"seek capture to 1", MediaResult::kBadNumber}));

TEST(ServiceClosedDevice, CommandsForAClosedDeviceFail) {
  AudioMediaService service;
  Send(service, "open new type waveaudio alias capture");
  Send(service, "close capture");
  // The name midi was never opened here; it must give the same code as the closed capture.
  for (const char* command : {"status capture length", "record capture", "stop capture",
                              "set capture time format ms", "close capture", "play midi"}) {
    EXPECT_EQ(Code(service, command), ToCode(MediaResult::kUnknownDevice)) << command;
  }
  EXPECT_EQ(Code(service, "close all"), 0) << "closing nothing is fine";
  // The alias must be free again after the close, so the same open command succeeds a second time.
  std::string reply = "stale";
  EXPECT_EQ(service.SendString("open new type waveaudio alias capture", &reply), 0);
  EXPECT_EQ(reply, "") << "commands without an answer clear the reply";
  // A caller that wants no answer may pass a null reply, even for a status query.
  EXPECT_EQ(service.SendString("status capture channels", nullptr), 0);
}

TEST(ServiceSequencerOpen, FailsForFilesThatAreNoMidiFiles) {
  ScratchFolder folder;
  AudioMediaService service;
  // Fourteen bytes, as many as a MIDI header chunk takes (4 + 4 + 6), so the content and not a
  // short length has to give the file away.
  WriteBytes(folder / "notes.txt",
             {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'});
  EXPECT_EQ(Code(service, "open " + (folder / "missing.mid").string() + " type sequencer alias m"),
            ToCode(MediaResult::kFileUnreadable));
  EXPECT_EQ(Code(service, "open " + (folder / "notes.txt").string() + " type sequencer alias m"),
            ToCode(MediaResult::kNotMidiFile));
  EXPECT_EQ(Code(service, "open new type sequencer alias m"),
            ToCode(MediaResult::kUnsupportedByDevice));
  // None of the three failed opens may leave the alias m behind.
  EXPECT_EQ(Code(service, "status m mode"), ToCode(MediaResult::kUnknownDevice));
}

// The tune is one that opens in the fixture above, so the failure can only come from the sound
// font. The broken font has a RIFF tag and a size of zero, and nothing after them. The variable is
// set before the service is made and stays set until the open has returned.
TEST(ServiceSequencerOpen, FailsWithoutAUsableSoundFont) {
  ScratchFolder folder;
  WriteBytes(folder / "tune.mid", SingleNoteMidi(0, 480, 960));
  WriteBytes(folder / "broken.sf2", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
  setenv("ORVANE_SOUNDFONT", (folder / "broken.sf2").c_str(), 1);
  AudioMediaService service;
  const int code =
      Code(service, "open " + (folder / "tune.mid").string() + " type sequencer alias m");
  // Cleared ahead of the check so that later tests in this process do not inherit the broken font.
  unsetenv("ORVANE_SOUNDFONT");
  EXPECT_EQ(code, ToCode(MediaResult::kNoSoundFont));
}

}  // namespace
}  // namespace orvane::recorder::test
