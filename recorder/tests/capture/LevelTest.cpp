// GetLevel: the meter's read of the capture device's level.
#include <gtest/gtest.h>

#include "CaptureFixture.h"

namespace orvane::recorder {
namespace {

struct LevelCase {
  const char* name;
  int code;
  const char* reply;
  std::int32_t level;
};

const LevelCase kLevelCases[] = {
    {"Silence", 0, "0", 0},
    {"Peak", 0, "1234", 1234},
    {"FullScale", 0, "32768", 32768},
    {"BeyondFullScaleIsNoAnswer", 0, "40000", 0},
    {"NegativeIsNoAnswer", 0, "-5", 0},
    {"NoNumber", 0, "loud", 0},
    // A failed status leaves anything in its reply; it is not a level.
    {"FailureReadsAsSilence", 10, "1234", 0},
};

class LevelTest : public test::CaptureFixture, public testing::TestWithParam<LevelCase> {};

TEST_P(LevelTest, AsksTheDeviceAndShowsNoMessage) {
  const LevelCase& c = GetParam();
  service_.Answer("status capture level", c.code, c.reply);
  EXPECT_EQ(capture_.GetLevel(), c.level);
  EXPECT_EQ(service_.Commands(), std::vector<std::string>{"status capture level"});
  EXPECT_TRUE(dialogs_.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Replies, LevelTest, testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvane::recorder
