// StartRecording with a chosen input: the input goes to the device before the recording starts;
// a source the server no longer lists, a name no command can carry and a source that cannot be
// opened all record from the default input, and a message says so.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CaptureFixture.h"
#include "support/FakeSoundSources.h"

namespace orvane::recorder {
namespace {

using Commands = std::vector<std::string>;
using Messages = std::vector<std::string>;

constexpr const char* kMonitor = "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor";
const std::vector<SoundSource> kServerSources = {
    {"alsa_input.pci-0000_00_1f.3.analog-stereo", "Built-in Audio Analog Stereo"},
    {kMonitor, "Monitor of Built-in Audio Analog Stereo"},
};

struct InputCase {
  const char* name;
  std::string input;
  std::optional<std::vector<SoundSource>> listed;    // the server's answer
  std::vector<std::pair<std::string, int>> failing;  // commands that fail, with their code
  Commands commands;
  Messages messages;
};

const std::string kGone = std::string("The input \"") + kMonitor +
                          "\" is not available: recording from the default input.";

const InputCase kInputCases[] = {
    {"DefaultInputSendsNoInputCommand", "", kServerSources, {}, {"record capture"}, {}},
    {"ListedSourceIsChosenBeforeRecording",
     kMonitor,
     kServerSources,
     {},
     {std::string("set capture input \"") + kMonitor + "\"", "record capture"},
     {}},
    {"SourceGoneRecordsFromTheDefaultInputAndSaysSo",
     kMonitor,
     std::vector<SoundSource>{kServerSources[0]},
     {},
     {"record capture"},
     {kGone}},
    // Without a list the service is the judge.
    {"NoServerAnswerLeavesTheChoiceToTheService",
     kMonitor,
     std::nullopt,
     {},
     {std::string("set capture input \"") + kMonitor + "\"", "record capture"},
     {}},
    {"NameThatNoCommandCanCarryIsNeverSent",
     "evil\" alias other",
     std::vector<SoundSource>{{"evil\" alias other", "Odd"}},
     {},
     {"record capture"},
     {"The input \"evil\" alias other\" is not available: recording from the default input."}},
    {"RefusedInputRecordsFromTheDefaultInputAndSaysSo",
     kMonitor,
     kServerSources,
     {{std::string("set capture input \"") + kMonitor + "\"", 23}},
     {std::string("set capture input \"") + kMonitor + "\"", "record capture"},
     {kGone}},
    {"SourceThatCannotBeOpenedGivesWayToTheDefaultInput",
     kMonitor,
     kServerSources,
     {{"record capture", 8}},
     {std::string("set capture input \"") + kMonitor + "\"", "record capture",
      "set capture input default", "record capture"},
     {std::string("Recording from the input \"") + kMonitor +
          "\" failed: recording from the default input.",
      "Recording not possible, please restart your computer..."}},
};

class InputChoiceTest : public test::CaptureFixture, public ::testing::TestWithParam<InputCase> {
 protected:
  test::FakeSoundSources sources;
};

TEST_P(InputChoiceTest, RecordsFromTheChosenOrTheDefaultInput) {
  const InputCase& c = GetParam();
  capture_.SetSoundSources(&sources);
  sources.answer = c.listed;
  state_.InputSource = c.input;
  for (const auto& [command, code] : c.failing) service_.Answer(command, code);

  capture_.StartRecording();

  EXPECT_EQ(service_.Commands(), c.commands);
  EXPECT_EQ(dialogs_.Messages(), c.messages);
  EXPECT_EQ(state_.InputSource, c.input) << "the choice is kept for when the source returns";
  EXPECT_EQ(sources.asked, c.input.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputChoiceTest, ::testing::ValuesIn(kInputCases),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                           return std::string(info.param.name);
                         });

class InputChoiceSequence : public test::CaptureFixture, public ::testing::Test {};

TEST_F(InputChoiceSequence, DefaultInputThatOpensRecordsWithOnlyTheFallbackMessage) {
  state_.InputSource = kMonitor;
  service_.AnswerCall(1, 8);  // the first "record capture"
  capture_.StartRecording();
  EXPECT_EQ(service_.Commands(),
            (Commands{std::string("set capture input \"") + kMonitor + "\"", "record capture",
                      "set capture input default", "record capture"}));
  EXPECT_EQ(dialogs_.Messages(), Messages{std::string("Recording from the input \"") + kMonitor +
                                          "\" failed: recording from the default input."});
}

// The input is chosen before the MIDI file plays, so that the notice of a missing input and the
// MIDI notice come in the order the recording meets them, and the recording starts last.
TEST_F(InputChoiceSequence, InputComesBeforeTheMidiFile) {
  state_.InputSource = kMonitor;
  state_.MidiFileName = "/music/song.mid";
  capture_.StartRecording();
  EXPECT_EQ(service_.Commands(), (Commands{std::string("set capture input \"") + kMonitor + "\"",
                                           "open \"/music/song.mid\" type sequencer alias midi",
                                           "play midi", "record capture"}));
}

}  // namespace
}  // namespace orvane::recorder
