// orvane-tarnello --import-midi IN.mid OUT.mia, run in the test's process.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "files/CommandLine.h"
#include "files/MidiExport.h"
#include "files/MidiImport.h"
#include "files/MidiTestFiles.h"
#include "files/SongFile.h"
#include "files/TempFolder.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

// Runs the --import-midi command through RunCommandLine and checks its exit code, its two output
// streams and what is left on disk. The tests put MIDI input into the fixture's folder, call
// Import, then read the result back from the path they passed. An import that leaves notes out
// still returns 0, with its warnings on the error stream; a failed one returns 1 and leaves the
// output path as it was.
struct RunResult {
  int Code;
  std::string Out, Err;
};

RunResult Import(const std::string& in, const std::string& out) {
  std::ostringstream outText, errText;
  const int code = RunCommandLine({"--import-midi", in, out}, outText, errText);
  return {code, outText.str(), errText.str()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The string is built from an iterator pair, so the zero bytes that fill MIDI headers and delta
  // times do not cut it short.
  test::WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

class ImportMidiCommand : public ::testing::Test {
 protected:
  test::TempFolder Folder;
};

TEST_F(ImportMidiCommand, WritesTheSongFileOfTheImport) {
  // A fixed seed gives the same song on each run, so a failure can be repeated.
  std::mt19937 random(11);
  const Song song = test::RandomSong(random, 0.2);
  const std::string in = Folder.PathOf("in.mid");
  ASSERT_TRUE(WriteMidiFile(song, test::kAllVisible, in).Ok);
  const std::string out = Folder.PathOf("out");  // no extension appended

  const RunResult run = Import(in, out);

  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "");
  // The expectation comes from importing the same file directly, not from the exported song, so
  // whatever the MIDI round trip changes does not matter here.
  Song expected;
  ASSERT_TRUE(ImportMidiFile(in, expected).Ok);
  EXPECT_EQ(test::ReadWholeFile(out), SongFileText(expected));
}

TEST_F(ImportMidiCommand, WarningsGoToStderrAndTheSongIsStillWritten) {
  const std::string in = Folder.PathOf("drums.mid");
  // Key 0x22 = 34 starts at tick 0 and is one below the percussion range; key 0x24 = 36 starts at
  // tick 0x18 = 24, which at 96 ticks per quarter is column 1.
  WriteBytes(
      in, test::MidiFileOf(0, 96, {"00 99 22 7F 18 89 22 00 00 99 24 7F 18 89 24 00 00 FF 2F 00"}));
  const std::string out = Folder.PathOf("drums.mia");

  const RunResult run = Import(in, out);

  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Err, "orvane-tarnello: \"" + in +
                         "\": Left out 1 percussion note of key 34, "
                         "outside the percussion set (keys 35 to 81).\n");
  Song written;
  ASSERT_TRUE(ReadSongFile(out, written).Ok);
  // The accepted key 36 lands in row 127 - 36 = 91 with instrument 36 + 93 = 129, the inverse of
  // the export's key = instrument - 93.
  EXPECT_EQ(written.NoteGrid[0][1], 127 - 36);
  EXPECT_EQ(written.InstrumentGrid[0][1], 36 + 93);
}

// A song left without a note is still written, and stderr says why it is empty.
TEST_F(ImportMidiCommand, AnEmptySongSaysSo) {
  const std::string in = Folder.PathOf("high.mid");
  // Key 34 is the one note in the file, so leaving it out empties the song and adds the first of
  // the two expected lines.
  WriteBytes(in, test::MidiFileOf(0, 96, {"00 99 22 7F 18 89 22 00 00 FF 2F 00"}));
  const std::string out = Folder.PathOf("empty.mia");

  const RunResult run = Import(in, out);

  EXPECT_EQ(run.Code, 0);
  const std::string prefix = "orvane-tarnello: \"" + in + "\": ";
  EXPECT_EQ(run.Err, prefix + "The song is empty: it can hold none of the file's notes.\n" +
                         prefix +
                         "Left out 1 percussion note of key 34, outside the percussion set (keys "
                         "35 to 81).\n");
  EXPECT_EQ(test::ReadWholeFile(out), SongFileText(Song()));
}

// A file of 60,000 chunks that gives every kind of warning, under a long name: one line per
// kind, counts and ranges instead of numbers, and the whole under 2 KB.
TEST_F(ImportMidiCommand, WarningsOfSixtyThousandChunksStayShort) {
  std::vector<std::string> chunks = {"00 FF 2F 00"};
  for (int i = 1; i < 60000; ++i) {
    std::ostringstream events;
    events << std::hex << "00 FF 03 40";
    // Together with the length byte 0x40 this makes a 64-byte track name, so long names in the
    // input also press on the size limit below.
    for (int k = 0; k < 64; ++k) events << " 41";
    const int channel = i % 9;
    // The stream stays in hex from here on. Each chunk holds a percussion key of 0 to 34, a chord
    // of three keys, a tempo and a late note. The delta 81 C3 00 is 24960 ticks; after the chord's
    // 24 that is tick 24984, column 1041, beyond the last column.
    events << " 00 99 " << i % 35 << " 7F 00 " << 0x90 + channel << " 3C 7F 00 40 7F 00 43 7F"
           << " 18 " << 0x80 + channel << " 3C 00 00 40 00 00 43 00"
           << " 00 FF 51 03 07 " << i % 256 << " 20"
           << " 81 C3 00 " << 0x90 + channel << " 3C 7F 18 3C 00 00 FF 2F 00";
    chunks.push_back(events.str());
  }
  // The path is repeated on each warning line, so five lines spend over 1000 of the 2048 bytes on
  // this file name alone.
  const std::string in = Folder.PathOf(std::string(200, 'm') + ".mid");
  WriteBytes(in, test::MidiFileOf(1, 96, chunks));

  const RunResult run = Import(in, Folder.PathOf("out.mia"));

  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_LT(run.Err.size(), 2048u) << run.Err;
  const std::string prefix = "orvane-tarnello: \"" + in + "\": ";
  std::istringstream lines(run.Err);
  std::vector<std::string> kinds;
  for (std::string line; std::getline(lines, line);) {
    // Must hold before the substr below, which throws if the line is shorter than the prefix.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    kinds.push_back(line.substr(prefix.size(), 20));
  }
  // Of 59999 parts, 8 fit the tracks, leaving 59991. 234 tempo events read 07 A1 20, which is 120
  // beats per minute, and 59999 - 234 = 59765. The 16 are two further chord notes in each of 8
  // tracks. Twenty characters are enough to hold the kind and its count.
  EXPECT_EQ(kinds, (std::vector<std::string>{"Left out 59991 parts", "Left out 59999 notes",
                                             "Ignored 59765 tempo ", "Left out 59999 percu",
                                             "Left out 16 notes of"}))
      << run.Err;
}

// Exit 1, one line naming the file and the reason, and nothing written.
TEST_F(ImportMidiCommand, FailuresNameTheFileAndWriteNothing) {
  const std::string good = Folder.PathOf("good.mid");
  WriteBytes(good, test::MidiFileOf(1, 96, {"00 FF 2F 00"}));
  const std::string frames = Folder.PathOf("frames.mid");
  // A division with its top bit set counts time in frames instead of ticks per quarter, which the
  // import refuses.
  WriteBytes(frames, test::MidiFileOf(1, 0xE728, {"00 FF 2F 00"}));
  const std::string missing = Folder.PathOf("missing.mid");
  const std::string pipe = Folder.PathOf("pipe.mia");
  // Nobody reads this pipe, so a plain blocking open for writing would hang the test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = Folder.PathOf("folder.mia");
  std::filesystem::create_directory(folder);
  const std::string nowhere = Folder.PathOf("nowhere/out.mia");
  const std::string out = Folder.PathOf("out.mia");

  struct Case {
    // Named is the path the message must quote: the input when reading fails, the output when
    // writing fails.
    std::string In, Out, Named, Reason;
  };
  const Case cases[] = {
      {missing, out, missing, "No such file or directory"},
      {frames, out, frames, "time in frames is not supported"},
      {good, nowhere, nowhere, "No such file or directory"},
      {good, pipe, pipe, "it is not a regular file"},
      {good, folder, folder, ""},
  };
  for (const Case& c : cases) {
    const RunResult run = Import(c.In, c.Out);
    EXPECT_EQ(run.Code, 1) << c.In << " -> " << c.Out;
    EXPECT_EQ(run.Err.rfind("orvane-tarnello: Could not ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find("\"" + c.Named + "\""), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(c.Reason), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The exact listing also catches a helper file left under some other name.
  EXPECT_EQ(Folder.Names(),
            (std::vector<std::string>{"folder.mia", "frames.mid", "good.mid", "pipe.mia"}));
}

// A song file already there is replaced only by a complete import.
TEST_F(ImportMidiCommand, AFailedImportKeepsTheEarlierSongFile) {
  const std::string out = Folder.PathOf("kept.mia");
  Song earlier;
  test::PutNote(earlier, {.Track = 1, .Row = 50, .First = 4, .Last = 5, .Instrument = 3});
  ASSERT_TRUE(WriteSongFile(earlier, out).Ok);
  const std::string text = test::ReadWholeFile(out);
  const std::string broken = Folder.PathOf("broken.mid");
  // The event starts with data byte 3C while no status is in force, so the import fails after the
  // file has been recognised as MIDI.
  WriteBytes(broken, test::MidiFileOf(0, 96, {"00 3C 7F"}));

  EXPECT_EQ(Import(broken, out).Code, 1);
  EXPECT_EQ(test::ReadWholeFile(out), text);
}

TEST(ImportMidiUsage, IsListedInTheHelp) {
  const std::string usage = CommandLineUsage();
  EXPECT_NE(usage.find("orvane-tarnello --import-midi IN.mid OUT.mia\n"), std::string::npos)
      << usage;
  EXPECT_NE(
      usage.find("  --import-midi IN.mid OUT.mia    write a Standard MIDI File as a song file"),
      std::string::npos)
      << usage;
  // The parser keeps the input in SongPath and the output in OutPath; swapping the two would make
  // the command write over its source.
  const CommandLine line = ParseCommandLine({"--import-midi", "a.mid", "b.mia"});
  EXPECT_EQ(line.Request, CommandLine::Action::ImportMidi);
  EXPECT_EQ(line.SongPath, "a.mid");
  EXPECT_EQ(line.OutPath, "b.mia");
}

}  // namespace
}  // namespace orvane::composer
