#pragma once
// The rules of a programmed recording's times, apart from any window: where its start and stop
// are put, when a typed start or stop time is taken or refused and what the user is told, what
// the windows show of the times, when the tick starts and stops the recording, and the names an
// automatic save takes from the times. Date-times are whole seconds on the system clock (see
// RecordingState); the caller's DateTimeWriter turns them into the texts the user reads.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "capture/RecordingState.h"

namespace orvane::recorder {

// A start put by the program lies this far ahead of now, and a stop put by it this far after
// the start.
inline constexpr std::chrono::minutes kProgrammedLead{15};
inline constexpr std::chrono::minutes kProgrammedLength{15};
// A stop refused for lying before the start is put this far after the start.
inline constexpr std::chrono::minutes kRefusedStopLength{5};
// A take whose length is within this of the programmed interval is announced as that interval.
// The start and the stop each come 1 to about 1.2 s after their times.
inline constexpr std::int64_t kLengthToleranceMs = 2000;

struct ProgrammedTimes {
  std::chrono::sys_seconds start;
  std::chrono::sys_seconds stop;

  bool operator==(const ProgrammedTimes&) const = default;
};

ProgrammedTimes TimesOf(const RecordingState& state);
void SetTimes(RecordingState& state, ProgrammedTimes times);

// The times a fresh window offers: kProgrammedLead from now, kProgrammedLength long.
ProgrammedTimes FreshTimes(std::chrono::sys_seconds now);
// Programmed recording chosen: times whose start has passed make way for FreshTimes; others
// stay, even a stop before the start (the Stop time box then offers one after the start).
ProgrammedTimes TimesWhenProgrammed(ProgrammedTimes times, std::chrono::sys_seconds now);

// What the settings window makes of a typed start or stop time.
enum class TimeEntry {
  kInvalid,   // not a date-time: the times stay
  kRefused,   // a start in the past, a stop before the start: the program puts one instead
  kAccepted,  // taken as typed
};
// `entered`: nullopt when the text is no date-time.
TimeEntry JudgeStartTime(std::optional<std::chrono::sys_seconds> entered,
                         std::chrono::sys_seconds now);
TimeEntry JudgeStopTime(std::optional<std::chrono::sys_seconds> entered,
                        std::chrono::sys_seconds start);
// What the user is told of an entry; empty when it was accepted.
std::string StartTimeMessage(TimeEntry entry);
std::string StopTimeMessage(TimeEntry entry);
// The times after an entry (read after its message was shown: `now` is the time it was closed).
// A refused start becomes kProgrammedLead from now; a stop that the start has passed moves to
// kProgrammedLength after the start. A refused stop becomes kRefusedStopLength after the start.
ProgrammedTimes WithStartTime(ProgrammedTimes times, TimeEntry entry,
                              std::chrono::sys_seconds entered, std::chrono::sys_seconds now);
ProgrammedTimes WithStopTime(ProgrammedTimes times, TimeEntry entry,
                             std::chrono::sys_seconds entered);
// The stop time the Stop time box offers: a stop before the start is offered as
// kProgrammedLength after the start.
std::chrono::sys_seconds OfferedStopTime(ProgrammedTimes times);

// The tick starts a programmed recording once its start has passed (by a second or more), and
// stops it once its stop has; neither in manual mode, nor again after it has ended. A start and
// a stop that both passed while nobody ticked start and stop in the same tick.
bool ProgrammedStartDue(const RecordingState& state, std::chrono::sys_seconds now);
bool ProgrammedStopDue(const RecordingState& state, std::chrono::sys_seconds now);

// The programmed interval (negative when the stop lies before the start).
std::chrono::seconds ProgrammedSpan(ProgrammedTimes times);

// A date-time as the user reads it.
using DateTimeWriter = std::string (*)(std::chrono::sys_seconds);

// "Start time:  <start>\r\nStop time:  <stop>".
std::string TimesText(ProgrammedTimes times, DateTimeWriter write);
// What the Statistics box adds in programmed mode after what the device reports:
// "Programmed recording (automatic save)" or "(manual save)", a blank line and `timesText`.
std::string ProgrammedStatistics(bool automaticSave, const std::string& timesText);

// "h:mm:ss" of a span in whole seconds, with as many hour digits as needed ("0:00:59",
// "12:00:00"); a negative span reads "0:00:00".
std::string ClockText(std::chrono::seconds span);

// The times the main window shows beside a take; each empty when it is not to be shown.
struct TakeTimeTexts {
  std::string elapsed;    // "Elapsed h:mm:ss": while recording
  std::string timeLeft;   // "Time left h:mm:ss": while a programmed recording runs to its stop
  std::string countdown;  // "Starts in h:mm:ss": while a programmed recording waits to start
};
// recordingSince: when the take now recording began, nullopt when none is recording.
TakeTimeTexts TakeTimes(const RecordingState& state,
                        std::optional<std::chrono::sys_seconds> recordingSince,
                        std::chrono::sys_seconds now);

// Empty when recordedMs lies within kLengthToleranceMs of programmed; else a line, led by
// "\r\n", giving the take's real length beside the programmed one ("Length: 0.15 s of the
// 900 s programmed"): a take that started late or ended early is never passed off as the
// whole interval.
std::string LengthNote(std::int64_t recordedMs, std::chrono::seconds programmed);

// "Radio_from_<start>_to_<stop>" with ":" -> colonBecomes, blank -> "_" and "/" -> "-", and
// every double quote and control character -> "_" (QuotableFileName): a name built from texts
// of the locale must still go whole into a media command.
std::string RadioName(ProgrammedTimes times, DateTimeWriter write, char colonBecomes);
// The name of an automatic save: RadioName with ":" -> ".", then the extension of AutoSaveName
// when that is a save format's (so "Radio.flac" gives FLAC saves), else ".wav". No folder: it
// is written in the working folder.
std::string AutomaticFileName(const RecordingState& state, DateTimeWriter write);

}  // namespace orvane::recorder
