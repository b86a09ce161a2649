/*
 * Reads and writes a small text file holding one on/off option, trying two folders in a fixed
 * order: the program folder, then the user's. Loading finds the file, reads a bounded part of it
 * and takes its first number; toggling changes the state in memory, then writes it. The object
 * holds only the folder paths; the option itself lives in the caller's EditState.
 */
#include "files/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "files/AtomicFile.h"

namespace orvane::composer {

namespace fs = std::filesystem;

namespace {

constexpr char kWhat[] = "settings file";
constexpr std::size_t kReadLimit = 4096;  // the file is five bytes; nothing past this matters
constexpr long kSaturation = 1000000000L;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string PathIn(const std::string& folder) {
  return (fs::path(folder) / kSettingsFileName).string();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string SettingsFileText(bool useAlphaBlending) {
  return useAlphaBlending ? " 1 \r\n" : " 0 \r\n";
}

// Reading stops at the first character after the digits, so " 1 \r\n" gives 1 and "12x" gives 12.
// A digit must follow the sign directly: "- 1" gives nothing.
std::optional<long> SettingsNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(kSaturation, value * 10 + (text[i] - '0'));
  return negative ? -value : value;
}

SettingsFile::SettingsFile(std::string programFolder, std::string userFolder)
    : programFolder_(std::move(programFolder)), userFolder_(std::move(userFolder)) {}

std::string SettingsFile::ReadPath() const {
  for (const std::string* folder : {&programFolder_, &userFolder_}) {
    if (folder->empty()) continue;
    const std::string path = PathIn(*folder);
    std::error_code error;
    // With an error code passed, a path that cannot be looked up counts as not there, and the next
    // folder is tried.
    if (fs::exists(path, error)) return path;
  }
  return {};
}

FileResult SettingsFile::Load(EditState& state) const {
  // Set before anything can fail, so that the early returns below leave the option off.
  state.UseAlphaBlending = false;
  const std::string path = ReadPath();
  if (path.empty()) return FileResult::Success();

  // A pipe or a device could block the start-up for ever.
  std::error_code statusError;
  const fs::file_status status = fs::status(path, statusError);
  if (statusError) return FileFailure("read", kWhat, path, statusError);
  if (!fs::is_regular_file(status)) return FileFailure("read", kWhat, path, "not a regular file");

  // Cleared so that an older error does not get into the message; EIO stands in when the failing
  // call sets no errno.
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return FileFailure("read", kWhat, path, errno != 0 ? errno : EIO);
  std::string text(kReadLimit, '\0');
  errno = 0;
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  if (std::ferror(file.get())) return FileFailure("read", kWhat, path, errno != 0 ? errno : EIO);

  const std::optional<long> number = SettingsNumber(text);
  state.UseAlphaBlending = number.has_value() && *number != 0;
  return FileResult::Success();
}

FileResult SettingsFile::ToggleAlphaBlending(EditState& state) const {
  state.UseAlphaBlending = !state.UseAlphaBlending;
  return Write(state.UseAlphaBlending);
}

FileResult SettingsFile::Write(bool useAlphaBlending) const {
  const std::string text = SettingsFileText(useAlphaBlending);
  // Stands only when both folders are empty; otherwise a later result replaces it.
  FileResult result = FileFailure("write", kWhat, kSettingsFileName, "no folder to write it to");
  if (!programFolder_.empty()) {
    result = WriteFileAtomically(PathIn(programFolder_), text, kWhat);
    if (result.Ok) return result;
  }
  if (!userFolder_.empty()) {
    std::error_code error;
    // A folder that already exists is no error, so this needs no check beforehand.
    fs::create_directories(userFolder_, error);
    if (error) return FileFailure("write", kWhat, PathIn(userFolder_), error);
    result = WriteFileAtomically(PathIn(userFolder_), text, kWhat);
  }
  return result;
}

}  // namespace orvane::composer
