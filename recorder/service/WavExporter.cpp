#include "service/WavExporter.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "service/LibraryMessages.h"
#include "service/ReplacementFile.h"

namespace orvane::recorder {

namespace {

constexpr std::size_t kChunkBytes = 1 << 20;
// A WAV file's sizes are 32-bit; past this many bytes of samples (which leaves room for any
// header libsndfile writes) the file is written as RF64, whose sizes are 64-bit. Below it the
// file stays plain WAV, byte for byte what every reader knows.
constexpr std::uint64_t kWavDataLimit = 0xFFFFFFFFull - 4096;

// What libsndfile says about a failed save, for a developer (ORVANE_DEBUG); the command's own
// result tells the caller.
void NoteSndfileMessage(SNDFILE* file) {
  NoteLibraryMessage(std::string("libsndfile: ") + sf_strerror(file), false);
}

bool Stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// The spool holds the samples as the file does (8-bit unsigned or 16-bit little-endian signed),
// so they are copied as they are.
bool WriteFrames(SNDFILE* file, const SpoolFile& spool, std::uint64_t frames,
                 const PcmFormat& format, const std::atomic<bool>* stop) {
  const auto align = static_cast<std::uint64_t>(format.BlockAlign());
  std::vector<std::uint8_t> bytes(kChunkBytes - kChunkBytes % align);
  const std::vector<std::uint8_t> zeros(bytes.size(), 0);
  const std::uint64_t total = frames * align;
  std::uint64_t done = 0;
  while (done < total) {
    if (Stopped(stop)) return false;
    auto count = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), total - done));
    // The spool's holes (a long silence) need not be read.
    const std::uint64_t data = spool.NextData(done);
    const std::uint8_t* from = bytes.data();
    if (data > done) {
      count = static_cast<std::size_t>(std::min<std::uint64_t>(count, data - done));
      from = zeros.data();
    } else if (spool.ReadAt(done, bytes.data(), count) != count) {
      return false;
    }
    if (sf_write_raw(file, from, static_cast<sf_count_t>(count)) !=
        static_cast<sf_count_t>(count)) {
      return false;
    }
    done += count;
  }
  return true;
}

// libsndfile's file access, on a descriptor, leaving holes where whole blocks of zeros are
// appended: the silence of a long recording then costs the saved file no disk, and a night of
// silence saves in seconds. The holes read back as the zeros they stand for.
class SparseOutput {
 public:
  explicit SparseOutput(int fd) : fd_(fd) {}

  static SF_VIRTUAL_IO Functions() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* self) { return static_cast<SparseOutput*>(self)->length_; };
    io.seek = [](sf_count_t offset, int whence, void* self) {
      return static_cast<SparseOutput*>(self)->Seek(offset, whence);
    };
    io.read = [](void* data, sf_count_t count, void* self) {
      return static_cast<SparseOutput*>(self)->Read(data, count);
    };
    io.write = [](const void* data, sf_count_t count, void* self) {
      return static_cast<SparseOutput*>(self)->Write(data, count);
    };
    io.tell = [](void* self) { return static_cast<SparseOutput*>(self)->position_; };
    return io;
  }

  // Gives the file its full length, holes at the end included.
  bool Finish() { return ftruncate(fd_, static_cast<off_t>(length_)) == 0; }

 private:
  static constexpr std::size_t kBlock = 4096;

  sf_count_t Seek(sf_count_t offset, int whence) {
    const sf_count_t base = whence == SEEK_CUR ? position_ : whence == SEEK_END ? length_ : 0;
    if (base + offset < 0) return -1;
    position_ = base + offset;
    return position_;
  }

  sf_count_t Read(void* data, sf_count_t count) {
    const ssize_t got =
        pread(fd_, data, static_cast<std::size_t>(count), static_cast<off_t>(position_));
    if (got <= 0) return 0;
    position_ += got;
    return got;
  }

  sf_count_t Write(const void* data, sf_count_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    sf_count_t done = 0;
    while (done < count) {
      const auto part = static_cast<std::size_t>(std::min<sf_count_t>(count - done, kBlock));
      // Only past the end: a block written earlier must be overwritten, zeros or not.
      const bool hole = position_ >= length_ && part == kBlock && IsZero(bytes + done, part);
      if (!hole && !WriteAll(bytes + done, part)) return done;
      position_ += static_cast<sf_count_t>(part);
      length_ = std::max(length_, position_);
      done += static_cast<sf_count_t>(part);
    }
    return done;
  }

  static bool IsZero(const std::uint8_t* bytes, std::size_t count) {
    return bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0;
  }

  bool WriteAll(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t at = static_cast<std::uint64_t>(position_);
    while (count > 0) {
      const ssize_t written = pwrite(fd_, bytes, count, static_cast<off_t>(at));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes += written;
      count -= static_cast<std::size_t>(written);
      at += static_cast<std::uint64_t>(written);
    }
    return true;
  }

  int fd_;
  sf_count_t position_ = 0;
  sf_count_t length_ = 0;
};

bool WriteWav(int fd, const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format,
              const std::atomic<bool>* stop) {
  const std::uint64_t dataBytes =
      spool == nullptr ? 0 : frames * static_cast<std::uint64_t>(format.BlockAlign());
  SF_INFO info{};
  info.samplerate = format.samplesPerSecond;
  info.channels = format.channels;
  info.format = (dataBytes > kWavDataLimit ? SF_FORMAT_RF64 : SF_FORMAT_WAV) |
                (format.bitsPerSample == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
  SparseOutput output(fd);
  SF_VIRTUAL_IO io = SparseOutput::Functions();
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &output);
  if (file == nullptr) {
    NoteSndfileMessage(nullptr);
    return false;
  }
  bool ok = spool == nullptr || frames == 0 || WriteFrames(file, *spool, frames, format, stop);
  if (sf_error(file) != SF_ERR_NO_ERROR) NoteSndfileMessage(file);
  ok = sf_close(file) == 0 && ok;
  return output.Finish() && ok;
}

}  // namespace

MediaResult SaveWav(const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format,
                    const std::string& path, const std::atomic<bool>* stop) {
  std::unique_ptr<ReplacementFile> file;
  if (const MediaResult r = ReplacementFile::Begin(path, &file); r != MediaResult::kOk) return r;
  const bool written = WriteWav(file->Descriptor(), spool, frames, format, stop);
  // Asked once more just before the file goes in place: a stop that came during the last
  // chunk still leaves nothing.
  if (Stopped(stop)) return MediaResult::kSaveStopped;
  if (!written) return MediaResult::kSaveFailed;
  return file->Commit();
}

}  // namespace orvane::recorder
