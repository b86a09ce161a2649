/*
 * Checks reading the playback position and state from the device, and starting playback at a
 * position. The scripted service supplies a code and a reply for each status command; a failure
 * code must win over whatever the reply holds. A reply without a number is no failure and shows no
 * message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CaptureFixture.h"

namespace orvane::recorder {
namespace {

struct PositionCase {
  const char* reply;
  std::int32_t position;
};

class PositionTest : public test::CaptureFixture, public ::testing::Test {};

TEST_F(PositionTest, ReadsTheReplyAsWholeMilliseconds) {
  // Fractions round to the nearest whole millisecond, and values outside 32 bits stop at the
  // nearest limit instead of wrapping, so 99999999999 becomes 2147483647.
  const PositionCase cases[] = {
      {"12345", 12345},
      {"0", 0},
      {"  250", 250},
      {"250 ms", 250},
      {"1500.5", 1500},  // halves go to the even neighbour
      {"1501.5", 1502},
      {"1500.7", 1501},
      {"-20", -20},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
      {"", 0},
      {"playing", 0},
  };
  for (const PositionCase& c : cases) {
    // The script is set anew on each pass, so every read meets its own reply.
    service_.Answer("status capture position", 0, c.reply);
    EXPECT_EQ(capture_.GetPosition(), c.position) << "reply \"" << c.reply << "\"";
  }
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(PositionTest, FailedStatusGivesZeroWhateverTheReplyHolds) {
  service_.Answer("status capture position", 263, "777");
  EXPECT_EQ(capture_.GetPosition(), 0);
  EXPECT_EQ(dialogs_.Messages(),
            (std::vector<std::string>{"Finding position failed!", "Error in position"}));
}

TEST_F(PositionTest, IsPlayingOnlyWhileTheDeviceSaysSo) {
  const std::pair<const char*, bool> cases[] = {
      {"playing", true}, {"stopped", false}, {"recording", false}, {"", false}};
  for (const auto& [reply, playing] : cases) {
    service_.Answer("status capture mode", 0, reply);
    EXPECT_EQ(capture_.IsPlaying(), playing) << "reply \"" << reply << "\"";
  }
  EXPECT_TRUE(dialogs_.Messages().empty());
  // A device that cannot say is taken as standing still, whatever the reply holds.
  service_.Answer("status capture mode", 263, "playing");
  EXPECT_FALSE(capture_.IsPlaying());
  EXPECT_EQ(dialogs_.Messages(),
            (std::vector<std::string>{"Finding the state of playback failed!"}));
}

// The time format is sent before each play command, so the number is taken as milliseconds
// whatever unit was set before. Negative positions are passed on unchanged.
TEST_F(PositionTest, PlayFromSendsThePositionInPlainDecimal) {
  capture_.PlayFrom(0);
  capture_.PlayFrom(123456);
  capture_.PlayFrom(-5);
  EXPECT_EQ(service_.Commands(),
            (std::vector<std::string>{"set capture time format ms", "play capture from 0",
                                      "set capture time format ms", "play capture from 123456",
                                      "set capture time format ms", "play capture from -5"}));
}

}  // namespace
}  // namespace orvane::recorder
