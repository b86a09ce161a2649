/*
 * Drives SaveRecording against a scripted service and a recording dialog, and checks the three
 * places where a save leaves traces: the command text, the messages and the returned string. A
 * path that could break out of its quotes must be stopped before the service sees it, while a
 * failure code from the service must become a message naming the path. In both cases no rename may
 * be left pending. Commands and messages pile up within a test, so the loops look at the last
 * entry and check the total afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CaptureFixture.h"

namespace orvane::recorder {
namespace {

namespace fs = std::filesystem;
using Commands = std::vector<std::string>;
using Messages = std::vector<std::string>;

class SaveRecordingTest : public test::CaptureFixture, public ::testing::Test {};

TEST_F(SaveRecordingTest, SendsThePathQuotedAndLeavesNoRename) {
  // The list holds plain C strings; each is turned into a std::string so that it can be joined
  // with + below. Blanks, single quotes and the two UTF-8 bytes of the accented letter must pass
  // through unchanged.
  for (const std::string path : {"/recordings/take.wav", "/recordings/my take 2.wav",
                                 "relative name.wav", "/r/caf\xc3\xa9 'live'.wav"}) {
    capture_.SaveRecording(path);
    EXPECT_EQ(service_.Commands().back(), "save capture \"" + path + "\"");
    EXPECT_FALSE(state_.RenamePending) << path;
    EXPECT_EQ(state_.PendingShortName, "") << path;
    EXPECT_EQ(state_.PendingLongName, "") << path;
  }
  EXPECT_EQ(service_.Commands().size(), 4u);
  EXPECT_TRUE(dialogs_.Messages().empty());
}

// The encoding the user chose follows the name; the defaults say nothing.
TEST_F(SaveRecordingTest, SendsTheChosenQualityAndFlacLevel) {
  // Both settings default to 5, so {5, 5} adds nothing, while {5, 0} adds only "flaclevel 0". Zero
  // is a real choice and must not be taken for unset.
  struct Case {
    int quality, level;
    const char* command;
  };
  const Case cases[] = {
      {5, 5, "save capture \"/r/take.ogg\""},
      {9, 5, "save capture \"/r/take.ogg\" quality 9"},
      {5, 0, "save capture \"/r/take.ogg\" flaclevel 0"},
      {0, 8, "save capture \"/r/take.ogg\" quality 0 flaclevel 8"},
  };
  for (const Case& c : cases) {
    // Both fields are set for each row because state_ outlives the loop turn; a value left from
    // the row before would add a word to the command.
    state_.LossyQuality = c.quality;
    state_.FlacLevel = c.level;
    capture_.SaveRecording("/r/take.ogg");
    EXPECT_EQ(service_.Commands().back(), c.command);
  }
}

TEST_F(SaveRecordingTest, RefusesPathsThatWouldChangeTheCommand) {
  // The last path needs its length, 11: six characters up to "nul", the zero byte and four for
  // ".wav". Without it the string would end at the zero byte and be the harmless "/r/nul".
  for (const std::string& path :
       {std::string("/recordings/a\".wav"), std::string("/r/x.wav\" alias capture"),
        std::string("/r/line\nbreak.wav"), std::string("/r/tab\there.wav"),
        std::string("/r/del\x7f.wav"), std::string("/r/nul\0.wav", 11)}) {
    capture_.SaveRecording(path);
    // Calling back() on an empty list is undefined, so the test stops here if no message came.
    ASSERT_FALSE(dialogs_.Messages().empty());
    EXPECT_EQ(dialogs_.Messages().back(), "Saving file failed, file name was: " + path);
  }
  // Six paths give six messages, so each refusal is reported once.
  EXPECT_EQ(dialogs_.Messages().size(), 6u);
  EXPECT_TRUE(service_.Commands().empty());
  EXPECT_FALSE(state_.RenamePending);
}

TEST_F(SaveRecordingTest, FailedSaveReportsThePathAndKeepsTheEarlierFile) {
  // The clock value goes into the folder name to keep runs from sharing a folder.
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const fs::path folder = fs::temp_directory_path() / ("orvane-save-" + std::to_string(stamp));
  fs::create_directories(folder);
  const std::string path = (folder / "old take.wav").string();
  // The temporary stream is destroyed at the end of this statement, so the text is on disk and the
  // file closed before SaveRecording runs.
  std::ofstream(path, std::ios::binary) << "earlier recording";
  // The answer is tied to the exact command text, quotes included; code 275 makes this save fail.
  service_.Answer("save capture \"" + path + "\"", 275);

  capture_.SaveRecording(path);

  EXPECT_EQ(service_.Commands(), Commands{"save capture \"" + path + "\""});
  EXPECT_EQ(dialogs_.Messages(), Messages{"Saving file failed, file name was: " + path});
  std::ifstream file(path, std::ios::binary);
  // The scripted service writes no sound, so unchanged content shows that SaveRecording itself
  // neither removed nor emptied the file.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "earlier recording");
  EXPECT_FALSE(state_.RenamePending);
  // Some systems refuse to delete a file that is still open, so it is closed before the folder
  // goes.
  file.close();
  fs::remove_all(folder);
}

// A save's reply tells what the service converted for the file's format; a failure's reply
// (a format this system cannot write) goes into the message after the path.
TEST_F(SaveRecordingTest, ReturnsWhatWasConvertedAndTellsWhyASaveFailed) {
  const std::string converted =
      "MP3 cannot hold 6000 Hz sound: the recording was converted to "
      "8000 Hz.";
  service_.Answer("save capture \"/r/take.mp3\"", 0, converted);
  service_.Answer("save capture \"/r/take.opus\"", 23,
                  "The libsndfile of this system cannot write Opus files.");
  // A failure without a reply: its message must end after the path, with no line break added.
  service_.Answer("save capture \"/r/other.opus\"", 15);
  EXPECT_EQ(capture_.SaveRecording("/r/take.mp3"), converted);
  EXPECT_EQ(capture_.SaveRecording("/r/take.wav"), "");
  EXPECT_TRUE(dialogs_.Messages().empty());
  // A failed save returns an empty string, the same as a save that converted nothing; only the
  // message tells them apart.
  EXPECT_EQ(capture_.SaveRecording("/r/take.opus"), "");
  EXPECT_EQ(capture_.SaveRecording("/r/other.opus"), "");
  EXPECT_EQ(dialogs_.Messages(),
            (Messages{"Saving file failed, file name was: /r/take.opus\r\nThe libsndfile of this "
                      "system cannot write Opus files.",
                      "Saving file failed, file name was: /r/other.opus"}));
}

}  // namespace
}  // namespace orvane::recorder
