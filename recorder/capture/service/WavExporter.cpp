#include "capture/service/WavExporter.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

namespace orvane {

namespace {

constexpr std::size_t kChunkFrames = 16384;

// Creates a new file beside `target` with a name nobody else uses; -1 on failure.
int CreateTemporaryBeside(const std::filesystem::path& target, std::string* tempPath) {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = ".";
    name += target.filename().string();
    name += ".part-";
    name += std::to_string(getpid());
    name += '-';
    name += std::to_string(++counter);
    name += '-';
    name += std::to_string(random());
    *tempPath = (folder / name).string();
    // 0666 lets the user's umask decide, as for any file the user creates.
    const int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// libsndfile converts the 16-bit values to the file's sample width itself, 8-bit unsigned
// included, so both widths go through the same path.
bool WriteFrames(SNDFILE* file, const SpoolFile& spool, std::uint64_t frames,
                 const PcmFormat& format) {
  const auto align = static_cast<std::size_t>(format.BlockAlign());
  std::vector<std::uint8_t> bytes(kChunkFrames * align);
  std::vector<short> samples(kChunkFrames * static_cast<std::size_t>(format.channels));
  std::uint64_t done = 0;
  while (done < frames) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkFrames, frames - done));
    if (spool.ReadAt(done * align, bytes.data(), count * align) != count * align) return false;
    const std::size_t values = count * static_cast<std::size_t>(format.channels);
    for (std::size_t i = 0; i < values; ++i) {
      if (format.bitsPerSample == 8) {
        samples[i] = static_cast<short>((bytes[i] - 128) * 256);
      } else {
        samples[i] = static_cast<short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
      }
    }
    if (sf_writef_short(file, samples.data(), static_cast<sf_count_t>(count)) !=
        static_cast<sf_count_t>(count)) {
      return false;
    }
    done += count;
  }
  return true;
}

bool WriteWav(int fd, const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format) {
  SF_INFO info{};
  info.samplerate = format.samplesPerSecond;
  info.channels = format.channels;
  info.format = SF_FORMAT_WAV | (format.bitsPerSample == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (file == nullptr) return false;
  bool ok = spool == nullptr || frames == 0 || WriteFrames(file, *spool, frames, format);
  ok = sf_close(file) == 0 && ok;
  return ok && fsync(fd) == 0;
}

}  // namespace

MediaResult SaveWav(const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format,
                    const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return MediaResult::kBadFileName;
  const std::filesystem::path target(path);
  if (!target.has_filename()) return MediaResult::kBadFileName;
  std::error_code error;
  // A folder at the path would only refuse the rename; saying so now spares writing the file.
  // A named pipe, a device or a socket is no recording to replace.
  const std::filesystem::file_status existing = std::filesystem::status(target, error);
  if (!error && std::filesystem::exists(existing) &&
      !std::filesystem::is_regular_file(existing)) {
    return MediaResult::kSaveFailed;
  }
  std::string tempPath;
  const int fd = CreateTemporaryBeside(target, &tempPath);
  if (fd < 0) return MediaResult::kSaveFailed;
  const bool written = WriteWav(fd, spool, frames, format);
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(tempPath.c_str(), path.c_str()) != 0) {
    unlink(tempPath.c_str());
    return MediaResult::kSaveFailed;
  }
  return MediaResult::kOk;
}

}  // namespace orvane
