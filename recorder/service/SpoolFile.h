#pragma once
// The samples of one recording, kept in a file so that hours of sound cost no memory. One thread
// appends while others may read what is already written; the file is removed when the object
// goes.
//
// The file opens with a header of kHeaderBytes (see SpoolHeader) naming the samples' format and
// the process that records, so that a recording left behind by a crash can be recognised and
// saved later (SpoolRecovery). While the object lives it holds an exclusive lock on the file:
// a spool whose lock can be taken has lost its owner. Offsets and sizes below count samples
// only, after the header.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "service/PcmFormat.h"
#include "service/PeakSummary.h"

namespace orvane::recorder {

// What the header of a spool file says.
struct SpoolHeader {
  PcmFormat format;
  std::int64_t ownerProcess = 0;  // the process id of the recorder that wrote the spool
  bool saved = false;             // what it holds has been saved to a file since it was recorded
};

class SpoolFile {
 public:
  static constexpr std::size_t kHeaderBytes = 32;
  // Spool files are named this, followed by six random characters, in their folder.
  static constexpr const char* kNamePrefix = "orvane-recording-";

  // Creates an empty spool for samples of `format` in `folder` (made when missing; empty: the
  // system's temporary folder); null when that is impossible.
  static std::unique_ptr<SpoolFile> Create(const std::string& folder, const PcmFormat& format);
  // Opens a spool another process left behind, for reading; it stays on disk when the object
  // goes. Null when the file is not a spool, cannot be read, or its owner still holds it.
  static std::unique_ptr<SpoolFile> OpenLeftOver(const std::string& path, SpoolHeader* header);
  ~SpoolFile();

  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Rewrites the header for samples of another format; only while the spool holds none.
  bool SetFormat(const PcmFormat& format);
  // Appends `bytes` bytes at the end; false on a write error (disk full, ...). Size() counts
  // only bytes that the file has taken.
  bool Append(const void* data, std::size_t bytes);
  // Reads up to `bytes` bytes from `offset`; returns how many were read (0 at the end or on
  // error).
  std::size_t ReadAt(std::uint64_t offset, void* data, std::size_t bytes) const;
  // The first byte at or after `offset` that may hold other than zeros: bytes before it lie in a
  // hole of the file and read as zeros. `offset` itself where the file system cannot tell.
  std::uint64_t NextData(std::uint64_t offset) const;
  // Drops everything from byte `bytes` on. Only while nobody appends.
  bool Truncate(std::uint64_t bytes);
  // Notes in the header whether what the spool holds has been saved since it was recorded. The
  // mark lives in the file only, so a save that shares the spool read-only may set it.
  bool MarkSaved(bool saved) const;
  // Leaves the file on disk when the object goes (its lock goes with it), a left-over spool.
  void Keep() { owned_ = false; }

  std::uint64_t Size() const { return size_.load(std::memory_order_acquire); }
  // The peaks of what the spool holds, kept as it is written (none for a left-over spool).
  const PeakSummary& Peaks() const { return peaks_; }
  const std::string& Path() const { return path_; }

 private:
  SpoolFile(int fd, std::string path, bool owned)
      : fd_(fd), path_(std::move(path)), owned_(owned) {}

  int fd_;
  std::string path_;
  bool owned_;  // removed with the object
  std::atomic<std::uint64_t> size_{0};
  PeakSummary peaks_;
};

}  // namespace orvane::recorder
