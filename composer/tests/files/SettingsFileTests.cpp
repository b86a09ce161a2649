// The settings file "Orvane Tarnello.dat": its bytes, its number, and which folder it is read
// from and written to.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "files/SettingsFile.h"
#include "files/TempFolder.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#endif

namespace orvane::composer {
namespace {

namespace fs = std::filesystem;

TEST(SettingsTextTest, TheFileIsTheNumberBetweenTwoSpacesThenCrLf) {
  EXPECT_EQ(SettingsFileText(true), std::string(" 1 \r\n"));
  EXPECT_EQ(SettingsFileText(false), std::string(" 0 \r\n"));
}

TEST(SettingsTextTest, TheFirstNumberCounts) {
  // White space before the number is skipped and reading stops at the first character that does
  // not belong to it, so "12abc" gives 12. "abc 1" gives nothing, because the text is not searched
  // further. The long row of nines does not overflow but is held at 1000000000.
  const struct {
    const char* Text;
    // No value means that no number was found, which is kept apart from a 0 in the file.
    std::optional<long> Number;
  } cases[] = {{" 1 \r\n", 1},
               {" 0 \r\n", 0},
               {"5", 5},
               {"-1 \r\n", -1},
               {"+3", 3},
               {"\r\n\t 7 9", 7},
               {"-0", 0},
               {"12abc", 12},
               {"", {}},
               {"   \r\n", {}},
               {"abc 1", {}},
               {"-", {}},
               {"99999999999999999999", 1000000000L}};
  for (const auto& c : cases) EXPECT_EQ(SettingsNumber(c.Text), c.Number) << '"' << c.Text << '"';
}

// A program folder and a per-user folder, each with or without a settings file.
class SettingsFolderTest : public ::testing::Test {
 protected:
  // Only the program folder is made; the user folder stays absent, so a test can see it created on
  // demand.
  SettingsFolderTest() { fs::create_directory(ProgramFolder()); }

  std::string ProgramFolder() const { return Folder.PathOf("program"); }
  // Two levels below the temporary folder, so a plain file named "config" is enough to block it.
  std::string UserFolder() const { return Folder.PathOf("config/Orvane"); }
  std::string InProgram() const { return (fs::path(ProgramFolder()) / kSettingsFileName).string(); }
  std::string InUser() const { return (fs::path(UserFolder()) / kSettingsFileName).string(); }
  // A new object on each call, so a test that saves and then loads goes through the file on disk.
  SettingsFile Settings() const { return SettingsFile(ProgramFolder(), UserFolder()); }

  void PutInUser(const std::string& text) {
    fs::create_directories(UserFolder());
    test::WriteWholeFile(InUser(), text);
  }

  test::TempFolder Folder;
};

struct LoadCase {
  const char* Name;
  const char* ProgramText;  // nullptr: no file
  const char* UserText;
  bool UseAlphaBlending;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.Name; }

// Adds the parameter to the folder fixture. TestWithParam would not do here, as it brings in a
// second ::testing::Test base.
class SettingsLoadTest : public SettingsFolderTest,
                         public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoadTest, TheProgramFoldersFileComesFirst) {
  const LoadCase& c = GetParam();
  if (c.ProgramText) test::WriteWholeFile(InProgram(), c.ProgramText);
  if (c.UserText) PutInUser(c.UserText);
  EditState state;
  // Starts as the opposite of the expected value, so Load has to set the option itself, even when
  // there is no file.
  state.UseAlphaBlending = !c.UseAlphaBlending;

  const FileResult result = Settings().Load(state);

  EXPECT_TRUE(result.Ok) << result.Message;
  EXPECT_EQ(state.UseAlphaBlending, c.UseAlphaBlending);
  // The pointer is tested and not the text, because a file with nothing in it is still the one
  // that is read.
  const std::string expectedPath =
      c.ProgramText ? InProgram() : (c.UserText ? InUser() : std::string());
  EXPECT_EQ(Settings().ReadPath(), expectedPath);
}

// The first file found decides alone: a program file that says 0 or holds no number means off,
// even when the user's file says 1. Having no file at all also means off and is no failure.
INSTANTIATE_TEST_SUITE_P(
    Folders, SettingsLoadTest,
    ::testing::Values(LoadCase{"NoFileAnywhere", nullptr, nullptr, false},
                      LoadCase{"ProgramOn", " 1 \r\n", nullptr, true},
                      LoadCase{"ProgramOffOverUserOn", " 0 \r\n", " 1 \r\n", false},
                      LoadCase{"UserAnyNumberButZero", nullptr, " 5 \r\n", true},
                      LoadCase{"NoNumberIsOff", "on\r\n", nullptr, false},
                      LoadCase{"EmptyFileIsOff", "", " 1 \r\n", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SettingsFolderTest, SomethingOtherThanAFileIsRefusedWithoutWaiting) {
  fs::create_directory(InProgram());
  EditState state;
  // Turned on beforehand, so the false below shows that a failed load switches the option off and
  // does not leave it as it was.
  state.UseAlphaBlending = true;
  FileResult result = Settings().Load(state);
  EXPECT_FALSE(result.Ok);
  EXPECT_NE(result.Message.find(InProgram()), std::string::npos) << result.Message;
  EXPECT_FALSE(state.UseAlphaBlending);

#if defined(__unix__) || defined(__APPLE__)
  // The folder is empty, so a plain remove takes it away and frees the name for the pipe.
  fs::remove(InProgram());
  ASSERT_EQ(mkfifo(InProgram().c_str(), 0600), 0);  // opening a pipe would wait for a writer
  result = Settings().Load(state);
  EXPECT_FALSE(result.Ok);
  EXPECT_NE(result.Message.find("not a regular file"), std::string::npos) << result.Message;
#endif
}

TEST_F(SettingsFolderTest, TogglingWritesTheProgramFolderWhenItCan) {
  PutInUser(" 1 \r\n");  // not read: the program folder's file is there after the first write
  EditState state;
  // The option is off in a new EditState, so the first toggle turns it on and writes 1, and the
  // second writes 0.
  ASSERT_TRUE(Settings().ToggleAlphaBlending(state).Ok);
  EXPECT_TRUE(state.UseAlphaBlending);
  EXPECT_EQ(test::ReadWholeFile(InProgram()), " 1 \r\n");

  ASSERT_TRUE(Settings().ToggleAlphaBlending(state).Ok);
  EXPECT_FALSE(state.UseAlphaBlending);
  EXPECT_EQ(test::ReadWholeFile(InProgram()), " 0 \r\n");
  // The user's file still says 1 while the program folder's says 0, so the load below gives false
  // only if it reads the latter.
  EXPECT_EQ(test::ReadWholeFile(InUser()), " 1 \r\n");

  EditState next;
  next.UseAlphaBlending = true;
  ASSERT_TRUE(Settings().Load(next).Ok);
  EXPECT_FALSE(next.UseAlphaBlending);
}

TEST_F(SettingsFolderTest, AProgramFolderThatCannotBeWrittenSendsTheFileToTheUserFolder) {
  // A program folder that is a file stands for one the user may not write to.
  fs::remove(ProgramFolder());
  test::WriteWholeFile(ProgramFolder(), "not a folder");
  EditState state;
  const FileResult result = Settings().ToggleAlphaBlending(state);
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_EQ(test::ReadWholeFile(InUser()), " 1 \r\n") << "the user folder is created as needed";
  EXPECT_EQ(test::ReadWholeFile(ProgramFolder()), "not a folder");

  EditState next;
  // Nothing can lie under a program folder that is a file, so the load goes on to the user folder
  // and finds the 1 there.
  ASSERT_TRUE(Settings().Load(next).Ok);
  EXPECT_TRUE(next.UseAlphaBlending);
}

TEST_F(SettingsFolderTest, WhenNoFolderCanBeWrittenTheOptionStillHoldsAndTheFailureIsNamed) {
  test::WriteWholeFile(Folder.PathOf("config"), "a file where the folder would go");
  // A missing program folder is not created, unlike the user folder, so both places fail.
  const SettingsFile settings(Folder.PathOf("missing"), UserFolder());
  EditState state;

  FileResult result = settings.ToggleAlphaBlending(state);
  EXPECT_FALSE(result.Ok);
  EXPECT_NE(result.Message.find(InUser()), std::string::npos) << result.Message;
  EXPECT_TRUE(state.UseAlphaBlending);

  // The option flips in memory although nothing can be stored: on after the first failed toggle,
  // off after this one.
  result = settings.ToggleAlphaBlending(state);
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(state.UseAlphaBlending);

  // With no folder given there is no full path to report, so the message must at least hold the
  // file's name.
  const FileResult nowhere = SettingsFile("", "").Write(true);
  EXPECT_FALSE(nowhere.Ok);
  EXPECT_NE(nowhere.Message.find(kSettingsFileName), std::string::npos) << nowhere.Message;
}

}  // namespace
}  // namespace orvane::composer
