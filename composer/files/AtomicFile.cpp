#include "files/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define ORVANE_POSIX_FILES 1
#endif

namespace orvane::composer {

namespace fs = std::filesystem;

namespace {

// As the kernel allows before it reports a loop.
constexpr int kMaxLinks = 40;
constexpr std::size_t kFallbackNameMax = 255;
constexpr const char* kNotRegular = "it is not a regular file";
constexpr const char* kReadOnly = "the file is read-only";

std::string RandomSuffix() {
  // One generator a thread: the recovery writer and the GUI thread save at the same time.
  thread_local std::mt19937 generator{std::random_device{}()};
  static const char kDigits[] = "0123456789abcdef";
  std::string suffix = ".tmp-";
  for (int i = 0; i < 8; ++i) suffix += kDigits[generator() % 16];
  return suffix;
}

// Follows symbolic links at the last part of the path until something else, or nothing, is
// there; false for links in a loop or that cannot be read.
bool ResolveLinks(fs::path& target) {
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error)) || error) return true;
    fs::path next = fs::read_symlink(target, error);
    if (error || next.empty()) return false;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return false;
}

std::size_t LongestName(const fs::path& folder) {
#ifdef ORVANE_POSIX_FILES
  const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (limit > 0) return static_cast<std::size_t>(limit);
#endif
  return kFallbackNameMax;
}

// "." + as much of the target's name as fits + a random suffix.
fs::path TemporaryPath(const fs::path& target) {
  const std::string name = target.filename().string();
  const std::string suffix = RandomSuffix();
  const std::size_t longest = LongestName(target.parent_path());
  const std::size_t room = longest > suffix.size() + 1 ? longest - suffix.size() - 1 : 0;
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on the chained operator+ form.
  std::string temporary = ".";
  temporary += name.substr(0, std::min(room, name.size()));
  temporary += suffix;
  return target.parent_path() / temporary;
}

// Opens a file that did not exist before next to the target; "x" refuses an existing name, so
// two writers never share a temporary file.
std::FILE* CreateTemporary(const fs::path& target, fs::path& temporary, int& errorNumber) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryPath(target);
    errno = 0;
    if (std::FILE* file = std::fopen(temporary.string().c_str(), "wbx")) return file;
    errorNumber = errno != 0 ? errno : EIO;
    if (errorNumber != EEXIST) return nullptr;
  }
  return nullptr;
}

// Whether what is at the target may be replaced; *reason says why not. *mode gets its
// permission bits (0 when nothing is there).
bool MayReplace(const fs::path& target, std::string& reason, unsigned& mode) {
  mode = 0;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(target, error);
  if (status.type() == fs::file_type::not_found) return true;
  if (error) {
    reason = error.message();
    return false;
  }
  if (status.type() != fs::file_type::regular) {
    reason = kNotRegular;
    return false;
  }
  mode = static_cast<unsigned>(status.permissions() & fs::perms::all);
#ifdef ORVANE_POSIX_FILES
  if (access(target.c_str(), W_OK) != 0) {
    reason = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  // Root passes every access test; a file nobody may write is still meant to stay.
  if (geteuid() == 0 && (mode & 0222) == 0) {
    reason = kReadOnly;
    return false;
  }
#else
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    reason = kReadOnly;
    return false;
  }
#endif
  return true;
}

// Writes, flushes to the disk and closes; returns 0 or the errno of the first failure. The
// file is closed in every case. `mode` (when not 0) becomes the file's permission bits.
int WriteAndClose(std::FILE* file, std::string_view bytes, unsigned mode) {
  int errorNumber = 0;
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    errorNumber = errno != 0 ? errno : EIO;
  if (errorNumber == 0 && std::fflush(file) != 0) errorNumber = errno != 0 ? errno : EIO;
#ifdef ORVANE_POSIX_FILES
  // Failing this leaves the user's defaults, which is no reason to lose the save.
  if (errorNumber == 0 && mode != 0) (void)fchmod(fileno(file), static_cast<mode_t>(mode));
  // Without this a crash soon after the rename could leave an empty file in place of the old one.
  if (errorNumber == 0 && fsync(fileno(file)) != 0) errorNumber = errno != 0 ? errno : EIO;
#else
  (void)mode;
#endif
  errno = 0;
  if (std::fclose(file) != 0 && errorNumber == 0) errorNumber = errno != 0 ? errno : EIO;
  return errorNumber;
}

}  // namespace

FileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const std::string& what) {
  fs::path target(path);
  if (path.empty() || !target.has_filename()) return FileFailure("write", what, path, EISDIR);
  if (!ResolveLinks(target)) return FileFailure("write", what, path, ELOOP);
  std::string reason;
  unsigned mode = 0;
  if (!MayReplace(target, reason, mode)) return FileFailure("write", what, path, reason);

  fs::path temporary;
  int errorNumber = 0;
  std::FILE* file = CreateTemporary(target, temporary, errorNumber);
  if (!file) return FileFailure("write", what, path, errorNumber);

  std::error_code failure;
  if (const int written = WriteAndClose(file, bytes, mode); written != 0)
    failure = std::error_code(written, std::generic_category());
  else
    fs::rename(temporary, target, failure);
  if (!failure) return FileResult::Success();

  std::error_code ignored;
  fs::remove(temporary, ignored);
  return FileFailure("write", what, path, failure);
}

}  // namespace orvane::composer
