// Saving and exporting replace a file as a whole or not at all.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "files/MidiExport.h"
#include "files/SongFile.h"
#include "files/TempFolder.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

namespace fs = std::filesystem;

using Writer = std::function<FileResult(const Song&, const std::string&)>;

// Gives both writers one signature, so that every test below runs unchanged for songs and for MIDI
// files.
struct WriterCase {
  const char* Name;
  Writer Write;
};

void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.Name; }

const WriterCase kWriters[] = {
    {"SongFile",
     [](const Song& song, const std::string& path) { return WriteSongFile(song, path); }},
    {"MidiFile",
     [](const Song& song, const std::string& path) {
       return WriteMidiFile(song, test::kAllVisible, path);
     }},
};

class FileReplace : public ::testing::TestWithParam<WriterCase> {
 protected:
  FileReplace() {
    // The test with the file size limit relies on the output of both writers being longer than 64
    // bytes.
    test::PutNote(SongToWrite, {.Track = 0, .Row = 60, .First = 0, .Last = 899, .Instrument = 1});
  }

  void ExpectFailureNaming(const FileResult& result, const std::string& path,
                           const std::string& reason) {
    EXPECT_FALSE(result.Ok);
    EXPECT_NE(result.Message.find("\"" + path + "\""), std::string::npos) << result.Message;
    EXPECT_NE(result.Message.find(reason), std::string::npos) << result.Message;
  }

  test::TempFolder Folder;
  Song SongToWrite;
};

TEST_P(FileReplace, ReplacesAnEarlierFileAndLeavesNothingElse) {
  const std::string path = Folder.PathOf("out");
  test::WriteWholeFile(path, "earlier");

  const FileResult result = GetParam().Write(SongToWrite, path);

  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_NE(test::ReadWholeFile(path), "earlier");
  EXPECT_EQ(Folder.Names(), std::vector<std::string>{"out"});
}

TEST_P(FileReplace, MissingFolderIsAnError) {
  const std::string path = Folder.PathOf("no-such-folder/out");

  ExpectFailureNaming(GetParam().Write(SongToWrite, path), path, "No such file or directory");
  // The missing folder must not be created on the way to the error.
  EXPECT_TRUE(Folder.Names().empty());
}

TEST_P(FileReplace, FolderInPlaceOfTheFileIsKept) {
  const std::string path = Folder.PathOf("out");
  fs::create_directory(path);
  // A file inside shows that the folder was left alone, not removed and made again.
  test::WriteWholeFile(Folder.PathOf("out/inside"), "kept");

  const FileResult result = GetParam().Write(SongToWrite, path);

  EXPECT_FALSE(result.Ok);
  EXPECT_NE(result.Message.find("\"" + path + "\""), std::string::npos) << result.Message;
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(test::ReadWholeFile(Folder.PathOf("out/inside")), "kept");
  EXPECT_EQ(Folder.Names(), std::vector<std::string>{"out"});
}

// The file size limit makes the write itself fail half way, for any user, root included.
TEST_P(FileReplace, FailureWhileWritingKeepsTheEarlierFile) {
  const std::string path = Folder.PathOf("out");
  test::WriteWholeFile(path, "earlier");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered. A process without privileges may raise it again up to the hard
  // limit, but could not raise the hard one.
  small.rlim_cur = 64;
  // By default this signal ends the process when the limit is passed. Ignored, it lets the write
  // fail with EFBIG, whose text is "File too large".
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  const FileResult result = GetParam().Write(SongToWrite, path);

  // Limit and handler are restored before any check, as a failing check may itself write to a
  // file, and later tests need the normal state.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  ExpectFailureNaming(result, path, "File too large");
  EXPECT_EQ(test::ReadWholeFile(path), "earlier");
  EXPECT_EQ(Folder.Names(), std::vector<std::string>{"out"});
}

TEST_P(FileReplace, PathWithoutFileNameIsAnError) {
  // Ends in a slash, so it names a folder and leaves no file name to write under.
  const std::string path = Folder.PathOf("") + "/";
  EXPECT_FALSE(GetParam().Write(SongToWrite, path).Ok);
  EXPECT_FALSE(GetParam().Write(SongToWrite, "").Ok);
  EXPECT_TRUE(Folder.Names().empty());
}

// Only the user's own writable regular file is replaced; anything else stays as it was.
TEST_P(FileReplace, RefusesWhatIsNotTheUsersRegularFile) {
  struct Case {
    const char* Name;
    std::function<void(const std::string&)> Make;
    const char* Reason;
  };
  const std::string fifo = Folder.PathOf("fifo");
  const Case cases[] = {
      {"pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"link to a pipe",
       [&](const std::string& p) {
         ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
         fs::create_symlink("fifo", p);
       },
       "not a regular file"},
      {"read-only file",
       [](const std::string& p) {
         test::WriteWholeFile(p, "earlier");
         fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       geteuid() == 0 ? "read-only" : "Permission denied"},
      // A device node of its own (the null device's numbers): only root may make one, and
      // only root could wrongly replace one.
      {"device",
       [](const std::string& p) {
         ASSERT_EQ(mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
       },
       "not a regular file"},
  };
  for (const Case& c : cases) {
    // Making a device node needs root, so this case is passed over for other users.
    if (std::string_view(c.Name) == "device" && geteuid() != 0) continue;
    SCOPED_TRACE(c.Name);
    const std::string path = Folder.PathOf("out");
    // A failed ASSERT in the lambda leaves only the lambda, not the test; the lstat check below
    // then stops it because nothing was made at the path.
    c.Make(path);
    struct stat before {};
    // lstat looks at the link itself and not at what it points to, so a link swapped for a regular
    // file would be noticed.
    ASSERT_EQ(lstat(path.c_str(), &before), 0);

    ExpectFailureNaming(GetParam().Write(SongToWrite, path), path, c.Reason);

    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    // Moving a new file over the path would give it another inode number, even if type and
    // permissions matched.
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
    EXPECT_EQ(after.st_mode, before.st_mode);
    fs::remove(path);
    // Removing a name that does not exist is no error, so this also suits the cases that make no
    // second pipe.
    fs::remove(fifo);
    EXPECT_TRUE(Folder.Names().empty());
  }
}

// A link stays a link: its target is replaced in the target's folder, with its permissions.
TEST_P(FileReplace, ReplacesTheTargetOfALinkAndKeepsItsPermissions) {
  fs::create_directory(Folder.PathOf("real"));
  const std::string target = Folder.PathOf("real/song");
  fs::create_symlink("real/song", Folder.PathOf("relative"));
  // Reaches the song in two steps, chain to relative to real/song, so following a single link is
  // not enough.
  fs::create_symlink(Folder.PathOf("relative"), Folder.PathOf("chain"));
  const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  for (const char* link : {"relative", "chain"}) {
    SCOPED_TRACE(link);
    // Written anew in each round, since the first round has already replaced the text that the
    // check below compares with.
    test::WriteWholeFile(target, "earlier");
    fs::permissions(target, kept);

    const FileResult result = GetParam().Write(SongToWrite, Folder.PathOf(link));

    ASSERT_TRUE(result.Ok) << result.Message;
    EXPECT_TRUE(fs::is_symlink(Folder.PathOf(link)));
    EXPECT_NE(test::ReadWholeFile(target), "earlier");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, kept);
    EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"chain", "real", "relative"}));
    // One entry means that the temporary file is gone from the target's folder too, which the list
    // of names above does not look into.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(Folder.PathOf("real")), fs::directory_iterator()), 1);
  }
}

// The temporary file beside the target must fit wherever the target's own name fits.
TEST_P(FileReplace, WritesAndReplacesUnderTheLongestName) {
  const long longest = pathconf(Folder.Path().c_str(), _PC_NAME_MAX);
  // pathconf gives -1 when it fails or there is no limit, which would turn into a huge length in
  // the cast below.
  ASSERT_GT(longest, 20);
  for (const std::size_t length : {std::size_t{234}, static_cast<std::size_t>(longest)}) {
    const std::string name(length, 'n');
    const std::string path = Folder.PathOf(name);
    // The first round creates the file and the second replaces it, so both ways are tried with
    // each length.
    for (const char* round : {"new", "replacing"}) {
      const FileResult result = GetParam().Write(SongToWrite, path);
      EXPECT_TRUE(result.Ok) << length << " " << round << ": " << result.Message;
      EXPECT_EQ(Folder.Names(), std::vector<std::string>{name});
    }
    fs::remove(path);
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, FileReplace, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orvane::composer
