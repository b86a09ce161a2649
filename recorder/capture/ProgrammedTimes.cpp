/*
 * Works out a programmed recording's times, texts and file names from values passed in; nothing
 * here reads the clock, and only SetTimes changes the state. A typed time is first judged, the
 * verdict then selects the message, and the same verdict goes to WithStartTime or WithStopTime to
 * get the new times. The due tests only read the state's flags, so the caller has to update these
 * once it has started or stopped a take.
 */
#include "capture/ProgrammedTimes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "capture/CommandText.h"
#include "service/SaveFormat.h"

namespace orvane::recorder {

namespace {

using std::chrono::sys_seconds;

// Seconds with two decimals and a point, whatever the locale.
std::string Seconds(std::int64_t milliseconds) {
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, milliseconds / 1000.0, std::chars_format::fixed, 2)
          .ptr;
  return std::string(text, end);
}

}  // namespace

ProgrammedTimes TimesOf(const RecordingState& state) { return {state.StartTime, state.StopTime}; }

void SetTimes(RecordingState& state, ProgrammedTimes times) {
  state.StartTime = times.start;
  state.StopTime = times.stop;
}

ProgrammedTimes FreshTimes(sys_seconds now) {
  const sys_seconds start = now + kProgrammedLead;
  return {start, start + kProgrammedLength};
}

// A start equal to now has not passed yet and is kept.
ProgrammedTimes TimesWhenProgrammed(ProgrammedTimes times, sys_seconds now) {
  return times.start < now ? FreshTimes(now) : times;
}

TimeEntry JudgeStartTime(std::optional<sys_seconds> entered, sys_seconds now) {
  if (!entered) return TimeEntry::kInvalid;
  return *entered < now ? TimeEntry::kRefused : TimeEntry::kAccepted;
}

// A stop equal to the start is accepted, which gives a span of zero.
TimeEntry JudgeStopTime(std::optional<sys_seconds> entered, sys_seconds start) {
  if (!entered) return TimeEntry::kInvalid;
  return *entered < start ? TimeEntry::kRefused : TimeEntry::kAccepted;
}

std::string StartTimeMessage(TimeEntry entry) {
  switch (entry) {
    case TimeEntry::kInvalid:
      return "The date/time you entered was not valid!";
    case TimeEntry::kRefused:
      return "Recording events in the past is not possible...";
    case TimeEntry::kAccepted:
      break;
  }
  return {};
}

std::string StopTimeMessage(TimeEntry entry) {
  switch (entry) {
    case TimeEntry::kInvalid:
      return "The time you entered was not valid!";
    case TimeEntry::kRefused:
      return "The stop time has to be later then the start time!";
    case TimeEntry::kAccepted:
      break;
  }
  return {};
}

// With a refused entry the value of entered is ignored. At 10:00, a refused start becomes 10:15,
// and a stop at 10:05 then moves to 10:30.
ProgrammedTimes WithStartTime(ProgrammedTimes times, TimeEntry entry, sys_seconds entered,
                              sys_seconds now) {
  if (entry == TimeEntry::kInvalid) return times;
  times.start = entry == TimeEntry::kRefused ? now + kProgrammedLead : entered;
  // Must follow the change of start, since it compares the stop with the new one. A stop that
  // still lies at or after the start is kept, so the span may shrink or grow.
  if (times.stop < times.start) times.stop = times.start + kProgrammedLength;
  return times;
}

ProgrammedTimes WithStopTime(ProgrammedTimes times, TimeEntry entry, sys_seconds entered) {
  if (entry == TimeEntry::kInvalid) return times;
  times.stop = entry == TimeEntry::kRefused ? times.start + kRefusedStopLength : entered;
  return times;
}

// Only computes the offer; the stored stop stays as it is until the caller sets it.
sys_seconds OfferedStopTime(ProgrammedTimes times) {
  return times.stop < times.start ? times.start + kProgrammedLength : times.stop;
}

bool ProgrammedStartDue(const RecordingState& state, sys_seconds now) {
  // Times are whole seconds and the comparison is strict, so a start at 10:15:00 is first due at
  // 10:15:01. ProgrammedActive keeps later ticks from starting the same take again.
  return now > state.StartTime && !state.ProgrammedDone && !state.ManualRecording &&
         !state.ProgrammedActive;
}

bool ProgrammedStopDue(const RecordingState& state, sys_seconds now) {
  // ProgrammedActive is not asked here, so a stop can be due in the tick that starts the take.
  return now > state.StopTime && !state.ProgrammedDone && !state.ManualRecording;
}

std::chrono::seconds ProgrammedSpan(ProgrammedTimes times) { return times.stop - times.start; }

std::string TimesText(ProgrammedTimes times, DateTimeWriter write) {
  return "Start time:  " + write(times.start) + "\r\nStop time:  " + write(times.stop);
}

std::string ProgrammedStatistics(bool automaticSave, const std::string& timesText) {
  return std::string("Programmed recording") +
         (automaticSave ? " (automatic save)" : " (manual save)") + "\r\n\r\n" + timesText;
}

std::string ClockText(std::chrono::seconds span) {
  // Ticks come a little after the set times, so a countdown can run below zero; it then stays at
  // 0:00:00. A span of 3725 seconds gives 1, 62 % 60 = 2 and 5, so "1:02:05".
  const long long total = span.count() > 0 ? span.count() : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

TakeTimeTexts TakeTimes(const RecordingState& state, std::optional<sys_seconds> recordingSince,
                        sys_seconds now) {
  TakeTimeTexts texts;
  if (recordingSince) {
    texts.elapsed = "Elapsed " + ClockText(now - *recordingSince);
    // "Manual recording" chosen during a programmed take leaves it running with no stop.
    if (state.ProgrammedActive && !state.ManualRecording) {
      texts.timeLeft = "Time left " + ClockText(state.StopTime - now);
    }
  }
  // Independent of recordingSince: the countdown depends on the mode flags alone.
  if (!state.ManualRecording && !state.ProgrammedActive && !state.ProgrammedDone) {
    texts.countdown = "Starts in " + ClockText(state.StartTime - now);
  }
  return texts;
}

std::string LengthNote(std::int64_t recordedMs, std::chrono::seconds programmed) {
  const std::int64_t programmedMs = programmed.count() * 1000;
  // The absolute difference catches takes that are too long as well as too short, and the limit
  // itself still passes: for 900 s, 898000 ms gives no note, while 897990 ms gives "897.99 s of
  // the 900 s".
  if (std::llabs(recordedMs - programmedMs) <= kLengthToleranceMs) return {};
  return "\r\nLength: " + Seconds(recordedMs) + " s of the " + std::to_string(programmed.count()) +
         " s programmed";
}

// The replacements also cover what the writer returns: with "." for the colon, "3/4 10:15" becomes
// "3-4_10.15". A slash left in would be read as a folder separator.
std::string RadioName(ProgrammedTimes times, DateTimeWriter write, char colonBecomes) {
  std::string name = "Radio_from_" + write(times.start) + "_to_" + write(times.stop);
  std::replace(name.begin(), name.end(), ':', colonBecomes);
  std::replace(name.begin(), name.end(), ' ', '_');
  std::replace(name.begin(), name.end(), '/', '-');
  // Comes last so that it also covers the character given as colonBecomes.
  return QuotableFileName(std::move(name));
}

std::string AutomaticFileName(const RecordingState& state, DateTimeWriter write) {
  // Null when the name has no save format's extension; the rest of AutoSaveName never reaches the
  // result.
  const FileFormat* chosen = FileFormatOfName(state.AutoSaveName);
  return RadioName(TimesOf(state), write, '.') +
         std::string(chosen != nullptr ? chosen->extension : ".wav");
}

}  // namespace orvane::recorder
