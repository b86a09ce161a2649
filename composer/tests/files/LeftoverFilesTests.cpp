// Failed saves, exports and reads leave nothing behind: neither in the temporary folder nor
// beside the file they were asked for, and what was at the path stays as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

#include "files/MidiExport.h"
#include "files/SongFile.h"
#include "files/TempFolder.h"
#include "files/TestSongs.h"
#include "support/PutNote.h"

namespace orvane::composer {
namespace {

namespace fs = std::filesystem;

// Every entry below `folder` by its relative path, with its type and size.
std::map<std::string, std::string> Entries(const fs::path& folder) {
  // A map sorts by path, so two snapshots compare equal whatever order the directory is walked in.
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // symlink_status describes a link itself, so an entry replaced by a link to the same kind of
    // file still shows as a change.
    const fs::file_status status = entry.symlink_status();
    std::string what = std::to_string(static_cast<int>(status.type()));
    // Size is asked of regular files alone, because file_size is not meaningful for folders and
    // pipes.
    if (fs::is_regular_file(status)) what += " " + std::to_string(entry.file_size());
    entries[fs::relative(entry.path(), folder).string()] = what;
  }
  return entries;
}

// While it lives, the process's temporary folder is `folder`.
class TemporaryFolderSetting {
 public:
  explicit TemporaryFolderSetting(const fs::path& folder) {
    // The value is copied into a string at once, since the setenv that follows may invalidate the
    // pointer from getenv.
    if (const char* old = std::getenv("TMPDIR")) saved_ = old, hadOne_ = true;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolderSetting() {
    // A variable that was unset before must be removed again, because an empty TMPDIR is not the
    // same as none.
    if (hadOne_)
      setenv("TMPDIR", saved_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

 private:
  std::string saved_;
  bool hadOne_ = false;
};

// A file size limit makes writing fail as on a full disk, also for root.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Exceeding the limit raises SIGXFSZ, which by default kills the process. It is ignored before
    // the limit drops, so that the write fails with an error instead.
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    // Just the soft limit is lowered. The hard limit stays, which lets the destructor raise the
    // soft one again without privileges.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    // The limit goes back up first, so the signal's old handling returns when writing is no longer
    // restricted.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
  }

 private:
  rlimit saved_{};
  void (*savedSignal_)(int) = nullptr;
};

using Attempt = std::function<FileResult(const Song&, const test::TempFolder&)>;

struct FailureCase {
  const char* Name;
  Attempt Try;
};

FileResult Save(const Song& song, const std::string& path) { return WriteSongFile(song, path); }
FileResult Export(const Song& song, const std::string& path) {
  return WriteMidiFile(song, test::kAllVisible, path);
}
// The song read is thrown away; the cases need just the result.
FileResult Read(const std::string& path) {
  Song song;
  return ReadSongFile(path, song);
}

// The cases share one folder and rely on the names the test below creates in it: "folder", "pipe",
// "song.mia" and "song.mid" exist, "missing" and "none" do not.
const FailureCase kFailures[] = {
    {"save into a missing folder",
     [](const Song& s, const test::TempFolder& f) { return Save(s, f.PathOf("missing/a.mia")); }},
    {"save over a folder",
     [](const Song& s, const test::TempFolder& f) { return Save(s, f.PathOf("folder")); }},
    {"save onto a named pipe",
     [](const Song& s, const test::TempFolder& f) { return Save(s, f.PathOf("pipe")); }},
    {"save on a full disk",
     [](const Song& s, const test::TempFolder& f) {
       // The limit lasts until the lambda returns, so the checks after the attempt run without it.
       FullDisk full;
       return Save(s, f.PathOf("song.mia"));
     }},
    {"export into a missing folder",
     [](const Song& s, const test::TempFolder& f) { return Export(s, f.PathOf("missing/a.mid")); }},
    {"export over a folder",
     [](const Song& s, const test::TempFolder& f) { return Export(s, f.PathOf("folder")); }},
    {"export onto a named pipe",
     [](const Song& s, const test::TempFolder& f) { return Export(s, f.PathOf("pipe")); }},
    {"export on a full disk",
     [](const Song& s, const test::TempFolder& f) {
       FullDisk full;
       return Export(s, f.PathOf("song.mid"));
     }},
    {"read a missing file",
     [](const Song&, const test::TempFolder& f) { return Read(f.PathOf("none")); }},
    {"read a folder",
     [](const Song&, const test::TempFolder& f) { return Read(f.PathOf("folder")); }},
    {"read a named pipe",
     [](const Song&, const test::TempFolder& f) { return Read(f.PathOf("pipe")); }},
};

TEST(LeftoverFiles, FailuresLeaveTheTemporaryAndTargetFoldersAsTheyWere) {
  test::TempFolder folder;
  fs::create_directory(folder.Path() / "folder");
  test::WriteWholeFile(folder.PathOf("folder/inside.txt"), "earlier");
  test::WriteWholeFile(folder.PathOf("song.mia"), "earlier");
  test::WriteWholeFile(folder.PathOf("song.mid"), "earlier");
  ASSERT_EQ(mkfifo(folder.PathOf("pipe").c_str(), 0600), 0);
  Song song;
  test::PutNote(song, {.Track = 0, .Row = 60, .First = 0, .Last = 899, .Instrument = 1});

  // Pointing TMPDIR at the target folder lets one snapshot show leftovers in both places. Being
  // declared after the folder, this is destroyed first, so TMPDIR is restored before the folder
  // object goes.
  TemporaryFolderSetting temporary(folder.Path());
  const auto before = Entries(folder.Path());
  for (const FailureCase& failure : kFailures) {
    EXPECT_FALSE(failure.Try(song, folder).Ok) << failure.Name;
    // Compared after each attempt, so the message names the first case that left something behind.
    EXPECT_EQ(Entries(folder.Path()), before) << "after: " << failure.Name;
  }
  // A snapshot holds sizes, not contents, so seven other bytes in place of "earlier" would go
  // unnoticed without these reads.
  EXPECT_EQ(test::ReadWholeFile(folder.PathOf("song.mia")), "earlier");
  EXPECT_EQ(test::ReadWholeFile(folder.PathOf("song.mid")), "earlier");
}

}  // namespace
}  // namespace orvane::composer
