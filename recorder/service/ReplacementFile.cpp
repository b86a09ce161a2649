#include "service/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <vector>

namespace orvane::recorder {

namespace {

// As the kernel allows before it reports a loop.
constexpr int kMaxLinks = 40;
constexpr std::size_t kFallbackNameMax = 255;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links at the last part of `path` (the folders are followed by the system)
// until something else, or nothing, is there. False for links in a loop or unreadable ones.
bool ResolveLinks(std::string* path) {
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat status {};
    if (lstat(path->c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    std::vector<char> target(static_cast<std::size_t>(PATH_MAX) + 1);
    const ssize_t length = readlink(path->c_str(), target.data(), target.size() - 1);
    if (length <= 0) return false;
    std::string next(target.data(), static_cast<std::size_t>(length));
    if (next.front() != '/') next = FolderOf(*path) + "/" + next;
    while (next.size() > 1 && next.back() == '/') next.pop_back();
    *path = std::move(next);
  }
  return false;
}

// A short random name that any folder takes: at most as long as the final name allows, and at
// most kFallbackNameMax bytes, keeping as much of the final name as fits for a reader of the
// folder.
std::string TemporaryName(int folderFd, const std::string& finalName) {
  static std::mt19937_64 generator{std::random_device{}()};
  static const char kDigits[] = "0123456789abcdef";
  std::string suffix = ".part-";
  for (int i = 0; i < 10; ++i) suffix += kDigits[generator() % 16];
  const long limit = fpathconf(folderFd, _PC_NAME_MAX);
  const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : kFallbackNameMax;
  const std::size_t room = nameMax > suffix.size() + 1 ? nameMax - suffix.size() - 1 : 0;
  return "." + finalName.substr(0, std::min(room, finalName.size())) + suffix;
}

bool MayReplace(const struct stat& status, int folderFd, const std::string& name) {
  if (faccessat(folderFd, name.c_str(), W_OK, AT_EACCESS) != 0) return false;
  // Root passes every access test; a file nobody may write is still meant to stay.
  return geteuid() != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

}  // namespace

MediaResult ReplacementFile::Begin(const std::string& path,
                                   std::unique_ptr<ReplacementFile>* file) {
  if (path.empty() || path.find('\0') != std::string::npos || path.back() == '/') {
    return MediaResult::kBadFileName;
  }
  std::string target = path;
  if (!ResolveLinks(&target)) return MediaResult::kSaveFailed;
  std::unique_ptr<ReplacementFile> created(new ReplacementFile());
  created->targetName_ = NameOf(target);
  if (created->targetName_.empty() || created->targetName_ == "." || created->targetName_ == "..") {
    return MediaResult::kNotReplaceable;
  }
  created->folderFd_ = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (created->folderFd_ < 0) return MediaResult::kSaveFailed;

  struct stat existing {};
  const bool exists = fstatat(created->folderFd_, created->targetName_.c_str(), &existing,
                              AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return MediaResult::kSaveFailed;
  if (exists && (!S_ISREG(existing.st_mode) ||
                 !MayReplace(existing, created->folderFd_, created->targetName_))) {
    return MediaResult::kNotReplaceable;
  }
  for (int attempt = 0; attempt < 16 && created->fd_ < 0; ++attempt) {
    created->tempName_ = TemporaryName(created->folderFd_, created->targetName_);
    // 0666 lets the user's umask decide, as for any file the user creates.
    created->fd_ = openat(created->folderFd_, created->tempName_.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (created->fd_ < 0 && errno != EEXIST) break;
  }
  if (created->fd_ < 0) {
    created->tempName_.clear();
    return MediaResult::kSaveFailed;
  }
  if (exists) {
    // Failing these leaves the file with the user's defaults, which is no reason to lose a save.
    if (geteuid() == 0) (void)fchown(created->fd_, existing.st_uid, existing.st_gid);
    (void)fchmod(created->fd_, existing.st_mode & 0777);
  }
  *file = std::move(created);
  return MediaResult::kOk;
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && !tempName_.empty()) unlinkat(folderFd_, tempName_.c_str(), 0);
  if (folderFd_ >= 0) close(folderFd_);
}

MediaResult ReplacementFile::Commit() {
  if (fd_ < 0 || committed_) return MediaResult::kSaveFailed;
  const bool synced = fsync(fd_) == 0;
  const bool closed = close(fd_) == 0;
  fd_ = -1;
  if (!synced || !closed ||
      renameat(folderFd_, tempName_.c_str(), folderFd_, targetName_.c_str()) != 0) {
    return MediaResult::kSaveFailed;
  }
  committed_ = true;
  // The rename is durable only once the folder is.
  fsync(folderFd_);
  return MediaResult::kOk;
}

}  // namespace orvane::recorder
