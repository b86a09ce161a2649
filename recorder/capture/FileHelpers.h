#pragma once
// File helpers of the capture procedures and the settings window. None of them throws.
#include <string>
#include <string_view>

namespace orvane::recorder {

// True when something (a file or a folder) exists at path; false also when the path cannot
// be examined.
bool FileExists(const std::string& path);

// The short form of path, which is the form that holds no blanks on file systems with short
// names. This platform has none, so the path comes back unchanged and nothing is created.
std::string GetShortName(const std::string& path);

// True when text holds at least one blank (character 32).
bool HasSpace(std::string_view text);

}  // namespace orvane::recorder
