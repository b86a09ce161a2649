/*
 * Small path and text tests that keep no state.
 */
#include "capture/FileHelpers.h"

#include <filesystem>
#include <system_error>

namespace orvane::recorder {

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  // With an error_code the query reports failure without throwing; a link to a missing target
  // counts as absent.
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error) && !error;
}

std::string GetShortName(const std::string& path) { return path; }

bool HasSpace(std::string_view text) { return text.find(' ') != std::string_view::npos; }

}  // namespace orvane::recorder
