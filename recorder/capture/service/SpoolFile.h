#pragma once
// The samples of one recording, kept in a temporary file so that hours of sound cost no memory.
// One thread appends while others may read what is already written; the file is removed when
// the object goes.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace orvane {

class SpoolFile {
 public:
  // Creates an empty file in the system's temporary folder; null when that is impossible.
  static std::unique_ptr<SpoolFile> Create();
  ~SpoolFile();

  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Appends `bytes` bytes at the end; false on a write error (disk full, ...).
  bool Append(const void* data, std::size_t bytes);
  // Reads up to `bytes` bytes from `offset`; returns how many were read (0 at the end or on
  // error).
  std::size_t ReadAt(std::uint64_t offset, void* data, std::size_t bytes) const;
  // Drops everything from byte `bytes` on. Only while nobody appends.
  bool Truncate(std::uint64_t bytes);

  std::uint64_t Size() const { return size_.load(std::memory_order_acquire); }
  const std::string& Path() const { return path_; }

 private:
  SpoolFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

  int fd_;
  std::string path_;
  std::atomic<std::uint64_t> size_{0};
};

}  // namespace orvane
