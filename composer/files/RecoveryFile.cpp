/*
 * Keeps a recovery copy as two files side by side: the song itself and a small text record of the
 * process and song file it belongs to. Writing and reading that record must agree on its line keys
 * and on the song line coming last. Where the record gives no process id, the one in the file name
 * stands in. A recorded size and time, compared with fresh ones, tell whether the song file has
 * changed.
 */
#include "files/RecoveryFile.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "files/AtomicFile.h"
#include "files/SongFile.h"

namespace orvane::composer {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kSongExtension = ".mia";
constexpr std::string_view kOwnerExtension = ".owner";
constexpr std::string_view kHeader = "Orvane Tarnello recovery";
constexpr std::string_view kPidKey = "pid ";
constexpr std::string_view kSongKey = "song ";
constexpr std::string_view kBaseKey = "base ";
constexpr int64_t kMaxProcessId = int64_t{1} << 62;

// A run of decimal digits that is all of text, as a number 0..kMaxProcessId; -1 otherwise.
int64_t DigitsValue(std::string_view text) {
  if (text.empty() || text.size() > 19) return -1;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit: "12x" gives 12 with end at the x,
  // and only the check of end refuses it.
  if (error != std::errc() || end != text.data() + text.size()) return -1;
  return value <= kMaxProcessId ? value : -1;
}

std::string_view WithoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// "<size> <nanoseconds>", both numbers; unknown otherwise.
SongFileStamp ParseStamp(std::string_view text) {
  const auto space = text.find(' ');
  if (space == std::string_view::npos) return {};
  const int64_t size = DigitsValue(text.substr(0, space));
  std::string_view time = text.substr(space + 1);
  // The file clock's epoch may lie after the file's time, so a negative count is valid: "1200 -5"
  // gives size 1200 and time -5.
  const bool negative = time.starts_with('-');
  if (negative) time.remove_prefix(1);
  int64_t modified = 0;
  const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), modified);
  if (size < 0 || time.empty() || error != std::errc() || end != time.data() + time.size())
    return {};
  return {size, negative ? -modified : modified};
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string RecoveryFileName(int64_t processId, int64_t stamp) {
  std::string name(kPrefix);
  // A minus sign would add a dash and upset the split in ProcessIdOfRecoveryName, so negative
  // numbers become 0. A name with process id 0 is not recognised there.
  name += std::to_string(processId < 0 ? 0 : processId);
  name += '-';
  name += std::to_string(stamp < 0 ? 0 : stamp);
  name += kSongExtension;
  return name;
}

int64_t ProcessIdOfRecoveryName(std::string_view fileName) {
  if (!fileName.starts_with(kPrefix) || !fileName.ends_with(kSongExtension)) return 0;
  fileName.remove_prefix(kPrefix.size());
  // The prefix ends in a dash and the extension starts with a dot, so they cannot overlap.
  // "recovery-42-1000.mia" leaves "42-1000", which gives 42.
  fileName.remove_suffix(kSongExtension.size());
  const auto dash = fileName.find('-');
  if (dash == std::string_view::npos) return 0;
  const int64_t pid = DigitsValue(fileName.substr(0, dash));
  if (pid <= 0 || DigitsValue(fileName.substr(dash + 1)) < 0) return 0;
  return pid;
}

std::string OwnerFilePath(const std::string& recoveryPath) {
  std::string path = recoveryPath;
  if (std::string_view(path).ends_with(kSongExtension))
    path.resize(path.size() - kSongExtension.size());
  path += kOwnerExtension;
  return path;
}

std::string OwnerFileText(const RecoveryOwner& owner) {
  std::string text(kHeader);
  text += '\n';
  text += kPidKey;
  text += std::to_string(owner.ProcessId);
  text += '\n';
  if (owner.Base.Known()) {
    text += kBaseKey;
    text += std::to_string(owner.Base.Size);
    text += ' ';
    text += std::to_string(owner.Base.ModifiedNs);
    text += '\n';
  }
  // This line has to stay last: ParseOwnerFile takes everything after its key as the path, so a
  // line added below would become part of it.
  if (!owner.SongFileName.empty()) {
    text += kSongKey;
    text += owner.SongFileName;
    text += '\n';
  }
  return text;
}

RecoveryOwner ParseOwnerFile(std::string_view text) {
  RecoveryOwner owner;
  while (!text.empty()) {
    // Tested before the text is cut at a line end; a path such as "a\nb" would otherwise lose its
    // "b".
    if (text.starts_with(kSongKey)) {
      // The path may hold line ends of its own: it runs to the end of the file.
      text.remove_prefix(kSongKey.size());
      if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
      if (text.find('\0') == std::string_view::npos) owner.SongFileName = std::string(text);
      break;
    }
    const auto end = text.find('\n');
    const std::string_view line =
        WithoutLineEnd(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.starts_with(kPidKey)) {
      const int64_t pid = DigitsValue(line.substr(kPidKey.size()));
      // A bad number leaves ProcessId as it was, 0 by default, and ReadRecoveryOwner then turns to
      // the file name.
      if (pid > 0) owner.ProcessId = pid;
    } else if (line.starts_with(kBaseKey)) {
      owner.Base = ParseStamp(line.substr(kBaseKey.size()));
    }
  }
  return owner;
}

FileResult WriteRecoveryFile(const std::string& path, const Song& song,
                             const RecoveryOwner& owner) {
  // The song goes first, so a failure here leaves the owner file untouched. If only the owner file
  // fails, the new copy is already in place.
  if (FileResult written = WriteSongFile(song, path); !written.Ok) return written;
  return WriteFileAtomically(OwnerFilePath(path), OwnerFileText(owner), "recovery owner file");
}

RecoveryOwner ReadRecoveryOwner(const std::string& path) {
  RecoveryOwner owner;
  const std::string ownerPath = OwnerFilePath(path);
  std::error_code error;
  // Only a plain file: a pipe or a device in its place must not block or feed the reader.
  if (fs::is_regular_file(fs::symlink_status(ownerPath, error))) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(ownerPath.c_str(), "rb"));
    if (file) {
      // One byte over the limit is asked for, so that a file too large shows itself: 65536 bytes
      // are parsed, 65537 are not.
      std::string text(kMaxOwnerFileBytes + 1, '\0');
      text.resize(std::fread(text.data(), 1, text.size(), file.get()));
      if (text.size() <= kMaxOwnerFileBytes && !std::ferror(file.get()))
        owner = ParseOwnerFile(text);
    }
  }
  if (owner.ProcessId == 0)
    owner.ProcessId = ProcessIdOfRecoveryName(fs::path(path).filename().string());
  return owner;
}

SongFileStamp StampOfSongFile(const std::string& path) {
  if (path.empty()) return {};
  std::error_code error;
  const auto status = fs::status(path, error);
  if (error || !fs::exists(status)) return {};
  // file_size reports an error for a folder, so anything but a plain file gets size 0 and is told
  // apart by its time alone.
  const auto size = fs::is_regular_file(status) ? fs::file_size(path, error) : 0;
  if (error) return {};
  const auto modified = fs::last_write_time(path, error);
  if (error) return {};
  const auto since =
      std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch());
  return {static_cast<int64_t>(size), static_cast<int64_t>(since.count())};
}

bool SongFileChangedSince(const std::string& recoveryPath, const RecoveryOwner& owner) {
  const SongFileStamp now = StampOfSongFile(owner.SongFileName);
  if (!now.Known()) return false;
  // Any difference counts, not just a later time: a file replaced by an older one has changed too.
  if (owner.Base.Known()) return now != owner.Base;
  std::error_code error;
  const auto copyWritten = fs::last_write_time(recoveryPath, error);
  if (error) return true;  // nothing tells which is newer: the file is not risked
  // A failed last_write_time returns the smallest time, which is not newer; the test of error
  // after it turns that into true. The call must come first, as it sets error.
  return fs::last_write_time(owner.SongFileName, error) > copyWritten || error;
}

namespace {

// A file that is not there is removed. A folder of its path that is a file ("Not a directory")
// means the same: the data folder was never made, so no copy was ever written in it.
bool RemoveFailed(const std::string& path, std::error_code& error) {
  fs::remove(path, error);
  return error && error != std::errc::not_a_directory;
}

}  // namespace

FileResult RemoveRecoveryFile(const std::string& path) {
  std::error_code error;
  // The song copy goes first: if it cannot be removed, its owner file stays beside it and still
  // says whose it is.
  if (RemoveFailed(path, error)) return FileFailure("remove", "recovery file", path, error);
  const std::string ownerPath = OwnerFilePath(path);
  if (RemoveFailed(ownerPath, error)) {
    return FileFailure("remove", "recovery owner file", ownerPath, error);
  }
  return FileResult::Success();
}

}  // namespace orvane::composer
