/*
 * Feeds command texts through TokenizeCommand and ParseCommand and checks the typed command or the
 * error code that comes out. Accepted texts go through ParseAs, which also checks that the result
 * holds the expected command type; rejected ones go through Parse, which joins the tokenizer's
 * failure and the parser's codes into one result. The cases fix how words get their meaning:
 * position first, then keywords in any case, with quoting turning a keyword into plain text. The
 * trailing flags wait and notify are tried across the commands, since they can collide with names.
 */
#include "service/CommandParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace orvane::recorder {
namespace {

// A text that cannot be split gives the same code as an unknown command, and *command is then left
// untouched. Callers may read it only after kOk.
MediaResult Parse(const std::string& text, MediaCommand* command) {
  std::vector<CommandToken> tokens;
  if (!TokenizeCommand(text, &tokens)) return MediaResult::kUnrecognizedCommand;
  return ParseCommand(tokens, command);
}

// Parses a text that must succeed and returns it as T. The checks are EXPECT, not ASSERT, because
// ASSERT cannot be used in a function that returns a value. On a wrong type the failure is
// recorded and an empty T returned, so std::get cannot throw and the calling test carries on.
template <typename T>
T ParseAs(const std::string& text) {
  MediaCommand command;
  EXPECT_EQ(Parse(text, &command), MediaResult::kOk) << text;
  EXPECT_TRUE(std::holds_alternative<T>(command)) << text;
  return std::holds_alternative<T>(command) ? std::get<T>(command) : T{};
}

// Keywords match in any case and the alias is stored in lower case, so "Capture" becomes
// "capture". Type and alias may come in either order.
TEST(CommandParser, OpensANewRecordingAndAMidiFileWithAnyCaseAndOrder) {
  const auto capture = ParseAs<OpenCommand>("OPEN new Type WaveAudio ALIAS Capture");
  EXPECT_TRUE(capture.newRecording);
  EXPECT_EQ(capture.type, DeviceType::kWaveAudio);
  EXPECT_EQ(capture.alias, "capture");

  // Only the bare word new asks for a new recording; a path that merely ends in it is kept as the
  // element.
  const auto midi = ParseAs<OpenCommand>("open \"/music/new\" alias midi type sequencer");
  EXPECT_FALSE(midi.newRecording);
  EXPECT_EQ(midi.element, "/music/new");
  EXPECT_EQ(midi.type, DeviceType::kSequencer);
}

// The pairs come in a mixed order to show that each number is placed by the word before it. The
// values agree with each other: 2 channels of 8 bits make 2 bytes per step, and 22050 times 2 is
// 44100 bytes per second.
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
  // The word after "to" is either a named place or a number, which the command keeps in separate
  // fields, target and position.
  EXPECT_EQ(ParseAs<SeekCommand>("seek capture to start").target, SeekCommand::Target::kStart);
  EXPECT_EQ(ParseAs<SeekCommand>("seek capture to 1500").position, 1500);
  // A start at 0 is a given position and must stay distinct from no start at all, hence the
  // optional.
  EXPECT_EQ(ParseAs<PlayCommand>("play capture from 0").from, 0);
  EXPECT_FALSE(ParseAs<PlayCommand>("play capture").from.has_value());
  EXPECT_EQ(ParseAs<StatusCommand>("status capture bitspersample").item,
            StatusItem::kBitsPerSample);
  // Quotes make one word of "close all", so it is a path and not a second command.
  EXPECT_EQ(ParseAs<SaveCommand>("save capture \"close all\"").path, "close all");
  // After the path the options may come in any order and case, and a trailing flag is accepted
  // behind them. The level 0 must arrive as a value, not as absent.
  const auto save = ParseAs<SaveCommand>("save capture take.ogg FlacLevel 0 quality 10 wait");
  EXPECT_EQ(save.path, "take.ogg");
  EXPECT_EQ(save.quality, 10);
  EXPECT_EQ(save.flacLevel, 0);
  // The first word after the alias is the path even when it spells an option name, so nothing is
  // left here to set a quality.
  EXPECT_FALSE(ParseAs<SaveCommand>("save capture quality").quality.has_value());
  EXPECT_TRUE(ParseAs<CloseCommand>("close ALL").all);
  // A quoted "all" is an alias that happens to have that name; only the bare word closes
  // everything.
  EXPECT_FALSE(ParseAs<CloseCommand>("close \"all\"").all);
}

// An empty from or to means the clause was not written, which differs from 0: "play capture to 0"
// has an end at 0 and no start.
struct PlayCase {
  const char* command;
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> to;
  bool wait;
};

class CommandParserPlays : public testing::TestWithParam<PlayCase> {};

TEST_P(CommandParserPlays, ReadsFromToAndWait) {
  const auto play = ParseAs<PlayCommand>(GetParam().command);
  EXPECT_EQ(play.alias, "capture");
  EXPECT_EQ(play.from, GetParam().from);
  EXPECT_EQ(play.to, GetParam().to);
  EXPECT_EQ(play.wait, GetParam().wait);
}

// From and to may be swapped, and the flags may follow in either order. Notify is accepted but
// changes none of the checked fields, so "notify wait" gives the same result as wait alone.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandParserPlays,
    testing::Values(PlayCase{"play capture", std::nullopt, std::nullopt, false},
                    PlayCase{"play capture from 10 to 20", 10, 20, false},
                    PlayCase{"play capture to 20 from 10", 10, 20, false},
                    PlayCase{"play capture to 0", std::nullopt, 0, false},
                    PlayCase{"play capture from 0 to 500 wait", 0, 500, true},
                    PlayCase{"PLAY capture TO 5 Wait", std::nullopt, 5, true},
                    PlayCase{"play capture notify", std::nullopt, std::nullopt, false},
                    PlayCase{"play capture from 3 wait NOTIFY", 3, std::nullopt, true},
                    PlayCase{"play capture notify wait", std::nullopt, std::nullopt, true}));

// Waiting on a recording needs an end, so wait is accepted here only along with "to 1000". Without
// that clause the parser answers kWaitWithoutEnd, as the rejected commands further down show.
// Notify has no such condition.
TEST(CommandParser, RecordReadsToAndWait) {
  const auto plain = ParseAs<RecordCommand>("record capture");
  EXPECT_FALSE(plain.to.has_value());
  EXPECT_FALSE(plain.wait);
  const auto to = ParseAs<RecordCommand>("record capture to 1000");
  EXPECT_EQ(to.to, 1000);
  EXPECT_FALSE(to.wait);
  const auto waiting = ParseAs<RecordCommand>("record capture to 1000 notify WAIT");
  EXPECT_EQ(waiting.to, 1000);
  EXPECT_TRUE(waiting.wait);
  EXPECT_FALSE(ParseAs<RecordCommand>("record capture notify").wait);
}

// Keep counts as an option only after an alias. In "close keep" it is the first word after the
// verb and so the alias itself.
TEST(CommandParser, CloseMayKeepTheRecording) {
  const auto kept = ParseAs<CloseCommand>("close capture KEEP wait");
  EXPECT_EQ(kept.alias, "capture");
  EXPECT_TRUE(kept.keep);
  EXPECT_FALSE(ParseAs<CloseCommand>("close capture").keep);
  EXPECT_EQ(ParseAs<CloseCommand>("close keep").alias, "keep");
}

// Runs the flags behind commands of different shapes, including those whose last word is a
// keyword, a number or a quoted path. The flag must be taken off without disturbing what comes
// before it.
TEST(CommandParser, FlagsMayEndEveryCommand) {
  EXPECT_TRUE(ParseAs<CloseCommand>("close all wait").all);
  EXPECT_EQ(ParseAs<OpenCommand>("open new type waveaudio alias capture notify wait").alias,
            "capture");
  EXPECT_EQ(ParseAs<SetTimeFormatCommand>("set capture time format bytes wait").format,
            TimeFormat::kBytes);
  EXPECT_EQ(ParseAs<SetWaveFormatCommand>("set capture channels 2 notify").channels, 2);
  EXPECT_EQ(ParseAs<SeekCommand>("seek capture to end wait").target, SeekCommand::Target::kEnd);
  EXPECT_EQ(ParseAs<StatusCommand>("status capture time format notify").item,
            StatusItem::kTimeFormat);
  EXPECT_EQ(ParseAs<StatusCommand>("status capture ready").item, StatusItem::kReady);
  EXPECT_EQ(ParseAs<StatusCommand>("status capture LEVEL").item, StatusItem::kLevel);
  EXPECT_EQ(ParseAs<StopCommand>("stop midi wait").alias, "midi");
  EXPECT_EQ(ParseAs<SaveCommand>("save capture \"a b.wav\" wait").path, "a b.wav");
}

// Commands that worked before the flags keep their meaning: a flag is read only when the words
// before it make a command.
TEST(CommandParser, WordsThatMakeACommandAreNotTakenForFlags) {
  // Taking wait as a flag would leave "save capture" with no path, so it has to be the path.
  EXPECT_EQ(ParseAs<SaveCommand>("save capture wait").path, "wait");
  EXPECT_EQ(ParseAs<OpenCommand>("open new type waveaudio alias notify").alias, "notify");
  // Notify can be dropped because "alias wait" is complete without it; wait cannot, since alias
  // would then lack its name.
  EXPECT_EQ(ParseAs<OpenCommand>("open new type waveaudio alias wait notify").alias, "wait");
  EXPECT_EQ(ParseAs<CloseCommand>("close wait").alias, "wait");
  // Here wait is the alias, so this is a plain recording and not the kWaitWithoutEnd error.
  EXPECT_FALSE(ParseAs<RecordCommand>("record wait").wait);
}

struct InputCase {
  const char* command;
  const char* source;  // "" = the default input
};

class CommandParserInputs : public testing::TestWithParam<InputCase> {};

// The source is compared as text, so an empty string must come back for the default input and an
// exact, case-kept name for the others.
TEST_P(CommandParserInputs, NamesTheSourceOrTheDefaultInput) {
  const auto set = ParseAs<SetInputCommand>(GetParam().command);
  EXPECT_EQ(set.alias, "capture");
  EXPECT_EQ(set.source, GetParam().source);
}

// The last two rows differ only in what remains: after "mic" the word wait is a flag, but directly
// after input it is the name, because a name is required there.
INSTANTIATE_TEST_SUITE_P(
    Sources, CommandParserInputs,
    testing::Values(
        InputCase{"set capture input default", ""}, InputCase{"SET Capture INPUT Default", ""},
        InputCase{"set capture input alsa_output.pci-0000_00_1f.3.analog-stereo.monitor",
                  "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor"},
        // Names keep their case; quoted, a name may hold blanks or be the word "default".
        InputCase{"set capture input \"Mic One.Monitor\"", "Mic One.Monitor"},
        InputCase{"set capture input \"default\"", "default"},
        InputCase{"set capture input mic wait", "mic"},
        InputCase{"set capture input wait", "wait"}));

TEST(CommandParser, AsksForTheInput) {
  EXPECT_EQ(ParseAs<StatusCommand>("status capture input").item, StatusItem::kInput);
}

// The code tells which kind of mistake was found. A word missing, repeated or out of place gives
// kUnrecognizedCommand, an unreadable word where a number belongs gives kBadNumber, and a
// recording told to wait without an end gives kWaitWithoutEnd.
struct RejectCase {
  const char* command;
  MediaResult result;
};

class CommandParserRejects : public testing::TestWithParam<RejectCase> {};

// Uses Parse directly, since ParseAs would record a failure for each of these texts.
TEST_P(CommandParserRejects, WithItsCode) {
  MediaCommand command;
  EXPECT_EQ(Parse(GetParam().command, &command), GetParam().result) << GetParam().command;
}

// Numbers must be bare, unsigned digits that fit 64 bits: -5, 1e3, a quoted "10" and
// 99999999999999999999, which is above 9223372036854775807, all give kBadNumber. A seek to
// "middle" does too, because a word that names no place is read as a number. In "play capture from
// 5 to wait" the flag is not tried as a number, so the code is kUnrecognizedCommand. With "to -5
// wait" the bad number is reported, not the wait. Each flag may appear once and must be unquoted,
// and "all" is refused as an alias to open or set.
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
        RejectCase{"save capture a.ogg quality", MediaResult::kUnrecognizedCommand},
        RejectCase{"save capture a.ogg quality 3 quality 4", MediaResult::kUnrecognizedCommand},
        RejectCase{"save capture a.ogg bitrate 3", MediaResult::kUnrecognizedCommand},
        RejectCase{"save capture a.ogg quality high", MediaResult::kBadNumber},
        RejectCase{"status capture", MediaResult::kUnrecognizedCommand},
        RejectCase{"close all keep", MediaResult::kUnrecognizedCommand},
        RejectCase{"close capture hold", MediaResult::kUnrecognizedCommand},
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
        RejectCase{"set capture channels two", MediaResult::kBadNumber},
        RejectCase{"record capture wait", MediaResult::kWaitWithoutEnd},
        RejectCase{"record capture notify wait", MediaResult::kWaitWithoutEnd},
        RejectCase{"record capture to", MediaResult::kUnrecognizedCommand},
        RejectCase{"record capture from 5", MediaResult::kUnrecognizedCommand},
        RejectCase{"record capture to 5 to 6", MediaResult::kUnrecognizedCommand},
        RejectCase{"record capture to -5 wait", MediaResult::kBadNumber},
        RejectCase{"play capture to", MediaResult::kUnrecognizedCommand},
        RejectCase{"play capture from 5 to", MediaResult::kUnrecognizedCommand},
        RejectCase{"play capture from 5 to wait", MediaResult::kUnrecognizedCommand},
        RejectCase{"play capture to 5 to 6", MediaResult::kUnrecognizedCommand},
        RejectCase{"play capture at 5", MediaResult::kUnrecognizedCommand},
        RejectCase{"play capture to five", MediaResult::kBadNumber},
        RejectCase{"play capture soon", MediaResult::kUnrecognizedCommand},
        RejectCase{"play capture from 0 soon wait", MediaResult::kUnrecognizedCommand},
        RejectCase{"play capture wait wait", MediaResult::kUnrecognizedCommand},
        RejectCase{"play capture \"wait\"", MediaResult::kUnrecognizedCommand},
        RejectCase{"status capture mode wait please", MediaResult::kUnrecognizedCommand},
        RejectCase{"wait", MediaResult::kUnrecognizedCommand},
        RejectCase{"notify wait", MediaResult::kUnrecognizedCommand},
        RejectCase{"set capture input", MediaResult::kUnrecognizedCommand},
        RejectCase{"set capture input \"\"", MediaResult::kUnrecognizedCommand},
        RejectCase{"set capture input mic one", MediaResult::kUnrecognizedCommand},
        RejectCase{"set all input mic", MediaResult::kUnrecognizedCommand}));

}  // namespace
}  // namespace orvane::recorder
