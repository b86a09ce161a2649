// Save time of a 10-minute take at 44100 Hz, 16-bit stereo (106 MB of samples), in every format
// the recorder saves (WAV, FLAC, Ogg Vorbis at quality 0.5, Opus, MP3 at VBR V2), beside sox
// converting the saved WAV file to the same format at like settings in the same run. Each is
// timed from its start to the file closed; the page cache is warm for all. The take is a tone
// with a slow sweep and a little noise, so that the lossy encoders have something to code.
// sox is left out, with a line saying so, where it is missing or cannot write a format (Debian's
// sox writes no Opus; MP3 needs libsox-fmt-mp3).
//
// Usage: bench_save_formats [folder]   (default: the system's temporary folder)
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
#include <random>
#include <string>
#include <vector>

#include "service/EncodedExporter.h"
#include "service/SaveFormat.h"
#include "service/SpoolFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const orvane::recorder::PcmFormat kTake{2, 16, 44100};
constexpr std::uint64_t kFrames = 600ull * 44100;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::unique_ptr<orvane::recorder::SpoolFile> TakeSpool(const fs::path& folder) {
  auto spool = orvane::recorder::SpoolFile::Create(folder.string(), kTake);
  if (!spool) return nullptr;
  std::minstd_rand noise(1);
  std::uniform_real_distribution<double> hiss(-0.02, 0.02);
  constexpr std::size_t kBlockFrames = 44100;
  std::vector<std::int16_t> block(kBlockFrames * 2);
  double phase = 0;
  for (std::uint64_t frame = 0; frame < kFrames; frame += kBlockFrames) {
    for (std::size_t i = 0; i < kBlockFrames; ++i) {
      const double t = static_cast<double>(frame + i) / 44100;
      phase += 2 * std::numbers::pi * (440.0 + 220.0 * std::sin(t / 7)) / 44100;
      const double value = 0.4 * std::sin(phase) + 0.1 * std::sin(3 * phase) + hiss(noise);
      block[2 * i] = static_cast<std::int16_t>(32767 * value);
      block[2 * i + 1] = static_cast<std::int16_t>(32767 * (0.8 * value + hiss(noise)));
    }
    if (!spool->Append(block.data(), block.size() * 2)) return nullptr;
  }
  return spool;
}

// -1 when the save failed.
double SaveSeconds(const orvane::recorder::SpoolFile& spool, const fs::path& path,
                   std::string* note) {
  const auto start = Clock::now();
  if (orvane::recorder::SaveRecordingFile(&spool, kFrames, kTake, path.string(), note) !=
      orvane::recorder::MediaResult::kOk) {
    return -1;
  }
  return Seconds(Clock::now() - start);
}

bool HaveSox() {
  for (const char* folder : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    if (access((std::string(folder) + "/sox").c_str(), X_OK) == 0) return true;
  }
  return false;
}

// sox's options for like settings: Vorbis quality 5 (0.5), LAME V2.
std::vector<std::string> SoxOptions(std::string_view extension) {
  if (extension == ".ogg") return {"-C", "5"};
  if (extension == ".mp3") return {"-C", "-2"};
  return {};
}

// -1 when sox failed (it cannot write the format).
double SoxSeconds(const fs::path& from, const fs::path& to) {
  std::vector<std::string> words = {"sox", "-q", from.string()};
  for (const std::string& option : SoxOptions(to.extension().string())) words.push_back(option);
  words.push_back(to.string());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "sox", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return Seconds(Clock::now() - start);
}

double Megabytes(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<double>(size) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const fs::path work = folder / ("bench-save-formats-" + std::to_string(getpid()));
  fs::create_directories(work);
  std::printf(
      "Saving a 10-minute take, 44100 Hz 16-bit stereo (%.0f MB of samples), beside sox "
      "converting the saved WAV:\n",
      static_cast<double>(kFrames) * 4 / 1e6);
  auto spool = TakeSpool(work);
  if (!spool) {
    std::fprintf(stderr, "cannot make the spool in %s\n", work.c_str());
    return 1;
  }
  const bool sox = HaveSox();
  if (!sox)
    std::printf("  (sox is not installed: scripts/setup installs it; its figures are left out)\n");
  std::printf("  %-11s %10s %9s   %10s %9s\n", "format", "orvane", "size", "sox", "size");
  const fs::path wav = work / "take.wav";
  for (const orvane::recorder::FileFormat& format : orvane::recorder::FileFormats()) {
    const fs::path ours = work / ("take" + std::string(format.extension));
    std::string note;
    const double seconds = SaveSeconds(*spool, ours, &note);
    std::printf("  %-11s ", std::string(format.name).c_str());
    if (seconds < 0) {
      std::printf("%10s", "failed");
    } else {
      std::printf("%8.2f s %6.1f MB", seconds, Megabytes(ours));
    }
    if (!sox || orvane::recorder::IsWav(format)) {
      std::printf("%s\n", orvane::recorder::IsWav(format) ? "   (the file sox reads)" : "");
    } else {
      const fs::path theirs = work / ("sox" + std::string(format.extension));
      const double soxSeconds = SoxSeconds(wav, theirs);
      if (soxSeconds < 0) {
        std::printf("   sox cannot write %s here\n", std::string(format.name).c_str());
      } else {
        std::printf("   %8.2f s %6.1f MB\n", soxSeconds, Megabytes(theirs));
      }
      fs::remove(theirs);
    }
    if (!note.empty()) std::printf("              %s\n", note.c_str());
    if (!orvane::recorder::IsWav(format)) fs::remove(ours);
  }
  spool.reset();
  fs::remove_all(work);
  return 0;
}
