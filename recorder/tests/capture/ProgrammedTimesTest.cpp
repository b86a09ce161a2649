// The rules of a programmed recording's times, as tables: offsets are seconds from kNow.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "capture/ProgrammedTimes.h"

namespace orvane::recorder {
namespace {

using std::chrono::seconds;
using std::chrono::sys_seconds;

// A fixed moment keeps the tests independent of the clock, and its date and time reappear in the
// expected texts: 900 seconds later is 11:48:20, 1800 seconds later is 12:03:20.
const sys_seconds kNow{seconds(1'100'000'000)};  // 9 November 2004, 11:33:20 UTC

sys_seconds At(long long offset) { return kNow + seconds(offset); }

ProgrammedTimes Times(long long start, long long stop) { return {At(start), At(stop)}; }

// "d/M/yyyy H:mm:ss" in UTC: the blank, the slashes and the colons a locale's text brings.
std::string SlashedDateTime(sys_seconds when) {
  // Rounding down to midnight splits the moment into a date and a time of day; the remainder feeds
  // the hours, minutes and seconds.
  const auto day = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss time(when - day);
  char text[64];
  // The casts match each argument to its format specifier, which snprintf cannot do by itself.
  std::snprintf(text, sizeof text, "%u/%u/%d %lld:%02lld:%02lld", static_cast<unsigned>(date.day()),
                static_cast<unsigned>(date.month()), static_cast<int>(date.year()),
                static_cast<long long>(time.hours().count()),
                static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()));
  return text;
}

// A locale whose text holds a double quote and a tab, which no media command can carry.
std::string QuotedDateTime(sys_seconds when) {
  // The last two digits of the second count are enough here; both 900 and 1800 seconds after kNow
  // end in 00, which prints as a single 0.
  return "\"" + std::to_string(when.time_since_epoch().count() % 100) + "\"\tAM";
}

struct ProgrammedChoiceCase {
  const char* name;
  ProgrammedTimes before;
  ProgrammedTimes after;
};

// The start alone decides. With -1 it has passed, so both times are replaced, even though the stop
// at 900 is still to come; with 0 it has not passed yet.
const ProgrammedChoiceCase kProgrammedChoiceCases[] = {
    {"a start to come stays", Times(60, 120), Times(60, 120)},
    {"a start at this second stays", Times(0, 900), Times(0, 900)},
    {"a start to come keeps a stop before it", Times(600, 30), Times(600, 30)},
    {"a start a second past makes way for fresh times", Times(-1, 900), Times(900, 1800)},
    {"a start long past makes way for fresh times", Times(-86400, 86400), Times(900, 1800)},
};

TEST(ProgrammedTimesTest, ChoosingProgrammedRecordingReplacesOnlyAPassedStart) {
  for (const ProgrammedChoiceCase& c : kProgrammedChoiceCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimesWhenProgrammed(c.before, kNow), c.after);
  }
}

// The start lies 900 seconds ahead and the stop another 900 seconds after it.
TEST(ProgrammedTimesTest, FreshTimesStartAQuarterOfAnHourAheadAndLastAsLong) {
  EXPECT_EQ(FreshTimes(kNow), Times(900, 1800));
}

struct StartEntryCase {
  const char* name;
  std::optional<long long> entered;  // nullopt: not a date-time
  // Separate from the moment of judging, because a message box can stay open for minutes and the
  // replacement start is counted from its closing.
  long long closedAt;                // when the message box was closed
  ProgrammedTimes before;
  TimeEntry entry;
  const char* message;
  ProgrammedTimes after;
};

// An accepted start moves the stop only when it lies beyond it: 1801 against 1800 gives 1801 + 900
// = 2701, while 1800 leaves the stop alone. A refused start becomes the closing time plus 900, so
// 300 gives 1200, and the stop at 7200 stays. In the last row the stop at -600 lies before the new
// start at 900 and moves to 1800.
const StartEntryCase kStartEntryCases[] = {
    {"not a date-time", std::nullopt, 0, Times(900, 1800), TimeEntry::kInvalid,
     "The date/time you entered was not valid!", Times(900, 1800)},
    {"later than now", 3600, 0, Times(900, 7200), TimeEntry::kAccepted, "", Times(3600, 7200)},
    {"this very second", 0, 0, Times(900, 1800), TimeEntry::kAccepted, "", Times(0, 1800)},
    {"a start onto the stop keeps it", 1800, 0, Times(900, 1800), TimeEntry::kAccepted, "",
     Times(1800, 1800)},
    {"a start past the stop moves it", 1801, 0, Times(900, 1800), TimeEntry::kAccepted, "",
     Times(1801, 2701)},
    {"a second ago", -1, 0, Times(900, 1800), TimeEntry::kRefused,
     "Recording events in the past is not possible...", Times(900, 1800)},
    {"in the past, box closed later", -60, 300, Times(60, 7200), TimeEntry::kRefused,
     "Recording events in the past is not possible...", Times(1200, 7200)},
    {"in the past, the stop passed too", -60, 0, Times(-900, -600), TimeEntry::kRefused,
     "Recording events in the past is not possible...", Times(900, 1800)},
};

TEST(ProgrammedTimesTest, ATypedStartIsJudgedToldAndApplied) {
  for (const StartEntryCase& c : kStartEntryCases) {
    SCOPED_TRACE(c.name);
    const std::optional<sys_seconds> entered =
        c.entered ? std::optional(At(*c.entered)) : std::nullopt;
    // Judging comes first, since its result selects both the message and the way the times change.
    const TimeEntry entry = JudgeStartTime(entered, kNow);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(StartTimeMessage(entry), c.message);
    // For an entry that is not a date-time, 12345 is a marker that matches no expected time, so
    // using it by mistake would show in the result.
    EXPECT_EQ(WithStartTime(c.before, entry, entered.value_or(At(12345)), At(c.closedAt)), c.after);
  }
}

struct StopEntryCase {
  const char* name;
  std::optional<long long> entered;
  ProgrammedTimes before;
  TimeEntry entry;
  const char* message;
  ProgrammedTimes after;
};

// The judgement uses the start and not the current time. A stop equal to the start is accepted;
// one second less is refused and replaced by the start plus 300 seconds, here 900 + 300 = 1200.
const StopEntryCase kStopEntryCases[] = {
    {"not a date-time", std::nullopt, Times(900, 1800), TimeEntry::kInvalid,
     "The time you entered was not valid!", Times(900, 1800)},
    {"after the start", 4000, Times(900, 1800), TimeEntry::kAccepted, "", Times(900, 4000)},
    {"at the start", 900, Times(900, 1800), TimeEntry::kAccepted, "", Times(900, 900)},
    // Only the start counts: a stop already passed is still taken when the start has too.
    {"after a start already passed", -30, Times(-60, 1800), TimeEntry::kAccepted, "",
     Times(-60, -30)},
    {"a second before the start", 899, Times(900, 1800), TimeEntry::kRefused,
     "The stop time has to be later then the start time!", Times(900, 1200)},
};

TEST(ProgrammedTimesTest, ATypedStopIsJudgedAgainstTheStartToldAndApplied) {
  for (const StopEntryCase& c : kStopEntryCases) {
    SCOPED_TRACE(c.name);
    const std::optional<sys_seconds> entered =
        c.entered ? std::optional(At(*c.entered)) : std::nullopt;
    const TimeEntry entry = JudgeStopTime(entered, c.before.start);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(StopTimeMessage(entry), c.message);
    EXPECT_EQ(WithStopTime(c.before, entry, entered.value_or(At(12345))), c.after);
  }
}

struct OfferedStopCase {
  const char* name;
  ProgrammedTimes times;
  long long offered;
};

// Only a stop before the start is replaced in the offer, by the start plus 900 seconds: 899
// against 900 offers 1800.
const OfferedStopCase kOfferedStopCases[] = {
    {"a stop after the start", Times(900, 4000), 4000},
    {"a stop at the start", Times(900, 900), 900},
    {"a stop before the start", Times(900, 899), 1800},
};

TEST(ProgrammedTimesTest, TheStopTimeBoxOffersAStopAfterTheStart) {
  for (const OfferedStopCase& c : kOfferedStopCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OfferedStopTime(c.times), At(c.offered));
  }
}

struct DueCase {
  const char* name;
  bool manual;
  bool active;
  bool done;
  long long start;  // offsets from now
  long long stop;
  bool startDue;
  bool stopDue;
};

// A time is due once it lies at least one second back; at 0 it is not. An active recording cannot
// be due to start again, and a finished one or manual mode makes neither due. When both times
// passed while nothing was running, both are reported due together.
const DueCase kDueCases[] = {
    {"waiting", false, false, false, 1, 900, false, false},
    {"at the start second", false, false, false, 0, 900, false, false},
    {"a second past the start", false, false, false, -1, 900, true, false},
    {"running", false, true, false, -60, 900, false, false},
    {"running, at the stop second", false, true, false, -900, 0, false, false},
    {"running, a second past the stop", false, true, false, -900, -1, false, true},
    {"both passed while nobody ticked", false, false, false, -900, -1, true, true},
    {"ended", false, false, true, -900, -1, false, false},
    {"manual mode", true, false, false, -900, -1, false, false},
    {"manual chosen during a programmed take", true, true, false, -900, -1, false, false},
};

TEST(ProgrammedTimesTest, TheTickStartsAndStopsOncePastTheTimes) {
  for (const DueCase& c : kDueCases) {
    SCOPED_TRACE(c.name);
    RecordingState state;
    state.ManualRecording = c.manual;
    state.ProgrammedActive = c.active;
    state.ProgrammedDone = c.done;
    SetTimes(state, Times(c.start, c.stop));
    EXPECT_EQ(ProgrammedStartDue(state, kNow), c.startDue);
    EXPECT_EQ(ProgrammedStopDue(state, kNow), c.stopDue);
  }
}

TEST(ProgrammedTimesTest, TheSpanIsStopMinusStart) {
  EXPECT_EQ(ProgrammedSpan(Times(900, 1800)), seconds(900));
  // A stop before the start gives a negative span, not zero, so callers must be ready for one.
  EXPECT_EQ(ProgrammedSpan(Times(900, 840)), seconds(-60));
}

struct ShownCase {
  const char* name;
  bool automaticSave;
  const char* statistics;
};

// The lines end in "\r\n", an empty line follows the heading, and two blanks stand before each
// time.
const ShownCase kShownCases[] = {
    {"automatic save", true,
     "Programmed recording (automatic save)\r\n\r\nStart time:  9/11/2004 11:48:20\r\n"
     "Stop time:  9/11/2004 12:03:20"},
    {"manual save", false,
     "Programmed recording (manual save)\r\n\r\nStart time:  9/11/2004 11:48:20\r\n"
     "Stop time:  9/11/2004 12:03:20"},
};

TEST(ProgrammedTimesTest, StatisticsShowTheSaveModeAndBothTimes) {
  for (const ShownCase& c : kShownCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProgrammedStatistics(c.automaticSave, TimesText(Times(900, 1800), &SlashedDateTime)),
              c.statistics);
  }
}

struct NameCase {
  const char* name;
  DateTimeWriter write;
  // Supplies only the file format; the rest of the name comes from the two times.
  const char* autoSaveName;
  const char* radioName;      // RadioName with ':' -> '-'
  const char* automaticName;  // AutomaticFileName
};

// Blanks become underscores and slashes become hyphens in both names. The extension is written in
// lower case, so "Radio.FLAC" gives ".flac", and an ending that is no save format, or none, gives
// ".wav".
const NameCase kNameCases[] = {
    {"a wave file", &SlashedDateTime, "Radio.wav",
     "Radio_from_9-11-2004_11-48-20_to_9-11-2004_12-03-20",
     "Radio_from_9-11-2004_11.48.20_to_9-11-2004_12.03.20.wav"},
    {"the format follows the chosen name", &SlashedDateTime, "Radio.FLAC",
     "Radio_from_9-11-2004_11-48-20_to_9-11-2004_12-03-20",
     "Radio_from_9-11-2004_11.48.20_to_9-11-2004_12.03.20.flac"},
    {"a name of no save format gives wave", &SlashedDateTime, "take.mid",
     "Radio_from_9-11-2004_11-48-20_to_9-11-2004_12-03-20",
     "Radio_from_9-11-2004_11.48.20_to_9-11-2004_12.03.20.wav"},
    {"no name gives wave", &SlashedDateTime, "",
     "Radio_from_9-11-2004_11-48-20_to_9-11-2004_12-03-20",
     "Radio_from_9-11-2004_11.48.20_to_9-11-2004_12.03.20.wav"},
    {"quotes and control characters become underscores", &QuotedDateTime, "x.ogg",
     "Radio_from__0__AM_to__0__AM", "Radio_from__0__AM_to__0__AM.ogg"},
};

TEST(ProgrammedTimesTest, NamesAreBuiltFromBothTimes) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.name);
    RecordingState state;
    SetTimes(state, Times(900, 1800));
    state.AutoSaveName = c.autoSaveName;
    // The colon's replacement is passed in here as '-', whereas AutomaticFileName puts a point
    // there, so 11:48:20 appears as 11-48-20 in one name and 11.48.20 in the other.
    EXPECT_EQ(RadioName(TimesOf(state), c.write, '-'), c.radioName);
    EXPECT_EQ(AutomaticFileName(state, c.write), c.automaticName);
  }
}

}  // namespace
}  // namespace orvane::recorder
