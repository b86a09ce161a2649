/*
 * Builds the texts shown after a take is ready, saved or not saved, by plain concatenation with
 * \r\n between lines; none ends in a line break, so callers put their own separator before
 * anything they append.
 */
#include "app/ProgrammedNotices.h"

namespace orvane::recorder {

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

}  // namespace orvane::recorder
