#include "app/ProgrammedNotices.h"

#include <charconv>
#include <cstdlib>

namespace orvane::recorder {

namespace {

// Seconds with two decimals and a point, whatever the locale.
std::string Seconds(std::int64_t milliseconds) {
  char text[32];
  const auto end =
      std::to_chars(text, text + sizeof text, milliseconds / 1000.0, std::chars_format::fixed, 2)
          .ptr;
  return std::string(text, end);
}

}  // namespace

std::string SavedNotice(const std::string& name, const std::string& folder) {
  return "Recording has been saved\r\nFilename: " + name + "\r\nFolder: " + folder;
}

std::string NotSavedNotice(const std::string& name, const std::string& folder) {
  return "Recording has not been saved\r\nFilename: " + name + "\r\nFolder: " + folder +
         "\r\nIt can still be saved with the Save button.";
}

std::string ReadyNotice() { return "Recording is ready\r\nDon't forget to save recording..."; }

std::string ConvertedSaveMessage(const std::string& name, const std::string& converted) {
  return "Recording has been saved\r\nFilename: " + name + "\r\n" + converted;
}

std::string LengthNote(std::int64_t recordedMs, std::chrono::seconds programmed) {
  const std::int64_t programmedMs = programmed.count() * 1000;
  if (std::llabs(recordedMs - programmedMs) <= kLengthToleranceMs) return {};
  return "\r\nLength: " + Seconds(recordedMs) + " s of the " + std::to_string(programmed.count()) +
         " s programmed";
}

}  // namespace orvane::recorder
