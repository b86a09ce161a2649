#pragma once
// A file written under a temporary name and renamed over its target only once it is complete,
// so that a failed write leaves whatever was at the target untouched and no stray file behind.
//
// Only the user's own regular files are replaced: a symbolic link at the path is followed and
// its target is replaced (in the target's folder, so the link stays a link); a device, pipe,
// socket or folder at the path is refused, and so is a file the user may not write (also when
// running as root: a file without any write permission bit). The new file keeps the replaced
// file's read, write and execute permission bits (and, for root, its owner). The temporary name
// is made inside the target's folder and is never longer than the folder allows, so any name
// that can be saved directly can be saved this way.
#include <memory>
#include <string>

#include "service/MediaResult.h"

namespace orvane::recorder {

class ReplacementFile {
 public:
  // Prepares to replace `path`. kBadFileName for a path that names no file (empty, NUL inside,
  // ending in a slash); kNotReplaceable for a target that is not the user's writable regular
  // file; kSaveFailed when the temporary file cannot be made (missing folder, no permission,
  // links in a loop).
  static MediaResult Begin(const std::string& path, std::unique_ptr<ReplacementFile>* file);
  // Removes the temporary file unless Commit has put it in place.
  ~ReplacementFile();

  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // The temporary file, open for writing (and reading).
  int Descriptor() const { return fd_; }
  // Flushes the file to the disk and renames it over the target. kSaveFailed on any failure,
  // the target then untouched.
  MediaResult Commit();

 private:
  ReplacementFile() = default;

  int folderFd_ = -1;
  int fd_ = -1;
  std::string tempName_;    // in the folder
  std::string targetName_;  // in the folder
  bool committed_ = false;
};

}  // namespace orvane::recorder
