#pragma once
// The largest song there is, for the composer's benchmarks: 8 tracks with every one of the 1001
// columns used, notes of 1 to 4 columns with changing rows and instruments, the same every run.
#include <cstdint>
#include <random>

#include "model/SongModel.h"

namespace orvane::composer::bench {

inline Song LargestSong() {
  Song song;
  std::mt19937 random(7);
  for (int t = 0; t < kTrackCount; ++t) {
    for (int c = 0; c <= kLastColumn;) {
      const int row = static_cast<int>(random() % kRowCount);
      const int length = 1 + static_cast<int>(random() % 4);
      const int instrument = static_cast<int>(random() % kInstrumentCount);
      for (int k = 0; k < length && c <= kLastColumn; ++k, ++c) {
        song.NoteGrid[t][c] = static_cast<int16_t>(k == 0 ? row : row + kHeldOffset);
        song.InstrumentGrid[t][c] = static_cast<int16_t>(instrument);
      }
    }
  }
  song.Tempo = 132;
  return song;
}

}  // namespace orvane::composer::bench
