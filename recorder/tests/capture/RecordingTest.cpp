// StartRecording and StopRecording with and without a MIDI file, in both modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureFixture.h"

namespace orvane::recorder {
namespace {

using Commands = std::vector<std::string>;
using Messages = std::vector<std::string>;

// Holds one call of StartRecording: the inputs midiFileName and manual, then the messages and
// commands it must produce, compared whole and in order. An empty midiFileName stands for no MIDI
// file.
struct StartCase {
  const char* name;
  std::string midiFileName;
  bool manual;
  Messages messages;
  Commands commands;
};

// In the two refused rows only the open command is withheld: "play midi" and "record capture" are
// still expected after the failure message.
const StartCase kStartCases[] = {
    {"NoMidiManual", "", true, {}, {"record capture"}},
    {"NoMidiProgrammed", "", false, {}, {"record capture"}},
    {"MidiManualShowsTheNoticeFirst",
     "/music/song.mid",
     true,
     {"Midi file /music/song.mid will be recorded"},
     {"open \"/music/song.mid\" type sequencer alias midi", "play midi", "record capture"}},
    {"MidiProgrammedShowsNoNotice",
     "/music/song.mid",
     false,
     {},
     {"open \"/music/song.mid\" type sequencer alias midi", "play midi", "record capture"}},
    {"MidiNameWithBlanksIsQuoted",
     "/music/my songs/song one.mid",
     false,
     {},
     {"open \"/music/my songs/song one.mid\" type sequencer alias midi", "play midi",
      "record capture"}},
    // A name that would end the quotes early is never sent; the recording still starts.
    {"MidiNameWithQuoteIsRefused",
     "/music/a.mid\" alias capture",
     false,
     {"Opening midi file failed!"},
     {"play midi", "record capture"}},
    {"MidiNameWithLineBreakIsRefused",
     "/music/a\nb.mid",
     false,
     {"Opening midi file failed!"},
     {"play midi", "record capture"}},
};

class StartRecordingTest : public test::CaptureFixture,
                           public ::testing::TestWithParam<StartCase> {};

TEST_P(StartRecordingTest, PlaysTheMidiFileBeforeRecording) {
  const StartCase& c = GetParam();
  state_.MidiFileName = c.midiFileName;
  state_.ManualRecording = c.manual;

  capture_.StartRecording();

  EXPECT_EQ(service_.Commands(), c.commands);
  EXPECT_EQ(dialogs_.Messages(), c.messages);
  // The refused rows show a message too, but they are not manual, so only a manual start with a
  // MIDI file gets this order check. The size is asserted first because indexing an empty list
  // would be undefined.
  if (c.manual && !c.midiFileName.empty()) {
    ASSERT_EQ(dialogs_.CommandsBefore().size(), 1u);
    EXPECT_EQ(dialogs_.CommandsBefore()[0], 0u) << "the notice must come before any command";
  }
}

INSTANTIATE_TEST_SUITE_P(MidiAndModes, StartRecordingTest, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                           return std::string(info.param.name);
                         });

class StopRecordingTest : public test::CaptureFixture, public ::testing::Test {};

// StopRecording looks at MidiFileName on each call, so setting it between two calls on the same
// objects is enough to add "stop midi", which must follow "stop capture".
TEST_F(StopRecordingTest, StopsTheMidiFileOnlyWhenOneIsChosen) {
  capture_.StopRecording();
  EXPECT_EQ(service_.Commands(), Commands{"stop capture"});

  state_.MidiFileName = "/music/song.mid";
  capture_.StopRecording();
  // The service's list keeps growing, so the first call's command is expected again here. The
  // outer parentheses stop the macro from splitting the braced list at its commas.
  EXPECT_EQ(service_.Commands(), (Commands{"stop capture", "stop capture", "stop midi"}));
  EXPECT_TRUE(dialogs_.Messages().empty());
}

}  // namespace
}  // namespace orvane::recorder
