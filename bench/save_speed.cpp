// Save speed of a one-hour take at 44100 Hz, 16-bit stereo (635 MB of samples): the media
// service's save of a spool holding a tone, and of one holding silence (a sparse spool, as a
// silent night leaves none on disk either), beside sox copying the saved WAV file in the same
// run. Each is timed from its start to the file closed; the page cache is warm for all. The
// service's save waits until the file is on the disk (fsync), so sox is also shown with an fsync
// of its copy.
//
// Usage: bench_save_speed [folder]   (default: the system's temporary folder)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "service/SpoolFile.h"
#include "service/WavExporter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kFrames = 3600ull * 44100;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A spool of an hour of a 440 Hz tone.
std::unique_ptr<orvane::recorder::SpoolFile> ToneSpool(const fs::path& folder) {
  auto spool = orvane::recorder::SpoolFile::Create(folder.string(),
                                                   orvane::recorder::PcmFormat{2, 16, 44100});
  if (!spool) return nullptr;
  constexpr std::size_t kBlockFrames = 44100;
  std::vector<std::int16_t> block(kBlockFrames * 2);
  for (std::size_t i = 0; i < kBlockFrames; ++i) {
    block[2 * i] = block[2 * i + 1] = static_cast<std::int16_t>(
        12000 * std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) / 44100));
  }
  for (std::uint64_t frame = 0; frame < kFrames; frame += kBlockFrames) {
    if (!spool->Append(block.data(), block.size() * 2)) return nullptr;
  }
  return spool;
}

// A spool of an hour of silence that the file system holds as a hole, as a recorder that ended
// would leave it (a spool's samples start after its header).
std::unique_ptr<orvane::recorder::SpoolFile> SilentSpool(const fs::path& folder) {
  std::vector<char> header(orvane::recorder::SpoolFile::kHeaderBytes);
  {
    auto made = orvane::recorder::SpoolFile::Create(folder.string(),
                                                    orvane::recorder::PcmFormat{2, 16, 44100});
    if (!made) return nullptr;
    std::FILE* in = std::fopen(made->Path().c_str(), "rb");
    if (in == nullptr || std::fread(header.data(), 1, header.size(), in) != header.size())
      return nullptr;
    std::fclose(in);
  }
  const fs::path path = folder / "silence.spool";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return nullptr;
  const bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
  std::fclose(out);
  if (!written || truncate(path.c_str(), static_cast<off_t>(header.size() + kFrames * 4)) != 0) {
    return nullptr;
  }
  orvane::recorder::SpoolHeader read;
  return orvane::recorder::SpoolFile::OpenLeftOver(path.string(), &read);
}

double SaveSeconds(const orvane::recorder::SpoolFile* spool, std::uint64_t frames,
                   const fs::path& wav) {
  const auto start = Clock::now();
  if (orvane::recorder::SaveWav(spool, frames, orvane::recorder::PcmFormat{2, 16, 44100},
                                wav.string()) != orvane::recorder::MediaResult::kOk) {
    return -1;
  }
  return Seconds(Clock::now() - start);
}

double SoxSeconds(const fs::path& from, const fs::path& to) {
  const std::string in = from.string();
  const std::string out = to.string();
  const char* argv[] = {"sox", in.c_str(), out.c_str(), nullptr};
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, "sox", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    return -1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Seconds(Clock::now() - start);
}

// The time to put a written file on the disk, which the service's save waits for and sox does not.
double SyncSeconds(const fs::path& file) {
  const auto start = Clock::now();
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced ? Seconds(Clock::now() - start) : -1;
}

void Print(const char* what, double seconds, double bytes) {
  std::printf("  %-44s %7.2f s  %8.0f MB/s\n", what, seconds,
              seconds > 0 ? bytes / seconds / 1e6 : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const fs::path work = folder / ("bench-save-speed-" + std::to_string(getpid()));
  fs::create_directories(work);
  const double bytes = static_cast<double>(kFrames) * 4;
  std::printf("Saving a one-hour take, 44100 Hz 16-bit stereo (%.0f MB of samples):\n",
              bytes / 1e6);
  {
    auto spool = ToneSpool(work);
    if (!spool) {
      std::fprintf(stderr, "cannot make the spool in %s\n", work.c_str());
      return 1;
    }
    Print("orvane save, a tone", SaveSeconds(spool.get(), kFrames, work / "tone.wav"), bytes);
  }
  {
    const double sox = SoxSeconds(work / "tone.wav", work / "copy.wav");
    Print("sox tone.wav copy.wav", sox, bytes);
    Print("sox tone.wav copy.wav, then fsync", sox + SyncSeconds(work / "copy.wav"), bytes);
  }
  fs::remove(work / "copy.wav");
  {
    auto spool = SilentSpool(work);
    if (!spool) {
      std::fprintf(stderr, "cannot make the spool in %s\n", work.c_str());
      return 1;
    }
    Print("orvane save, silence (a sparse spool)",
          SaveSeconds(spool.get(), spool->Size() / 4, work / "silence.wav"), bytes);
  }
  {
    const double sox = SoxSeconds(work / "silence.wav", work / "copy.wav");
    Print("sox silence.wav copy.wav", sox, bytes);
    Print("sox silence.wav copy.wav, then fsync", sox + SyncSeconds(work / "copy.wav"), bytes);
  }
  fs::remove_all(work);
  return 0;
}
