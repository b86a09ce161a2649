#include "files/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace orvane {

namespace fs = std::filesystem;

namespace {

std::string RandomSuffix() {
  static std::mt19937 generator{std::random_device{}()};
  static const char kDigits[] = "0123456789abcdef";
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kDigits[generator() % 16];
  return suffix;
}

// Opens a file that did not exist before next to the target; "x" refuses an existing name, so
// two writers never share a temporary file.
std::FILE* CreateTemporary(const fs::path& target, fs::path& temporary, int& errorNumber) {
  const fs::path folder = target.parent_path();
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on the chained operator+ form.
  std::string base = ".";
  base += target.filename().string();
  base += ".tmp-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / (base + RandomSuffix());
    errno = 0;
    if (std::FILE* file = std::fopen(temporary.string().c_str(), "wbx")) return file;
    errorNumber = errno != 0 ? errno : EIO;
    if (errorNumber != EEXIST) return nullptr;
  }
  return nullptr;
}

// Writes, flushes to the disk and closes; returns 0 or the errno of the first failure. The
// file is closed in every case.
int WriteAndClose(std::FILE* file, std::string_view bytes) {
  int errorNumber = 0;
  errno = 0;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    errorNumber = errno != 0 ? errno : EIO;
  if (errorNumber == 0 && std::fflush(file) != 0) errorNumber = errno != 0 ? errno : EIO;
#if defined(__unix__) || defined(__APPLE__)
  // Without this a crash soon after the rename could leave an empty file in place of the old one.
  if (errorNumber == 0 && fsync(fileno(file)) != 0) errorNumber = errno != 0 ? errno : EIO;
#endif
  errno = 0;
  if (std::fclose(file) != 0 && errorNumber == 0) errorNumber = errno != 0 ? errno : EIO;
  return errorNumber;
}

}  // namespace

FileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const std::string& what) {
  const fs::path target(path);
  if (path.empty() || !target.has_filename()) return FileFailure("write", what, path, EISDIR);
  // Only a plain file is replaced: the rename would put the song in place of a named pipe or a
  // device, and a folder would refuse it only after the whole file was written.
  std::error_code statusError;
  const fs::file_status existing = fs::status(target, statusError);
  if (!statusError && fs::is_directory(existing)) return FileFailure("write", what, path, EISDIR);
  if (!statusError && fs::exists(existing) && !fs::is_regular_file(existing))
    return FileFailure("write", what, path, "not a regular file");

  fs::path temporary;
  int errorNumber = 0;
  std::FILE* file = CreateTemporary(target, temporary, errorNumber);
  if (!file) return FileFailure("write", what, path, errorNumber);

  std::error_code failure;
  if (const int written = WriteAndClose(file, bytes); written != 0)
    failure = std::error_code(written, std::generic_category());
  else
    fs::rename(temporary, target, failure);
  if (!failure) return FileResult::Success();

  std::error_code ignored;
  fs::remove(temporary, ignored);
  return FileFailure("write", what, path, failure);
}

}  // namespace orvane
