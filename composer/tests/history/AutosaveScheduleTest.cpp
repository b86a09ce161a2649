/*
 * Plays short lists of timed events into an AutosaveSchedule and checks when the next autosave is
 * due. The steps of a case run in order on a fresh schedule, with times passed in as plain
 * numbers, so no clock or waiting is involved. Expected times are built from the schedule's own
 * delay constants.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "history/AutosaveSchedule.h"

namespace orvane::composer {
namespace {

enum class Event { Changed, Written, Saved };

struct Step {
  Event What;
  // Not used for Saved, which takes no time.
  int64_t AtMs;
};

struct ScheduleCase {
  const char* Name;
  std::vector<Step> Steps;
  // Empty when no autosave is pending after the last step.
  std::optional<int64_t> ExpectedDue;
};
void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.Name; }

class Schedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedule, DueTime) {
  AutosaveSchedule schedule;
  for (const Step& s : GetParam().Steps) {
    if (s.What == Event::Changed) schedule.Changed(s.AtMs);
    if (s.What == Event::Written) schedule.Written(s.AtMs);
    if (s.What == Event::Saved) schedule.Saved();
  }
  EXPECT_EQ(schedule.DueAt(), GetParam().ExpectedDue);
  if (const auto due = GetParam().ExpectedDue) {
    // The due time itself already counts as due, one millisecond earlier does not.
    EXPECT_FALSE(schedule.IsDue(*due - 1));
    EXPECT_TRUE(schedule.IsDue(*due));
  }
}

constexpr int64_t kFirst = AutosaveSchedule::kFirstDelayMs;
constexpr int64_t kEvery = AutosaveSchedule::kIntervalMs;
static_assert(kFirst > 0 && kFirst <= 10000, "the first change is written within 10 s");
static_assert(kEvery == 30000);

// A write at 5000 holds back a change at 6000 until 35000. A change at 90000 is past that point
// and gets the first delay again. After a save the write no longer counts: a change at 7000 is due
// at 7000 + kFirst, not at 35000.
INSTANTIATE_TEST_SUITE_P(
    Cases, Schedule,
    ::testing::Values(
        ScheduleCase{"NothingChanged", {}, std::nullopt},
        ScheduleCase{"FirstChange", {{Event::Changed, 1000}}, 1000 + kFirst},
        ScheduleCase{"LaterChangesDoNotPostponeTheFirst",
                     {{Event::Changed, 1000}, {Event::Changed, 3000}, {Event::Changed, 5999}},
                     1000 + kFirst},
        ScheduleCase{
            "WrittenWithNothingNew", {{Event::Changed, 0}, {Event::Written, kFirst}}, std::nullopt},
        ScheduleCase{"ChangeSoonAfterAWriteWaitsForTheInterval",
                     {{Event::Changed, 0}, {Event::Written, 5000}, {Event::Changed, 6000}},
                     5000 + kEvery},
        ScheduleCase{"ChangeLongAfterAWriteIsAFirstChangeAgain",
                     {{Event::Changed, 0}, {Event::Written, 5000}, {Event::Changed, 90000}},
                     90000 + kFirst},
        ScheduleCase{
            "SavedDropsThePendingChange", {{Event::Changed, 0}, {Event::Saved, 100}}, std::nullopt},
        ScheduleCase{"AfterASaveTheNextChangeIsAFirstOne",
                     {{Event::Changed, 0},
                      {Event::Written, 5000},
                      {Event::Saved, 6000},
                      {Event::Changed, 7000}},
                     7000 + kFirst}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace orvane::composer
