#include "files/TestSongs.h"

#include <algorithm>

namespace orvane::composer::test {

void PutNote(Song& song, int track, int column, int length, int row, int instrument) {
  for (int i = 0; i < length; ++i) {
    song.NoteGrid[track][column + i] = static_cast<int16_t>(i == 0 ? row : row + kHeldOffset);
    song.InstrumentGrid[track][column + i] = static_cast<int16_t>(instrument);
  }
}

Song RandomSong(std::mt19937& random, double density) {
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::bernoulli_distribution startsNote(density);
  Song song;
  song.Tempo = static_cast<int16_t>(20 + below(281));
  for (int t = 0; t < kTrackCount; ++t) {
    song.TrackInstrument[t] = static_cast<int16_t>(below(kInstrumentCount));
    // A few instruments per track, so that program changes both happen and get skipped.
    const int instruments[3] = {below(kInstrumentCount), below(128), 128 + below(47)};
    for (int c = 0; c < kColumnCount;) {
      if (!startsNote(random)) {
        ++c;
        continue;
      }
      const int length = std::min(1 + below(6), kColumnCount - c);
      PutNote(song, t, c, length, below(kRowCount), instruments[below(3)]);
      c += length;
    }
  }
  return song;
}

}  // namespace orvane::composer::test
