/*
 * Formats the date and title texts for a file's tags.
 */
#include "service/EncodingChoice.h"

#include <ctime>
#include <filesystem>

namespace orvane::recorder {

std::string TagDate(std::chrono::system_clock::time_point start) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(start);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, length);
}

std::string TagTitle(const std::string& path) {
  // Only the last extension is dropped: "/a/take.1.flac" gives "take.1".
  return std::filesystem::path(path).stem().string();
}

}  // namespace orvane::recorder
