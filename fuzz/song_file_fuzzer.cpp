// libFuzzer target: any bytes as a song file on disk, through the path a user's file takes:
// ReadSongFile, then WriteSongFile (temporary file, fsync, rename) and ReadSongFile again. Files
// holding a byte that no song file holds must be refused. Slower
// than song_fuzzer by the file I/O; it keeps the real file path under the fuzzer.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "SongChecks.h"
#include "files/SongFile.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kTarget = "song_file_fuzzer";

const fs::path& WorkFolder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / ("orvane-fuzz-" + std::to_string(getpid()));
    fs::create_directories(path);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(WorkFolder(), ignored);
    });
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvane::composer::fuzz::Fail;
  const std::string input = (WorkFolder() / "input.mia").string();
  const std::string output = (WorkFolder() / "output.mia").string();
  {
    std::ofstream file(input, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  auto song = std::make_unique<orvane::composer::Song>();
  const bool read = orvane::composer::ReadSongFile(input, *song).Ok;
  const bool text = orvane::composer::fuzz::IsSongText(data, size);
  if (!read && text) Fail(kTarget, "a readable file was refused");
  if (read && !text) Fail(kTarget, "a file with a byte no song file holds was read");
  if (!read) {
    std::error_code ignored;
    fs::remove(input, ignored);
    return 0;
  }
  orvane::composer::fuzz::CheckSong(kTarget, *song, size == 0 ? 0 : data[0]);

  if (!orvane::composer::WriteSongFile(*song, output).Ok)
    Fail(kTarget, "the song could not be written");
  auto again = std::make_unique<orvane::composer::Song>();
  if (!orvane::composer::ReadSongFile(output, *again).Ok)
    Fail(kTarget, "the written song could not be read");
  if (again->NoteGrid != song->NoteGrid || again->Tempo != song->Tempo ||
      again->TrackInstrument != song->TrackInstrument ||
      orvane::composer::SongFileText(*again) != orvane::composer::SongFileText(*song))
    Fail(kTarget, "the written song reads back different");

  std::error_code ignored;
  fs::remove(input, ignored);
  fs::remove(output, ignored);
  return 0;
}
