#pragma once
// Date-times as the user reads and types them, in the default QLocale (the user's, unless a
// program sets another): the short date, a blank, the long time without its time zone, in
// local time. Years are always written with four digits, so that every text reads back as
// the date-time it shows.
#include <chrono>
#include <optional>
#include <string>

#include <QString>

namespace orvane::recorder {

// The format of DateTimeText, for instance "M/d/yyyy h:mm:ss AP" in the United States.
QString DateTimeFormat();

std::string DateTimeText(std::chrono::sys_seconds when);

// Reads a date-time typed in the forms DateTimeText writes: date and long time, date and
// short time, the date alone (at midnight) or a time alone. A time without a date falls on
// day zero, 1 January 1970, so it lies in the past. nullopt when the text is none of these.
std::optional<std::chrono::sys_seconds> ParseDateTime(const std::string& text);

}  // namespace orvane::recorder
