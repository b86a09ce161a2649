// Saving and exporting replace a file as a whole or not at all.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include <sys/resource.h>

#include "files/MidiExport.h"
#include "files/SongFile.h"
#include "files/TempFolder.h"
#include "files/TestSongs.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

using Writer = std::function<FileResult(const Song&, const std::string&)>;

struct WriterCase {
  const char* Name;
  Writer Write;
};

void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.Name; }

const WriterCase kWriters[] = {
    {"SongFile", [](const Song& song, const std::string& path) { return WriteSongFile(song, path); }},
    {"MidiFile",
     [](const Song& song, const std::string& path) {
       return WriteMidiFile(song, test::kAllVisible, path);
     }},
};

class FileReplace : public ::testing::TestWithParam<WriterCase> {
 protected:
  FileReplace() { test::PutNote(SongToWrite, 0, 0, 900, 60, 1); }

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
  EXPECT_TRUE(Folder.Names().empty());
}

TEST_P(FileReplace, FolderInPlaceOfTheFileIsKept) {
  const std::string path = Folder.PathOf("out");
  fs::create_directory(path);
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
  small.rlim_cur = 64;
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

  const FileResult result = GetParam().Write(SongToWrite, path);

  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  ExpectFailureNaming(result, path, "File too large");
  EXPECT_EQ(test::ReadWholeFile(path), "earlier");
  EXPECT_EQ(Folder.Names(), std::vector<std::string>{"out"});
}

TEST_P(FileReplace, PathWithoutFileNameIsAnError) {
  const std::string path = Folder.PathOf("") + "/";
  EXPECT_FALSE(GetParam().Write(SongToWrite, path).Ok);
  EXPECT_FALSE(GetParam().Write(SongToWrite, "").Ok);
  EXPECT_TRUE(Folder.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(Writers, FileReplace, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orvane
