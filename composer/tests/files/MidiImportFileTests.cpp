// Importing from disk: only a regular file of at most 64 MB is read, a pipe never blocks, and a
// failure names the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "files/MidiExport.h"
#include "files/MidiFileInput.h"
#include "files/MidiImport.h"
#include "files/MidiTestFiles.h"
#include "files/SongFile.h"
#include "files/TempFolder.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

// Exercises the disk side of the import: which paths ImportMidiFile accepts, what its message says
// on refusal, and how IsMidiFile answers for the same path. IsMidiFile looks at the beginning
// alone, so it can say yes to a file that the full import then refuses. Most tests write small
// images into the fixture's folder and call both functions on them. The shared track below is a
// single key 60 lasting 24 ticks.
const std::string kOneNote = "00 90 3C 7F 18 80 3C 00 00 FF 2F 00";

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  test::WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

class MidiImportFromDisk : public ::testing::Test {
 protected:
  test::TempFolder Folder;
};

TEST_F(MidiImportFromDisk, ReadsTheFileWhateverItsName) {
  const std::string path = Folder.PathOf("tune.txt");
  WriteBytes(path, test::MidiFileOf(0, 96, {kOneNote}));
  Song song;
  const MidiImportResult result = ImportMidiFile(path, song);
  ASSERT_TRUE(result.Ok) << result.Message;
  // Key 0x3C = 60 belongs in row 127 - 60 = 67, so the song was really filled in.
  EXPECT_EQ(song.NoteGrid[0][0], 67);
  EXPECT_TRUE(IsMidiFile(path));
}

TEST_F(MidiImportFromDisk, FailuresNameTheFileAndTheReason) {
  const std::string smpte = Folder.PathOf("frames.mid");
  WriteBytes(smpte, test::MidiFileOf(0, 0xE728, {kOneNote}));
  const std::string folder = Folder.PathOf("folder.mid");
  std::filesystem::create_directory(folder);
  const std::string missing = Folder.PathOf("missing.mid");
  const std::string song = Folder.PathOf("song.mid");
  // A song file under a MIDI extension, to show that the content decides and not the name.
  ASSERT_TRUE(WriteSongFile(Song(), song).Ok);

  const std::pair<std::string, std::string> cases[] = {
      {smpte, "time in frames is not supported"},
      {folder, "Is a directory"},
      {missing, "No such file or directory"},
      {song, "it is not a MIDI file (it does not begin with \"MThd\")"},
      {"/dev/zero", "it is not a regular file"}};
  for (const auto& [path, reason] : cases) {
    Song imported;
    // The target song starts with a note in it, so a failed import that cleared or partly filled
    // the grid would show.
    test::PutNote(imported, {.Track = 2, .Row = 60, .First = 5, .Last = 7, .Instrument = 9});
    const Song before = imported;
    const MidiImportResult result = ImportMidiFile(path, imported);
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Message, "Could not import MIDI file \"" + path + "\": " + reason);
    // Compared inside EXPECT_TRUE, so a failure prints the path and not the whole grid.
    EXPECT_TRUE(imported.NoteGrid == before.NoteGrid) << path;
    // Recognised by its header, refused only when read.
    EXPECT_EQ(IsMidiFile(path), path == smpte) << path;
  }
}

// The file is read up to the cap whatever size it claims; a sparse file costs no disk.
TEST_F(MidiImportFromDisk, RefusesAFileLargerThan64Megabytes) {
  const std::string path = Folder.PathOf("large.mid");
  WriteBytes(path, test::MidiFileOf(0, 96, {kOneNote}));
  // Growing the file pads it with zeros after the last chunk. The import must accept both that
  // tail and a size exactly at the cap; one byte more is refused below.
  std::filesystem::resize_file(path, kMaxMidiFileBytes);
  Song song;
  EXPECT_TRUE(ImportMidiFile(path, song).Ok);

  std::filesystem::resize_file(path, kMaxMidiFileBytes + 1);
  const MidiImportResult result = ImportMidiFile(path, song);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Message, "Could not import MIDI file \"" + path + "\": it is larger than 64 MB");
  // Recognising it reads only its beginning.
  EXPECT_TRUE(IsMidiFile(path));
}

// A pipe without a writer would block an ordinary open for ever.
TEST_F(MidiImportFromDisk, APipeIsRefusedWithoutWaiting) {
  const std::string path = Folder.PathOf("pipe.mid");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // Runs on its own thread so that the test can stop waiting. The path is captured by value, and
  // both calls are made there because either one could block on opening the pipe.
  auto attempt = std::async(std::launch::async, [path] {
    Song song;
    const bool recognised = IsMidiFile(path);
    return std::pair{ImportMidiFile(path, song), recognised};
  });
  // The future of std::async waits for its thread when destroyed, so failing alone would still
  // hang the test. Opening the write end lets a blocked open return, and closing it gives the
  // reader an end of file.
  if (attempt.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Release the reader so that the test ends, then fail.
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    ADD_FAILURE() << "reading the pipe blocked";
  }
  const auto [result, recognised] = attempt.get();
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Message,
            "Could not import MIDI file \"" + path + "\": it is not a regular file");
  EXPECT_FALSE(recognised);
}

TEST_F(MidiImportFromDisk, RecognisesAMidiFileByItsHeaderOnly) {
  const std::string exported = Folder.PathOf("export.mid");
  ASSERT_TRUE(WriteMidiFile(Song(), test::kAllVisible, exported).Ok);
  const std::string headerOnly = Folder.PathOf("header");
  // The four tag bytes are enough to be recognised, though a full import would need more; three
  // bytes or none are not.
  test::WriteWholeFile(headerOnly, "MThd");
  const std::string shortHeader = Folder.PathOf("short.mid");
  test::WriteWholeFile(shortHeader, "MTh");
  const std::string empty = Folder.PathOf("empty.mid");
  test::WriteWholeFile(empty, "");

  EXPECT_TRUE(IsMidiFile(exported));
  EXPECT_TRUE(IsMidiFile(headerOnly));
  EXPECT_FALSE(IsMidiFile(shortHeader));
  EXPECT_FALSE(IsMidiFile(empty));
  EXPECT_FALSE(IsMidiFile(Folder.PathOf("missing.mid")));
}

// A link is followed to the file it names.
TEST_F(MidiImportFromDisk, FollowsASymbolicLink) {
  const std::string target = Folder.PathOf("target.mid");
  WriteBytes(target, test::MidiFileOf(0, 96, {kOneNote}));
  const std::string link = Folder.PathOf("link.mid");
  std::filesystem::create_symlink(target, link);
  Song song;
  EXPECT_TRUE(ImportMidiFile(link, song).Ok);
  EXPECT_TRUE(IsMidiFile(link));
}

}  // namespace
}  // namespace orvane::composer
