/*
 * Keeps a growing run of bytes in a temporary file, with reads and writes at explicit offsets, so
 * the descriptor's own position plays no part. Append writes first and publishes the new size
 * afterwards with a release store, so a reader that takes its limit from Size() finds those bytes
 * already in the file.
 */
#include "capture/service/SpoolFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace orvane {

std::unique_ptr<SpoolFile> SpoolFile::Create() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return nullptr;
  std::string pattern = (folder / "orvane-recording-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<SpoolFile>(new SpoolFile(fd, std::string(name.data())));
}

SpoolFile::~SpoolFile() {
  close(fd_);
  unlink(path_.c_str());
}

bool SpoolFile::Append(const void* data, std::size_t bytes) {
  const auto* cursor = static_cast<const char*>(data);
  std::uint64_t offset = size_.load(std::memory_order_relaxed);
  while (bytes > 0) {
    const ssize_t written = pwrite(fd_, cursor, bytes, static_cast<off_t>(offset));
    // An interrupted write is simply repeated. A short write goes on from the new offset, and
    // size_ counts the bytes that arrived before a later failure.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    cursor += written;
    bytes -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
    size_.store(offset, std::memory_order_release);
  }
  return true;
}

std::size_t SpoolFile::ReadAt(std::uint64_t offset, void* data, std::size_t bytes) const {
  auto* cursor = static_cast<char*>(data);
  std::size_t total = 0;
  while (total < bytes) {
    const ssize_t got = pread(fd_, cursor + total, bytes - total, static_cast<off_t>(offset + total));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

bool SpoolFile::Truncate(std::uint64_t bytes) {
  // Only shortens: a length at or past the end succeeds with nothing done.
  if (bytes >= Size()) return true;
  if (ftruncate(fd_, static_cast<off_t>(bytes)) != 0) return false;
  size_.store(bytes, std::memory_order_release);
  return true;
}

}  // namespace orvane
