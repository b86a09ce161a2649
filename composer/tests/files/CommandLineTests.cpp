/*
 * Runs the program's command line inside the test process and checks exit code, output texts and
 * files left behind. RunCommandLine gets string streams for its two outputs, so both can be
 * searched afterwards. Code 0 is success, 1 a request that could not be carried out, and 2 wrong
 * arguments, which also print the usage on the error stream. Tests that touch files work in a
 * temporary folder and compare its whole list of names, so that a stray file is noticed too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "files/CommandLine.h"
#include "files/MidiExport.h"
#include "files/SongFile.h"
#include "files/TempFolder.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

struct RunResult {
  int Code;
  std::string Out, Err;
};

// The code is stored first because the streams hold their text only after the call; reading them
// in the same expression could depend on evaluation order.
RunResult RunWith(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunCommandLine(args, out, err);
  return {code, out.str(), err.str()};
}

class CommandLineExport : public ::testing::Test {
 protected:
  test::TempFolder Folder;
};

TEST_F(CommandLineExport, WritesTheMidiFileOfTheSongWithAllTracks) {
  Song song;
  song.Tempo = 140;
  test::PutNote(song, {.Track = 0, .Row = 67, .First = 0, .Last = 3, .Instrument = 0});
  test::PutNote(song, {.Track = 7, .Row = 40, .First = 30, .Last = 31, .Instrument = 140});
  const std::string songPath = Folder.PathOf("song.mia");
  ASSERT_TRUE(WriteSongFile(song, songPath).Ok);
  const std::string outPath = Folder.PathOf("out");  // no extension appended

  const RunResult run = RunWith({"--export-midi", songPath, outPath});

  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  // Built in memory from the song before it was saved, so equal bytes show that saving, loading
  // and exporting together lost nothing that the MIDI file contains.
  const std::vector<uint8_t> expected = BuildMidiImage(song, test::kAllVisible);
  EXPECT_EQ(test::ReadWholeFile(outPath), std::string(expected.begin(), expected.end()));
}

TEST_F(CommandLineExport, FailuresNameTheFileAndWriteNothing) {
  const std::string songPath = Folder.PathOf("song.mia");
  ASSERT_TRUE(WriteSongFile(Song(), songPath).Ok);
  const std::string missingSong = Folder.PathOf("missing.mia");
  const std::string outInMissingFolder = Folder.PathOf("nowhere/out.mid");

  // One round fails on reading the song and the other on writing the output; the third value is
  // the path that the message must quote.
  for (const auto& [song, out, named] :
       {std::tuple{missingSong, Folder.PathOf("out.mid"), missingSong},
        std::tuple{songPath, outInMissingFolder, outInMissingFolder}}) {
    const RunResult run = RunWith({"--export-midi", song, out});

    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find("\"" + named + "\""), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("No such file or directory"), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // Neither an output file nor a temporary one is left beside the song.
  EXPECT_EQ(Folder.Names(), std::vector<std::string>{"song.mia"});
}

// Each batch command, given one file as both input and output, by the same name or another.
class CommandLineSameFile : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {
 protected:
  test::TempFolder Folder;
};

TEST_P(CommandLineSameFile, IsRefusedAndTheInputKeepsItsBytes) {
  const auto& [command, naming] = GetParam();
  const std::string in = Folder.PathOf("in");
  Song song;
  test::PutNote(song, {.Track = 0, .Row = 67, .First = 0, .Last = 3, .Instrument = 0});
  // The input has to be a valid file for its command, MIDI for the import and a song for both
  // exports, so that the run cannot fail merely because the input is unreadable.
  if (command == "--import-midi")
    ASSERT_TRUE(WriteMidiFile(song, test::kAllVisible, in).Ok);
  else
    ASSERT_TRUE(WriteSongFile(song, in).Ok);
  const std::string bytes = test::ReadWholeFile(in);
  std::string out = in;
  if (naming == "dot") {
    // The path differs as text but leads to the same file, so comparing the two strings would not
    // be enough.
    out = (Folder.Path() / "." / "in").string();
  } else if (naming == "symlink") {
    out = Folder.PathOf("link");
    // A relative link target is resolved from the link's own folder, so "in" means the input file
    // beside it.
    std::filesystem::create_symlink("in", out);
  } else if (naming == "hardlink") {
    out = Folder.PathOf("link");
    // A hard link is a second name for the same file, with no link to follow; only the file's
    // identity gives it away.
    std::filesystem::create_hard_link(in, out);
  }
  // A stand-in renderer, so that only the refusal can keep the file.
  const WaveWriter writeWave = [](const Song&, const TrackFlags&, const std::string& path) {
    test::WriteWholeFile(path, "RIFF");
    return FileResult::Success();
  };

  std::ostringstream outText, errText;
  const int code = RunCommandLine({command, in, out}, outText, errText, writeWave);

  EXPECT_EQ(code, 1);
  // The message quotes the output as it was given, not as resolved, so the user recognises the
  // link or the dotted path.
  EXPECT_NE(errText.str().find("\"" + out + "\" is the input file \"" + in + "\""),
            std::string::npos)
      << errText.str();
  EXPECT_EQ(test::ReadWholeFile(in), bytes);
  // The link made by the test itself must survive the refusal, so it belongs to the expected
  // names.
  const bool linked = naming == "symlink" || naming == "hardlink";
  const std::vector<std::string> names =
      linked ? std::vector<std::string>{"in", "link"} : std::vector<std::string>{"in"};
  EXPECT_EQ(Folder.Names(), names);
}

// Pairs each of the three commands with each of the four ways to name the input, 12 runs in all.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLineSameFile,
    ::testing::Combine(::testing::Values(std::string("--export-midi"), std::string("--export-wav"),
                                         std::string("--import-midi")),
                       ::testing::Values(std::string("samename"), std::string("dot"),
                                         std::string("symlink"), std::string("hardlink"))),
    [](const auto& info) {
      // GoogleTest allows no hyphens in test names, so "--export-midi" with "dot" becomes
      // "export_midi_dot".
      std::string name = std::get<0>(info.param).substr(2) + "_" + std::get<1>(info.param);
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

struct ArgumentsCase {
  const char* Name;
  std::vector<std::string> Args;
  int Code;
  bool UsageOnOut, UsageOnErr;
  const char* ErrText;
};

void PrintTo(const ArgumentsCase& c, std::ostream* out) { *out << c.Name; }

class CommandLineArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLineArguments, GiveExitCodeAndMessages) {
  const ArgumentsCase& c = GetParam();
  const RunResult run = RunWith(c.Args);
  EXPECT_EQ(run.Code, c.Code);
  EXPECT_EQ(run.Out.find("Usage: orvane-tarnello") != std::string::npos, c.UsageOnOut) << run.Out;
  EXPECT_EQ(run.Err.find("Usage: orvane-tarnello") != std::string::npos, c.UsageOnErr) << run.Err;
  // An empty ErrText is found in any string, so the help cases make no demand on the error text
  // here.
  EXPECT_NE(run.Err.find(c.ErrText), std::string::npos) << run.Err;
}

// Help goes to the normal output with code 0. Wrong arguments give 2 with the usage on the error
// stream. A song alone, or nothing, is a valid request for the board window, which this call
// cannot fulfil: code 1 and no usage.
INSTANTIATE_TEST_SUITE_P(
    Args, CommandLineArguments,
    ::testing::Values(
        ArgumentsCase{"Help", {"--help"}, 0, true, false, ""},
        ArgumentsCase{"ShortHelp", {"-h"}, 0, true, false, ""},
        ArgumentsCase{"UnknownOption", {"--play"}, 2, false, true, "unknown option --play"},
        ArgumentsCase{"ExportWithoutOutput",
                      {"--export-midi", "a.mia"},
                      2,
                      false,
                      true,
                      "--export-midi needs"},
        ArgumentsCase{"ExportWithExtra",
                      {"--export-midi", "a.mia", "b.mid", "c"},
                      2,
                      false,
                      true,
                      "--export-midi needs"},
        ArgumentsCase{"ImportWithoutOutput",
                      {"--import-midi", "a.mid"},
                      2,
                      false,
                      true,
                      "--import-midi needs a MIDI file and a song file"},
        ArgumentsCase{"ImportWithExtra",
                      {"--import-midi", "a.mid", "b.mia", "c"},
                      2,
                      false,
                      true,
                      "--import-midi needs a MIDI file and a song file"},
        ArgumentsCase{"TwoSongs", {"a.mia", "b.mia"}, 2, false, true, "only one song"},
        ArgumentsCase{"SongForTheWindow", {"a.mia"}, 1, false, false, "board window"},
        ArgumentsCase{"NoArguments", {}, 1, false, false, "board window"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CommandLineParse, NamesTheSongToOpenAtStartUp) {
  const CommandLine line = ParseCommandLine({"my song.mia"});
  EXPECT_EQ(line.Request, CommandLine::Action::OpenBoard);
  EXPECT_EQ(line.SongPath, "my song.mia");
  EXPECT_EQ(ParseCommandLine({}).SongPath, "");
  // A lone hyphen is taken as a song name, not as an unknown option.
  EXPECT_EQ(ParseCommandLine({"-"}).SongPath, "-");
}

}  // namespace
}  // namespace orvane::composer
