/*
 * Keeps a take's raw samples in a file behind a fixed-size header that names the format, the
 * owning process and whether the take was saved. Create makes a spool, locks it and removes it
 * again on destruction, while OpenLeftOver reads one that another run left on the disk. Append
 * writes the sound, feeds the peak summary and only then publishes the new size. Offsets and sizes
 * in the public methods count sound bytes, with kHeaderBytes added at each file access.
 */
#include "service/SpoolFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace orvane::recorder {

namespace {

constexpr char kMagic[8] = {'O', 'R', 'V', 'S', 'P', 'O', 'O', 'L'};
// DecodeHeader refuses any other number, so a change to the header's layout needs a new one here.
constexpr std::uint32_t kVersion = 1;

// Little-endian, whatever the machine, so that a spool reads the same everywhere.
void PutLittle(std::uint8_t* at, std::uint64_t value, int bytes) {
  // Lowest byte first: 44100 is 0xAC44 and is stored in four bytes as 44 AC 00 00.
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetLittle(const std::uint8_t* at, int bytes) {
  std::uint64_t value = 0;
  // Widened before the shift, since a byte promoted to int could not be shifted by 32 or more.
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return value;
}

// Layout: magic (8), version (4), owner process (8), frames per second (4), channels (2),
// bits per sample (2), saved (1: 0 or 1), reserved zeros (3).
constexpr std::uint64_t kSavedOffset = 28;
// The array starts zeroed, which is what fills the reserved bytes.
std::array<std::uint8_t, SpoolFile::kHeaderBytes> EncodeHeader(const SpoolHeader& header) {
  std::array<std::uint8_t, SpoolFile::kHeaderBytes> bytes{};
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  PutLittle(&bytes[8], kVersion, 4);
  PutLittle(&bytes[12], static_cast<std::uint64_t>(header.ownerProcess), 8);
  PutLittle(&bytes[20], static_cast<std::uint64_t>(header.format.samplesPerSecond), 4);
  PutLittle(&bytes[24], static_cast<std::uint64_t>(header.format.channels), 2);
  PutLittle(&bytes[26], static_cast<std::uint64_t>(header.format.bitsPerSample), 2);
  bytes[kSavedOffset] = header.saved ? 1 : 0;
  return bytes;
}

bool DecodeHeader(const std::uint8_t* bytes, SpoolHeader* header) {
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || GetLittle(&bytes[8], 4) != kVersion) {
    return false;
  }
  header->ownerProcess = static_cast<std::int64_t>(GetLittle(&bytes[12], 8));
  header->format.samplesPerSecond = static_cast<int>(GetLittle(&bytes[20], 4));
  header->format.channels = static_cast<int>(GetLittle(&bytes[24], 2));
  header->format.bitsPerSample = static_cast<int>(GetLittle(&bytes[26], 2));
  header->saved = bytes[kSavedOffset] != 0;
  // The numbers come from the disk, so the format is checked before anyone computes with it. By
  // then *header has been overwritten, and a caller must not use it after false.
  return IsSupportedPcm(header->format);
}

// pwrite may take only part of the data, so the loop goes on from where it stopped. A return of
// zero counts as failure, or the loop could spin for ever.
bool WriteAll(int fd, const void* data, std::size_t bytes, std::uint64_t offset) {
  const auto* cursor = static_cast<const char*>(data);
  while (bytes > 0) {
    const ssize_t written = pwrite(fd, cursor, bytes, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    cursor += written;
    bytes -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
  }
  return true;
}

bool WriteHeader(int fd, const PcmFormat& format) {
  SpoolHeader header;
  header.format = format;
  header.ownerProcess = static_cast<std::int64_t>(getpid());
  const auto bytes = EncodeHeader(header);
  return WriteAll(fd, bytes.data(), bytes.size(), 0);
}

}  // namespace

std::unique_ptr<SpoolFile> SpoolFile::Create(const std::string& folder, const PcmFormat& format) {
  std::error_code error;
  std::filesystem::path where(folder);
  if (folder.empty()) {
    where = std::filesystem::temp_directory_path(error);
    if (error) return nullptr;
  } else {
    // The error is tested and not the return value, which is also false when the folder already
    // exists.
    std::filesystem::create_directories(where, error);
    if (error) return nullptr;
  }
  const std::string pattern = (where / (std::string(kNamePrefix) + "XXXXXX")).string();
  // mkostemp writes the chosen name over the six X's, so it needs a writable, terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return nullptr;
  // From here on the spool holds the descriptor and the file, so a failed header write below also
  // removes the file.
  std::unique_ptr<SpoolFile> spool(new SpoolFile(fd, std::string(name.data()), true));
  spool->peaks_.Reset(format);
  // The lock only tells other processes that the spool is ours; it cannot fail on a file just
  // made, and where the file system has no locks the spool still records.
  flock(fd, LOCK_EX | LOCK_NB);
  if (!WriteHeader(fd, format)) return nullptr;
  return spool;
}

std::unique_ptr<SpoolFile> SpoolFile::OpenLeftOver(const std::string& path, SpoolHeader* header) {
  // Not following a link and not blocking on a pipe: only a regular file can be a spool.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return nullptr;
  // Not owned: the destructor closes the descriptor but leaves the file where it is.
  std::unique_ptr<SpoolFile> spool(new SpoolFile(fd, path, false));
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::uint64_t>(status.st_size) < kHeaderBytes) {
    return nullptr;
  }
  // Fails at once while the creator holds its exclusive lock, so a spool still being recorded is
  // not taken for a left-over one. Several readers can share the lock.
  if (flock(fd, LOCK_SH | LOCK_NB) != 0) return nullptr;
  std::array<std::uint8_t, kHeaderBytes> bytes{};
  if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) ||
      !DecodeHeader(bytes.data(), header)) {
    return nullptr;
  }
  spool->size_.store(static_cast<std::uint64_t>(status.st_size) - kHeaderBytes);
  return spool;
}

SpoolFile::~SpoolFile() {
  // The name goes before the descriptor closes and drops the lock, so no other process finds the
  // file unlocked in between.
  if (owned_) unlink(path_.c_str());
  close(fd_);
}

// Only for an empty spool, as samples already written would be read in the wrong format. The
// summary is reset last, so it keeps the old format if the header cannot be written.
bool SpoolFile::SetFormat(const PcmFormat& format) {
  if (Size() != 0) return false;
  if (!WriteHeader(fd_, format)) return false;
  peaks_.Reset(format);
  return true;
}

bool SpoolFile::Append(const void* data, std::size_t bytes) {
  const auto* cursor = static_cast<const char*>(data);
  // Relaxed is enough as long as a single thread changes the size.
  std::uint64_t offset = size_.load(std::memory_order_relaxed);
  while (bytes > 0) {
    const ssize_t written = pwrite(fd_, cursor, bytes, static_cast<off_t>(kHeaderBytes + offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    peaks_.Add(cursor, static_cast<std::size_t>(written));
    cursor += written;
    bytes -= static_cast<std::size_t>(written);
    offset += static_cast<std::uint64_t>(written);
    // Stored after each partial write, so a failure keeps what reached the file: if 1000 of 4096
    // bytes fit before the disk is full, the size grows by 1000 and the result is false. The
    // release order lets a reader that acquires the size find those bytes in place.
    size_.store(offset, std::memory_order_release);
  }
  return true;
}

// Returns fewer bytes than asked at the end of the file or on an error, and does not tell the two
// apart: with 100 bytes left, a request for 4096 gives 100.
std::size_t SpoolFile::ReadAt(std::uint64_t offset, void* data, std::size_t bytes) const {
  auto* cursor = static_cast<char*>(data);
  std::size_t total = 0;
  while (total < bytes) {
    const ssize_t got = pread(fd_, cursor + total, bytes - total,
                              static_cast<off_t>(kHeaderBytes + offset + total));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

std::uint64_t SpoolFile::NextData(std::uint64_t offset) const {
  // This moves the descriptor's file position, which does not matter because reads and writes here
  // all name their own offset.
  const off_t at = lseek(fd_, static_cast<off_t>(kHeaderBytes + offset), SEEK_DATA);
  if (at >= 0) return static_cast<std::uint64_t>(at) - kHeaderBytes;
  // Nothing but a hole up to the end.
  if (errno == ENXIO) return std::max(offset, Size());
  // The file system cannot tell where holes are, so everything from offset on is taken as data.
  return offset;
}

bool SpoolFile::MarkSaved(bool saved) const {
  const std::uint8_t flag = saved ? 1 : 0;
  // Rewrites a single byte in place, leaving the rest of the header and the sound alone. It fails
  // on a spool from OpenLeftOver, whose descriptor is read-only.
  return WriteAll(fd_, &flag, 1, kSavedOffset);
}

bool SpoolFile::Truncate(std::uint64_t bytes) {
  if (bytes >= Size()) return true;
  // The file is cut first, so that a failure leaves the size and the summary as they were.
  if (ftruncate(fd_, static_cast<off_t>(kHeaderBytes + bytes)) != 0) return false;
  size_.store(bytes, std::memory_order_release);
  // The summary keeps whole blocks; the part of the last one that stays is read again.
  const std::uint64_t align = static_cast<std::uint64_t>(peaks_.Format().BlockAlign());
  const std::uint64_t frames = bytes / align;
  peaks_.Truncate(frames);
  // For 16-bit stereo a frame is 4 bytes, so cutting to 4000 bytes leaves 1000 frames. Should the
  // summary keep 768 of them, kept is 3072 and the last 928 bytes are read back and added again.
  const std::uint64_t kept = peaks_.Frames() * align;
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(frames * align - kept));
  if (!tail.empty() && ReadAt(kept, tail.data(), tail.size()) == tail.size()) {
    peaks_.Add(tail.data(), tail.size());
  }
  return true;
}

}  // namespace orvane::recorder
