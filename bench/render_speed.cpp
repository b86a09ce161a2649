// Render speed of "orvane-tarnello --export-wav" beside FluidSynth's own "fluidsynth -F" on the
// same MIDI file (the song's MIDI export), both as programs started from here with the same
// soundfont: seconds of song rendered per second of wall time, soundfont loading included.
// The song is the longest kind: 8 tracks, every one of the 1001 columns used, at 120 beats per
// minute (about 125 s of sound).
// Usage: bench_render_speed PATH/TO/orvane-tarnello [runs, default 3]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "backends/SoundFontLocator.h"
#include "files/MidiExport.h"
#include "files/SongFile.h"
#include "model/SongModel.h"

namespace {

using namespace orvane::composer;

std::unique_ptr<Song> FullSong() {
  auto song = std::make_unique<Song>();
  std::mt19937 random(7);
  for (int t = 0; t < kTrackCount; ++t)
    for (int c = 0; c <= kLastColumn;) {
      const int row = 40 + static_cast<int>(random() % 50);
      const int length = 1 + static_cast<int>(random() % 4);
      for (int k = 0; k < length && c <= kLastColumn; ++k, ++c) {
        song->NoteGrid[t][c] = static_cast<int16_t>(k == 0 ? row : row + 1000);
        song->InstrumentGrid[t][c] = static_cast<int16_t>(t * 9 % 128);
      }
    }
  song->Tempo = 120;
  return song;
}

double SecondsOf(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH/TO/orvane-tarnello [runs]\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string soundFont = FindSoundFont();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "orvane-render-bench";
  std::filesystem::create_directories(folder);
  const std::string song = (folder / "full.mia").string(), midi = (folder / "full.mid").string();
  auto full = FullSong();
  const TrackFlags all{true, true, true, true, true, true, true, true};
  if (!WriteSongFile(*full, song).Ok || !WriteMidiFile(*full, all, midi).Ok) return 1;
  const double songSeconds = (kLastColumn + 1) * 60.0 / (full->Tempo * 4);

  std::vector<double> ours, theirs;
  for (int i = 0; i < runs; ++i) {
    ours.push_back(SecondsOf("'" + program + "' --export-wav '" + song + "' '" +
                             (folder / "ours.wav").string() + "'"));
    theirs.push_back(SecondsOf("fluidsynth -n -i -q -r 44100 -F '" +
                               (folder / "theirs.wav").string() + "' '" + soundFont + "' '" + midi +
                               "' > /dev/null 2>&1"));
  }
  std::printf("song %.1f s of sound, soundfont %s, median of %d runs\n", songSeconds,
              soundFont.c_str(), runs);
  std::printf("orvane-tarnello --export-wav  %6.2f s  %6.1f x real time  (%ju bytes)\n",
              Median(ours), songSeconds / Median(ours),
              static_cast<uintmax_t>(std::filesystem::file_size(folder / "ours.wav")));
  std::printf("fluidsynth -F                 %6.2f s  %6.1f x real time  (%ju bytes)\n",
              Median(theirs), songSeconds / Median(theirs),
              static_cast<uintmax_t>(std::filesystem::file_size(folder / "theirs.wav")));
  std::filesystem::remove_all(folder);
  return 0;
}
