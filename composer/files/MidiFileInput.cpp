#include "files/MidiFileInput.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "files/MidiFileParser.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define ORVANE_POSIX_FILES 1
#endif

namespace orvane::composer {

namespace {

const std::string kWhat = "MIDI file";
constexpr const char* kNotRegular = "it is not a regular file";
constexpr const char* kTooLarge = "it is larger than 64 MB";
constexpr std::size_t kBlockBytes = 64 * 1024;

#ifdef ORVANE_POSIX_FILES

// An open file that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Reads at most limit bytes of path into bytes. Returns 0, an errno value, -1 for "not a regular
// file", or -2 when the file holds more than limit bytes and whole is set.
int ReadRegularFile(const std::string& path, std::size_t limit, bool whole,
                    std::vector<uint8_t>& bytes) {
  if (path.find('\0') != std::string::npos) return ENOENT;
  // O_NONBLOCK: opening a pipe without a writer must not wait for one.
  Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) return errno != 0 ? errno : EIO;
  struct stat status {};
  if (fstat(file.Get(), &status) != 0) return errno != 0 ? errno : EIO;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!S_ISREG(status.st_mode)) return -1;
  if (whole && status.st_size > 0 && static_cast<uint64_t>(status.st_size) > limit) return -2;
  bytes.clear();
  if (whole) bytes.reserve(static_cast<std::size_t>(status.st_size));
  uint8_t block[kBlockBytes];
  for (;;) {
    // One byte past the limit tells a file of exactly limit bytes from a longer one.
    const std::size_t want = std::min(sizeof block, limit + 1 - bytes.size());
    const ssize_t got = read(file.Get(), block, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno != 0 ? errno : EIO;
    if (got == 0) return 0;
    bytes.insert(bytes.end(), block, block + got);
    // The file may have grown since fstat.
    if (bytes.size() > limit) {
      bytes.resize(limit);
      return whole ? -2 : 0;
    }
  }
}

#else

int ReadRegularFile(const std::string& path, std::size_t limit, bool whole,
                    std::vector<uint8_t>& bytes) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) return error.value();
  if (std::filesystem::is_directory(status)) return EISDIR;
  if (!std::filesystem::is_regular_file(status)) return -1;
  std::ifstream in(path, std::ios::binary);
  if (!in) return EIO;
  bytes.clear();
  char block[kBlockBytes];
  while (in.read(block,
                 static_cast<std::streamsize>(std::min(sizeof block, limit + 1 - bytes.size()))) ||
         in.gcount() > 0) {
    bytes.insert(bytes.end(), block, block + in.gcount());
    if (bytes.size() > limit) {
      bytes.resize(limit);
      return whole ? -2 : 0;
    }
  }
  return in.bad() ? EIO : 0;
}

#endif

}  // namespace

FileResult ReadMidiFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  switch (const int error = ReadRegularFile(path, kMaxMidiFileBytes, true, bytes)) {
    case 0:
      return FileResult::Success();
    case -1:
      return FileFailure("import", kWhat, path, kNotRegular);
    case -2:
      return FileFailure("import", kWhat, path, kTooLarge);
    default:
      return FileFailure("import", kWhat, path, error);
  }
}

bool IsMidiFile(const std::string& path) {
  std::vector<uint8_t> head;
  const int error = ReadRegularFile(path, 4, false, head);
  return error == 0 && IsMidiBytes(head);
}

}  // namespace orvane::composer
