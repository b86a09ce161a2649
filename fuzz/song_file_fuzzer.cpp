// libFuzzer target: any bytes as a song file. Whatever the bytes, reading must succeed and mend
// them into a song within the model's ranges, the song's file must read back to the same song,
// and its MIDI export must be a well-formed file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/MidiExport.h"
#include "files/SmfReader.h"
#include "files/SongFile.h"

namespace {

namespace fs = std::filesystem;

void Fail(const char* what) {
  std::fprintf(stderr, "song_file_fuzzer: %s\n", what);
  std::abort();
}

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

bool InRanges(const orvane::Song& song) {
  for (int t = 0; t < orvane::kTrackCount; ++t) {
    for (int c = 0; c < orvane::kColumnCount; ++c) {
      const int note = song.NoteGrid[t][c];
      const int row = note % 1000;
      if (note != -1 && (note < 0 || note > 1127 || row > 127)) return false;
      if (song.InstrumentGrid[t][c] < 0 || song.InstrumentGrid[t][c] > 174) return false;
    }
    if (song.TrackInstrument[t] < 0 || song.TrackInstrument[t] > 174) return false;
  }
  return song.Tempo >= 20 && song.Tempo <= 300;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = (WorkFolder() / "input.mia").string();
  const std::string output = (WorkFolder() / "output.mia").string();
  {
    std::ofstream file(input, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  auto song = std::make_unique<orvane::Song>();
  if (!orvane::ReadSongFile(input, *song).Ok) Fail("a readable file was refused");
  if (!InRanges(*song)) Fail("a value outside the model's ranges was read");

  if (!orvane::WriteSongFile(*song, output).Ok) Fail("the song could not be written");
  auto again = std::make_unique<orvane::Song>();
  if (!orvane::ReadSongFile(output, *again).Ok) Fail("the written song could not be read");
  if (again->NoteGrid != song->NoteGrid || again->Tempo != song->Tempo ||
      again->TrackInstrument != song->TrackInstrument ||
      orvane::SongFileText(*again) != orvane::SongFileText(*song))
    Fail("the written song reads back different");

  // The first byte also picks which tracks are hidden.
  orvane::TrackFlags visible{};
  for (int t = 0; t < orvane::kTrackCount; ++t) visible[t] = size == 0 || ((data[0] >> t) & 1) == 0;
  orvane::test::SmfFile midi;
  if (!orvane::test::ReadSmf(orvane::BuildMidiImage(*song, visible), midi).empty())
    Fail("the MIDI export is not a well-formed file");

  std::error_code ignored;
  fs::remove(input, ignored);
  fs::remove(output, ignored);
  return 0;
}
