/*
 * Checks the text GetStatistics builds from five service replies: length in milliseconds, length
 * in bytes, channels, bits and sample rate. Script sets up those replies, GetStatistics turns them
 * into two lines in state_.StatisticsText, and the tests compare that text character by character,
 * double blanks and line ends included. The edge tests reuse the first table row with a comma
 * locale or with failing queries.
 */
#include <gtest/gtest.h>

#include <string>

#include "CaptureFixture.h"
#include "support/CommaLocale.h"

namespace orvane::recorder {
namespace {

// The replies are kept as text, the form in which the service returns them, so a row can also hold
// an empty or non-numeric reply.
struct StatisticsCase {
  const char* name;
  const char* milliseconds;
  const char* bytes;
  const char* channels;
  const char* bits;
  const char* rate;
  const char* text;
};

// Milliseconds are divided by 1000 and shown without trailing zeros or a leading zero: 12360 gives
// 12.36, 500 gives .5 and 61000 gives 61, but 0 stays 0. One channel writes "Mono - ", two write
// "Stereo - ", and other counts write nothing, which leaves the line starting with a blank.
const StatisticsCase kCases[] = {
    {"MonoExample", "12360", "272538", "1", "16", "11025",
     "Length recording  12.36 s ( 272538 bytes)\r\n"
     "Mono -  16 bits -  11025 samples per second \r\n\r\n"},
    {"ZeroLength", "0", "0", "1", "16", "11025",
     "Length recording  0 s ( 0 bytes)\r\n"
     "Mono -  16 bits -  11025 samples per second \r\n\r\n"},
    {"HalfSecond", "500", "11025", "1", "16", "11025",
     "Length recording  .5 s ( 11025 bytes)\r\n"
     "Mono -  16 bits -  11025 samples per second \r\n\r\n"},
    {"Stereo", "61000", "10760400", "2", "16", "44100",
     "Length recording  61 s ( 10760400 bytes)\r\n"
     "Stereo -  16 bits -  44100 samples per second \r\n\r\n"},
    {"EightBitStereo", "1", "44", "2", "8", "22050",
     "Length recording  .001 s ( 44 bytes)\r\n"
     "Stereo -  8 bits -  22050 samples per second \r\n\r\n"},
    {"ThreeChannelsAppendNothing", "2000", "96000", "3", "8", "8000",
     "Length recording  2 s ( 96000 bytes)\r\n"
     " 8 bits -  8000 samples per second \r\n\r\n"},
    {"RepliesWithoutNumbersReadAsZero", "", "unknown", "", "", "",
     "Length recording  0 s ( 0 bytes)\r\n"
     " 0 bits -  0 samples per second \r\n\r\n"},
};

class StatisticsFixture : public test::CaptureFixture {
 protected:
  // The two length queries share one text; they are told apart by when they come.
  void Script(const StatisticsCase& c) {
    // These replies are bound to call numbers 1 and 3, so adding, dropping or moving a command in
    // GetStatistics before either one gives the reply to the wrong query.
    service_.AnswerCall(1, 0, c.milliseconds);
    service_.AnswerCall(3, 0, c.bytes);
    service_.Answer("status capture channels", 0, c.channels);
    service_.Answer("status capture bitspersample", 0, c.bits);
    service_.Answer("status capture samplespersec", 0, c.rate);
  }
};

// Each test class joins the shared fixture to its own gtest base. Script therefore serves both
// TEST_P and TEST_F without two copies of testing::Test in one class.
class StatisticsTest : public StatisticsFixture, public ::testing::TestWithParam<StatisticsCase> {};
class StatisticsEdgeTest : public StatisticsFixture, public ::testing::Test {};

TEST_P(StatisticsTest, ShowsWhatTheDeviceReports) {
  const StatisticsCase& c = GetParam();
  Script(c);
  // Old text is put in first to show that GetStatistics replaces it instead of adding to it.
  state_.StatisticsText = "stale text";

  capture_.GetStatistics();

  EXPECT_EQ(state_.StatisticsText, c.text);
  EXPECT_TRUE(dialogs_.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Recordings, StatisticsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StatisticsCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(StatisticsEdgeTest, KeepsThePointUnderACommaLocale) {
  // The object must exist before GetStatistics runs and stays alive to the end of the test. The
  // first row suits this check because its 12.36 would turn into 12,36 if the locale were
  // followed.
  const test::CommaLocale comma;
  Script(kCases[0]);
  capture_.GetStatistics();
  EXPECT_EQ(state_.StatisticsText, kCases[0].text) << comma.Name();
}

// Whatever a failed status command leaves in its reply is not read as the device's answer.
TEST_F(StatisticsEdgeTest, FailedQueriesCountAsZero) {
  Script(kCases[0]);
  // These answers take the place of those from Script. The replies still hold usable numbers, so
  // code that ignored the 263 would print "Stereo" and 16 bits.
  service_.Answer("status capture channels", 263, "2");
  service_.Answer("status capture bitspersample", 263, "16");

  capture_.GetStatistics();

  // One failed query does not stop the rest: channels and bits count as 0, yet the rate of 11025
  // is still read and shown.
  EXPECT_EQ(state_.StatisticsText,
            "Length recording  12.36 s ( 272538 bytes)\r\n"
            " 0 bits -  11025 samples per second \r\n\r\n");
  EXPECT_EQ(dialogs_.Messages(), (std::vector<std::string>{"Finding number of channels failed!",
                                                           "Finding resolution failed!"}));
}

}  // namespace
}  // namespace orvane::recorder
