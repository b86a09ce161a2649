/*
 * Checks the recovery copy of a song: a song file with a small owner file beside it, which tells
 * the process that wrote it and the song file it came from. The parsing and naming tests work on
 * plain text and need no disk. The others share a fixture with a temporary folder and a small
 * song; they write copies under chosen process ids and stamps, in places damage or replace one of
 * the two files, and check what is read, listed or removed. Which processes run is passed in as a
 * function, so results do not depend on the real ones.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "files/RecoveryFile.h"
#include "files/RecoveryFolder.h"
#include "files/SongFile.h"
#include "files/TempFolder.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

namespace fs = std::filesystem;
using test::PutNote;

// ---- Owner file ------------------------------------------------------------------------------

struct OwnerCase {
  const char* Name;
  RecoveryOwner Owner;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure;
// without it the struct would be printed as raw bytes. It must stay in the namespace of the type.
void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.Name; }

class OwnerRoundTrip : public ::testing::TestWithParam<OwnerCase> {};

// A round trip alone does not fix the format, since writer and parser could change together; the
// exact text is checked separately below.
TEST_P(OwnerRoundTrip, ReadsBackWhatWasWritten) {
  EXPECT_EQ(ParseOwnerFile(OwnerFileText(GetParam().Owner)), GetParam().Owner);
}

// The path runs to the end of the text, less one closing line end. "/tmp/odd\n" is therefore
// written with a second line end, and only that one comes off again. In KeywordsInThePath the "pid
// 5" belongs to the path and must not replace the 12. The case names become part of the test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Owners, OwnerRoundTrip,
    ::testing::Values(OwnerCase{"NoSongFile", {4321, ""}},
                      OwnerCase{"PlainPath", {1, "/home/ann/songs/tune.mia"}},
                      OwnerCase{"SpacesAndUtf8",
                                {77, "/home/ann/Mes chansons/\xc3\xa9t\xc3\xa9 2.mia"}},
                      OwnerCase{"LineEndsInThePath", {9, "/tmp/a\nb\r\nc.mia"}},
                      OwnerCase{"PathEndingWithALineEnd", {9, "/tmp/odd\n"}},
                      OwnerCase{"KeywordsInThePath", {12, "/tmp/pid 5\nsong x"}},
                      OwnerCase{"LargestProcessId", {int64_t{1} << 62, "x.mia"}},
                      OwnerCase{"SongFileStamp", {5, "/a.mia", {1234, 1700000000123456789}}},
                      OwnerCase{"StampBeforeTheEpoch", {5, "/a.mia", {0, -42}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(OwnerFile, TextIsTheHeaderThePidAndTheSong) {
  EXPECT_EQ(OwnerFileText({123, "/a/b.mia"}), "Orvane Tarnello recovery\npid 123\nsong /a/b.mia\n");
  // Without a song file the song line is left out, not written with nothing behind it.
  EXPECT_EQ(OwnerFileText({123, ""}), "Orvane Tarnello recovery\npid 123\n");
}

struct MalformedOwnerCase {
  const char* Name;
  // A std::string and not a plain pointer, because two of the texts hold a NUL byte and need their
  // length given.
  std::string Text;
  RecoveryOwner Expected;
};
void PrintTo(const MalformedOwnerCase& c, std::ostream* os) { *os << c.Name; }

class MalformedOwner : public ::testing::TestWithParam<MalformedOwnerCase> {};

TEST_P(MalformedOwner, ReadsAsFarAsItMakesSense) {
  EXPECT_EQ(ParseOwnerFile(GetParam().Text), GetParam().Expected);
}

// A bad line costs only its own value: "pid abc" gives 0 while the song after it is still read,
// and a bad base line leaves the stamp unset. A song line takes everything behind it, so a later
// pid line becomes part of the path and the id stays 0. The 14 in NulInThePath counts the NUL and
// the b after it; such a path is dropped whole, not cut to "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedOwner,
    ::testing::Values(
        MalformedOwnerCase{"Empty", "", {0, ""}},
        MalformedOwnerCase{"HeaderOnly", "Orvane Tarnello recovery\n", {0, ""}},
        MalformedOwnerCase{"NoHeader", "pid 55\nsong s.mia\n", {55, "s.mia"}},
        MalformedOwnerCase{"WindowsLineEnds", "Orvane Tarnello recovery\r\npid 55\r\n", {55, ""}},
        MalformedOwnerCase{"PidNotANumber", "pid abc\nsong s.mia", {0, "s.mia"}},
        MalformedOwnerCase{"PidNegative", "pid -5\n", {0, ""}},
        MalformedOwnerCase{"PidZero", "pid 0\n", {0, ""}},
        MalformedOwnerCase{"PidWithTrailingText", "pid 12x\n", {0, ""}},
        MalformedOwnerCase{"PidTooLarge", "pid 99999999999999999999999\n", {0, ""}},
        MalformedOwnerCase{"PidWithoutLineEnd", "pid 31", {31, ""}},
        MalformedOwnerCase{"SongWithoutLineEnd", "pid 3\nsong /x/y.mia", {3, "/x/y.mia"}},
        MalformedOwnerCase{"SongBeforePidTakesTheRest", "song a.mia\npid 3\n", {0, "a.mia\npid 3"}},
        MalformedOwnerCase{"NulInThePath", std::string("pid 3\nsong a\0b", 14), {3, ""}},
        MalformedOwnerCase{"StampNotNumbers", "pid 3\nbase x 5\nsong s", {3, "s"}},
        MalformedOwnerCase{"StampWithoutTime", "pid 3\nbase 12\n", {3, ""}},
        MalformedOwnerCase{"StampNegativeSize", "pid 3\nbase -1 5\n", {3, ""}},
        MalformedOwnerCase{"BinaryGarbage", std::string("\xff\xfe\0\x01pid\n\n\n", 10), {0, ""}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Names -----------------------------------------------------------------------------------

struct NameCase {
  const char* Name;
  std::string FileName;
  // 0 stands for a name that is not that of a recovery song.
  int64_t ProcessId;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Name; }

class RecoveryName : public ::testing::TestWithParam<NameCase> {};

TEST_P(RecoveryName, ProcessIdOfTheName) {
  EXPECT_EQ(ProcessIdOfRecoveryName(GetParam().FileName), GetParam().ProcessId);
}

// Only the full form with a nonzero process id, one stamp and the .mia ending gives an id. The
// first case takes its name from RecoveryFileName, which ties the function that makes names to the
// one that reads them.
INSTANTIATE_TEST_SUITE_P(
    Names, RecoveryName,
    ::testing::Values(NameCase{"Written", RecoveryFileName(812, 1700000000123), 812},
                      NameCase{"OwnerFile", "recovery-812-5.owner", 0},
                      NameCase{"NoStamp", "recovery-812.mia", 0},
                      NameCase{"EmptyStamp", "recovery-812-.mia", 0},
                      NameCase{"PidZero", "recovery-0-5.mia", 0},
                      NameCase{"NotDigits", "recovery-8a-5.mia", 0},
                      NameCase{"OtherSong", "tune.mia", 0},
                      NameCase{"TemporaryOfTheAtomicWriter", ".recovery-8-5.mia.tmp-0a1b2c3d", 0},
                      NameCase{"ExtraDash", "recovery-8-5-6.mia", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RecoveryNames, OwnerFileSitsBesideTheSong) {
  EXPECT_EQ(RecoveryFileName(42, 7), "recovery-42-7.mia");
  // Only the ending differs, so the owner file can be found from the song's path alone.
  EXPECT_EQ(OwnerFilePath("/d/recovery-42-7.mia"), "/d/recovery-42-7.owner");
}

// ---- Writing, reading, removing --------------------------------------------------------------

class RecoveryFiles : public ::testing::Test {
 protected:
  // Writes SongToKeep as it stands at the time of the call and returns the path of the copy. The
  // same pid and stamp give the same path, so a second call overwrites the first. EXPECT is used
  // because ASSERT does not compile in a function that returns a value.
  std::string Write(int64_t pid, int64_t stamp, const std::string& songFile = "") {
    const std::string path = Folder.PathOf(RecoveryFileName(pid, stamp));
    const FileResult result = WriteRecoveryFile(path, SongToKeep, {pid, songFile});
    EXPECT_TRUE(result.Ok) << result.Message;
    return path;
  }
  // Lists the left-over copies by bare name, with the set running in place of the system's
  // processes. A std::set loses the order of the result, which has a test of its own.
  std::set<std::string> FoundNames(int64_t ownPid, const std::string& ownPath,
                                   const std::set<int64_t>& running) {
    std::set<std::string> names;
    for (const auto& r : FindLeftOverRecoveries(Folder.Path().string(), ownPath, ownPid,
                                                [&](int64_t p) { return running.count(p) > 0; }))
      names.insert(fs::path(r.Path).filename().string());
    return names;
  }

  test::TempFolder Folder;
  // One note and a tempo of 210, which differs from the 120 that the malformed file below ends up
  // with, so a value that was kept can be told from one that was not.
  Song SongToKeep = [] {
    Song s;
    PutNote(s, {.Track = 3, .Row = 60, .First = 100, .Last = 104, .Instrument = 140});
    s.Tempo = 210;
    s.TrackInstrument[3] = 140;
    return s;
  }();
};

TEST_F(RecoveryFiles, AreAnOrdinarySongFileWithItsOwnerBeside) {
  const std::string path = Write(99, 1, "/songs/a.mia");
  // Compared byte for byte with the ordinary song text, so the copy may hold no extra mark of its
  // own.
  EXPECT_EQ(test::ReadWholeFile(path), SongFileText(SongToKeep));
  auto read = std::make_unique<Song>();
  ASSERT_TRUE(ReadSongFile(path, *read).Ok);
  EXPECT_EQ(read->NoteGrid, SongToKeep.NoteGrid);
  EXPECT_EQ(read->Tempo, 210);
  EXPECT_EQ(ReadRecoveryOwner(path), (RecoveryOwner{99, "/songs/a.mia"}));
  // The full list of names also shows that no temporary file is left behind.
  EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"recovery-99-1.mia", "recovery-99-1.owner"}));
}

TEST_F(RecoveryFiles, AWriteReplacesTheEarlierOneWhole) {
  Write(99, 1, "/songs/a.mia");
  SongToKeep.Tempo = 40;
  // Same pid and stamp, hence the same two files, but now without a song file: the earlier
  // "/songs/a.mia" must be gone from the owner.
  const std::string path = Write(99, 1);
  EXPECT_EQ(test::ReadWholeFile(path), SongFileText(SongToKeep));
  EXPECT_EQ(ReadRecoveryOwner(path), (RecoveryOwner{99, ""}));
  EXPECT_EQ(Folder.Names().size(), 2u);
}

TEST_F(RecoveryFiles, AFailedWriteSaysSo) {
  // The folder "missing" does not exist and the write does not create it; the message has to name
  // the path that failed.
  const FileResult result =
      WriteRecoveryFile(Folder.PathOf("missing/recovery-1-1.mia"), SongToKeep, {1, ""});
  EXPECT_FALSE(result.Ok);
  EXPECT_NE(result.Message.find("missing/recovery-1-1.mia"), std::string::npos) << result.Message;
}

// The copy holds the song as it was when its file was read or saved. A later save of that file,
// by this composer after a "Later" or by another one, makes the copy the older song.
TEST_F(RecoveryFiles, TheSongFileHasChangedSinceTheCopyWhenItsStampDiffers) {
  const std::string song = Folder.PathOf("song.mia");
  // Four bytes, the size expected in the stamp below.
  test::WriteWholeFile(song, "-1\r\n");
  const SongFileStamp base = StampOfSongFile(song);
  ASSERT_TRUE(base.Known());
  EXPECT_EQ(base.Size, 4);
  const std::string copy = Write(7, 1, song);
  // Sets the song file's time relative to the copy's, as that is the comparison used when no stamp
  // was recorded.
  const auto shift = [&](std::chrono::seconds by) {
    fs::last_write_time(song, fs::last_write_time(copy) + by);
  };
  struct Case {
    const char* Name;
    std::function<void()> Change;
    SongFileStamp Recorded;  // unknown: an owner file written before stamps were kept
    bool Changed;
  };
  // With a known stamp, a difference either way counts: 9 bytes against 4, or a time moved back as
  // well as forward. A removed song file does not count as changed. With no stamp the copy's own
  // time decides: a song file 30 seconds older is unchanged, one 30 seconds newer is changed.
  const Case cases[] = {
      {"Untouched", [] {}, base, false},
      {"RewrittenLonger", [&] { test::WriteWholeFile(song, "67,1067\r\n"); }, base, true},
      {"SameSizeLater", [&] { shift(std::chrono::seconds(30)); }, base, true},
      {"SameSizeEarlier", [&] { shift(-std::chrono::seconds(30)); }, base, true},
      {"Removed", [&] { fs::remove(song); }, base, false},
      {"OldRecordFileOlderThanTheCopy", [&] { shift(-std::chrono::seconds(30)); }, {}, false},
      {"OldRecordFileNewerThanTheCopy", [&] { shift(std::chrono::seconds(30)); }, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts again from the recorded state, because the changes would otherwise add up
    // and one of them removes the file. The ASSERT below confirms that size and time, to the
    // nanosecond, are back before the change is made.
    test::WriteWholeFile(song, "-1\r\n");
    fs::last_write_time(song, fs::file_time_type(std::chrono::nanoseconds(base.ModifiedNs)));
    ASSERT_EQ(StampOfSongFile(song), base);
    c.Change();
    EXPECT_EQ(SongFileChangedSince(copy, {7, song, c.Recorded}), c.Changed);
  }
  // With no song file recorded there is nothing to compare, so the answer is no.
  EXPECT_FALSE(SongFileChangedSince(copy, {7, "", {}}));
}

TEST_F(RecoveryFiles, RemoveTakesBothFilesAndMissingFilesAreNoFailure) {
  const std::string path = Write(5, 6);
  EXPECT_TRUE(RemoveRecoveryFile(path).Ok);
  EXPECT_TRUE(Folder.Names().empty());
  EXPECT_TRUE(RemoveRecoveryFile(path).Ok);
  // A data folder that could never be made (a file stands in its place) holds no copy either:
  // the removal is no failure, and the box that reports the folder comes from the first write.
  test::WriteWholeFile((Folder.Path() / "share").string(), "a file");
  const fs::path never = Folder.Path() / "share" / "Orvane Tarnello" / "recovery-1-2.mia";
  EXPECT_TRUE(RemoveRecoveryFile(never.string()).Ok);
}

TEST_F(RecoveryFiles, OwnerFromTheNameWhenTheOwnerFileIsMissingOrUnusable) {
  const std::string missing = Write(71, 1);
  fs::remove(OwnerFilePath(missing));
  EXPECT_EQ(ReadRecoveryOwner(missing), (RecoveryOwner{71, ""}));

  const std::string huge = Write(72, 1, "/s.mia");
  // The first line adds 6 bytes to the limit, so the file is too long. The expected 72 comes from
  // the file name; a 5 would mean that the oversized text had been parsed.
  test::WriteWholeFile(OwnerFilePath(huge), "pid 5\n" + std::string(kMaxOwnerFileBytes, 'x'));
  EXPECT_EQ(ReadRecoveryOwner(huge), (RecoveryOwner{72, ""}));

  const std::string folder = Write(73, 1);
  fs::remove(OwnerFilePath(folder));
  // A folder under the owner file's name cannot be read as text, so the id again comes from the
  // name.
  fs::create_directory(OwnerFilePath(folder));
  EXPECT_EQ(ReadRecoveryOwner(folder), (RecoveryOwner{73, ""}));

  // A pipe in place of the owner file must not block the start.
  const std::string pipe = Write(74, 1);
  fs::remove(OwnerFilePath(pipe));
  // A plain open for reading waits until some process opens the pipe for writing, and here none
  // does, so the test would hang.
  ASSERT_EQ(mkfifo(OwnerFilePath(pipe).c_str(), 0600), 0);
  EXPECT_EQ(ReadRecoveryOwner(pipe), (RecoveryOwner{74, ""}));
}

TEST_F(RecoveryFiles, LeftOversAreThoseOfProcessesNoLongerRunning) {
  // Left out of the results by its path, not by its process id: recovery-500-3.mia carries the
  // same id, which is in the running set, and is listed all the same.
  const std::string own = Write(500, 9);
  Write(500, 3);            // an earlier process that had this process's id
  Write(600, 1);            // a composer that runs now
  Write(700, 1, "/x.mia");  // one that ended
  // The name says 801, which runs in neither call, but the owner file says 600. The owner file
  // wins, so this copy is hidden as long as 600 runs.
  const std::string renamed = Write(801, 1);
  test::WriteWholeFile(OwnerFilePath(renamed), "pid 600\n");  // the owner file names a running one
  test::WriteWholeFile(Folder.PathOf("tune.mia"), SongFileText(SongToKeep));
  test::WriteWholeFile(Folder.PathOf("recovery-900-1.owner"), "pid 900\n");  // no song
  // A folder, a pipe and a symbolic link, each under a fitting name: none is listed, not even the
  // link that leads to a real song.
  fs::create_directory(Folder.PathOf("recovery-901-1.mia"));
  ASSERT_EQ(mkfifo(Folder.PathOf("recovery-902-1.mia").c_str(), 0600), 0);
  fs::create_symlink(Folder.PathOf("tune.mia"), Folder.PathOf("recovery-903-1.mia"));

  EXPECT_EQ(FoundNames(500, own, {500, 600}),
            (std::set<std::string>{"recovery-500-3.mia", "recovery-700-1.mia"}));
  // Now 600 has ended too, which brings up its own copy and the one whose owner file names it.
  EXPECT_EQ(FoundNames(500, own, {500}),
            (std::set<std::string>{"recovery-500-3.mia", "recovery-600-1.mia", "recovery-700-1.mia",
                                   "recovery-801-1.mia"}));
}

TEST_F(RecoveryFiles, LeftOversComeNewestFirstWithTheirOwners) {
  const std::string older = Write(11, 1, "/old.mia");
  const std::string newer = Write(12, 1);
  // Two writes in a row can have times too close to order. Both names carry stamp 1, so the stamp
  // cannot decide; the minute between the file times does.
  fs::last_write_time(older, fs::last_write_time(newer) - std::chrono::seconds(60));
  // With no function to ask about running processes, both copies count as left over.
  const auto found = FindLeftOverRecoveries(Folder.Path().string(), "", 1, nullptr);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Path, newer);
  EXPECT_EQ(found[1].Path, older);
  EXPECT_EQ(found[1].Owner, (RecoveryOwner{11, "/old.mia"}));
}

TEST_F(RecoveryFiles, AFolderThatDoesNotExistHasNone) {
  EXPECT_TRUE(FindLeftOverRecoveries(Folder.PathOf("none"), "", 1, nullptr).empty());
}

TEST_F(RecoveryFiles, AMalformedRecoveryFileLoadsAsFarAsItMakesSense) {
  const std::string path = Write(13, 1);
  std::string text = SongFileText(SongToKeep);
  // Keeps the line with "60,1060" and its two-byte line end, so that the garbage added next stands
  // where the following line would be.
  text.resize(text.find("\r\n", text.find("60,1060")) + 2);  // ends inside the track lines
  text += "garbage,#!,-7\r\n";
  test::WriteWholeFile(path, text);
  auto read = std::make_unique<Song>();
  ASSERT_TRUE(ReadSongFile(path, *read).Ok);
  // The notes came before the cut and survive. The tempo came after it and reads as 120 instead of
  // the 210 that was written, while the read as a whole still succeeds.
  EXPECT_EQ(read->NoteGrid[3], SongToKeep.NoteGrid[3]);
  EXPECT_EQ(read->InstrumentGrid[3][100], 0);  // the instrument line is garbage: 0 where it fails
  EXPECT_EQ(read->Tempo, 120);
}

}  // namespace
}  // namespace orvane::composer
