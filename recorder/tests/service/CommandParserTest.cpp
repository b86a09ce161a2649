#include "capture/service/CommandParser.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

MediaResult Parse(const std::string& text, MediaCommand* command) {
  std::vector<CommandToken> tokens;
  if (!TokenizeCommand(text, &tokens)) return MediaResult::kUnrecognizedCommand;
  return ParseCommand(tokens, command);
}

template <typename T>
T ParseAs(const std::string& text) {
  MediaCommand command;
  EXPECT_EQ(Parse(text, &command), MediaResult::kOk) << text;
  EXPECT_TRUE(std::holds_alternative<T>(command)) << text;
  return std::holds_alternative<T>(command) ? std::get<T>(command) : T{};
}

TEST(CommandParser, OpensANewRecordingAndAMidiFileWithAnyCaseAndOrder) {
  const auto capture = ParseAs<OpenCommand>("OPEN new Type WaveAudio ALIAS Capture");
  EXPECT_TRUE(capture.newRecording);
  EXPECT_EQ(capture.type, DeviceType::kWaveAudio);
  EXPECT_EQ(capture.alias, "capture");

  const auto midi = ParseAs<OpenCommand>("open \"/music/new\" alias midi type sequencer");
  EXPECT_FALSE(midi.newRecording);
  EXPECT_EQ(midi.element, "/music/new");
  EXPECT_EQ(midi.type, DeviceType::kSequencer);
}

TEST(CommandParser, ReadsTheFormatNumbers) {
  const auto set = ParseAs<SetWaveFormatCommand>(
      "set capture alignment 2 bitspersample 8 samplespersec 22050 channels 2 bytespersec 44100");
  EXPECT_EQ(set.alignment, 2);
  EXPECT_EQ(set.bitsPerSample, 8);
  EXPECT_EQ(set.samplesPerSec, 22050);
  EXPECT_EQ(set.channels, 2);
  EXPECT_EQ(set.bytesPerSec, 44100);
}

TEST(CommandParser, ReadsTimeFormatsSeekPlayStatusAndSave) {
  EXPECT_EQ(ParseAs<SetTimeFormatCommand>("set capture time format ms").format,
            TimeFormat::kMilliseconds);
  EXPECT_EQ(ParseAs<SetTimeFormatCommand>("set capture time format milliseconds").format,
            TimeFormat::kMilliseconds);
  EXPECT_EQ(ParseAs<SetTimeFormatCommand>("set capture time format BYTES").format,
            TimeFormat::kBytes);
  EXPECT_EQ(ParseAs<SeekCommand>("seek capture to start").target, SeekCommand::Target::kStart);
  EXPECT_EQ(ParseAs<SeekCommand>("seek capture to 1500").position, 1500);
  EXPECT_EQ(ParseAs<PlayCommand>("play capture from 0").from, 0);
  EXPECT_FALSE(ParseAs<PlayCommand>("play capture").from.has_value());
  EXPECT_EQ(ParseAs<StatusCommand>("status capture bitspersample").item,
            StatusItem::kBitsPerSample);
  EXPECT_EQ(ParseAs<SaveCommand>("save capture \"close all\"").path, "close all");
  EXPECT_TRUE(ParseAs<CloseCommand>("close ALL").all);
  EXPECT_FALSE(ParseAs<CloseCommand>("close \"all\"").all);
}

struct RejectCase {
  const char* command;
  MediaResult result;
};

class CommandParserRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(CommandParserRejects, WithItsCode) {
  MediaCommand command;
  EXPECT_EQ(Parse(GetParam().command, &command), GetParam().result) << GetParam().command;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandParserRejects,
    testing::Values(
        RejectCase{"", MediaResult::kUnrecognizedCommand},
        RejectCase{"fly capture", MediaResult::kUnrecognizedCommand},
        RejectCase{"\"record\" capture", MediaResult::kUnrecognizedCommand},
        RejectCase{"open new type waveaudio", MediaResult::kUnrecognizedCommand},
        RejectCase{"open new type tape alias capture", MediaResult::kUnrecognizedCommand},
        RejectCase{"open new type waveaudio alias all", MediaResult::kUnrecognizedCommand},
        RejectCase{"open new type waveaudio alias capture alias other",
                   MediaResult::kUnrecognizedCommand},
        RejectCase{"save capture my take.wav", MediaResult::kUnrecognizedCommand},
        RejectCase{"status capture", MediaResult::kUnrecognizedCommand},
        RejectCase{"status capture volume", MediaResult::kUnrecognizedCommand},
        RejectCase{"record capture now", MediaResult::kUnrecognizedCommand},
        RejectCase{"set capture time format seconds", MediaResult::kUnrecognizedCommand},
        RejectCase{"set capture channels 1 channels 2", MediaResult::kUnrecognizedCommand},
        RejectCase{"set capture channels", MediaResult::kUnrecognizedCommand},
        RejectCase{"play capture from -5", MediaResult::kBadNumber},
        RejectCase{"play capture from 1e3", MediaResult::kBadNumber},
        RejectCase{"play capture from \"10\"", MediaResult::kBadNumber},
        RejectCase{"play capture from 99999999999999999999", MediaResult::kBadNumber},
        RejectCase{"seek capture to middle", MediaResult::kBadNumber},
        RejectCase{"set capture channels two", MediaResult::kBadNumber}));

}  // namespace
}  // namespace orvane
