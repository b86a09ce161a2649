#pragma once
// What the end of a programmed recording tells whoever comes by. Nobody may be at the window,
// so these stand as notices; each says only what happened.
#include <chrono>
#include <cstdint>
#include <string>

namespace orvane::recorder {

// A take whose length is within this of the programmed interval is announced as that interval.
// The start and the stop each come 1 to about 1.2 s after their times.
inline constexpr std::int64_t kLengthToleranceMs = 2000;

// "Recording has been saved\r\nFilename: <name>\r\nFolder: <folder>".
std::string SavedNotice(const std::string& name, const std::string& folder);
// The automatic save failed: names the file and the folder it was meant for, and that the
// recording can still be saved with the Save button.
std::string NotSavedNotice(const std::string& name, const std::string& folder);
// "Recording is ready\r\nDon't forget to save recording...".
std::string ReadyNotice();
// After a save from the Save button that converted the take for its file's format:
// "Recording has been saved\r\nFilename: <name>\r\n<converted>".
std::string ConvertedSaveMessage(const std::string& name, const std::string& converted);
// Empty when recordedMs lies within kLengthToleranceMs of programmed; else a line, led by
// "\r\n", giving the take's real length beside the programmed one ("Length: 0.15 s of the
// 900 s programmed"): a take that started late or ended early is never passed off as the
// whole interval.
std::string LengthNote(std::int64_t recordedMs, std::chrono::seconds programmed);

}  // namespace orvane::recorder
