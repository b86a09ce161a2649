/*
 * Exercises the path helpers on a real temporary folder and the blank check on plain strings. Each
 * fixture test gets its own folder from SetUp and TearDown removes it with its contents, so
 * MakeFile and PathOf can reuse simple names without tests disturbing one another.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "capture/FileHelpers.h"

namespace orvane::recorder {
namespace {

namespace fs = std::filesystem;

class FileHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // Test name plus clock count keeps the folder distinct between tests and between repeated
    // runs.
    folder_ = fs::temp_directory_path() /
              ("orvane-capture-" + std::string(info->name()) + "-" + std::to_string(stamp));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  std::string MakeFile(const std::string& name) const {
    const std::string path = PathOf(name);
    // The unnamed stream is destroyed at the end of this statement, so the file is closed before
    // its path is returned.
    std::ofstream(path) << "data";
    return path;
  }

  fs::path folder_;
};

TEST_F(FileHelpersTest, FileExistsForFilesAndFoldersOnly) {
  EXPECT_TRUE(FileExists(MakeFile("take.wav")));
  EXPECT_TRUE(FileExists(MakeFile("my take.wav")));
  EXPECT_TRUE(FileExists(folder_.string()));
  EXPECT_FALSE(FileExists(PathOf("missing.wav")));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(FileHelpersTest, FileExistsAnswersFalseWithoutThrowingOnPathsThatCannotBeExamined) {
  const std::string file = MakeFile("plain");
  // A file used as a folder, and a name far beyond what the system accepts.
  EXPECT_NO_THROW(EXPECT_FALSE(FileExists(file + "/inside.wav")));
  EXPECT_NO_THROW(EXPECT_FALSE(FileExists(PathOf(std::string(5000, 'x')))));
}

// A missing path comes back unchanged, and asking for its name must not create the file; the
// folder is therefore checked before MakeFile fills it.
TEST_F(FileHelpersTest, ShortNameIsThePathItselfAndCreatesNothing) {
  const std::string missing = PathOf("new take.wav");
  EXPECT_EQ(GetShortName(missing), missing);
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_TRUE(fs::is_empty(folder_));

  const std::string existing = MakeFile("old take.mid");
  EXPECT_EQ(GetShortName(existing), existing);
}

TEST(HasSpaceTest, LooksForCharacter32Only) {
  EXPECT_TRUE(HasSpace("my take.wav"));
  EXPECT_TRUE(HasSpace(" "));
  EXPECT_TRUE(HasSpace("/music/a b/"));
  EXPECT_FALSE(HasSpace(""));
  EXPECT_FALSE(HasSpace("/music/take.wav"));
  EXPECT_FALSE(HasSpace("tab\there"));
  // U+00A0 is a no-break space, which has a different code from 32.
  EXPECT_FALSE(HasSpace("no\u00a0break"));
}

}  // namespace
}  // namespace orvane::recorder
