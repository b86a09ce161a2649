#pragma once
// What the end of a programmed recording tells whoever comes by. Nobody may be at the window,
// so these stand as notices; each says only what happened. How long the take was beside the
// programmed interval is LengthNote's (ProgrammedTimes).
#include <string>

namespace orvane::recorder {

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

}  // namespace orvane::recorder
