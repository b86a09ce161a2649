#include "files/TestSongs.h"
#include "support/PutNote.h"

#include <algorithm>

namespace orvane::composer::test {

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
      // The instrument is drawn before the row, so that a seed gives the songs it always gave.
      const int instrument = instruments[below(3)];
      const int row = below(kRowCount);
      PutNote(
          song,
          {.Track = t, .Row = row, .First = c, .Last = c + length - 1, .Instrument = instrument});
      c += length;
    }
  }
  return song;
}

}  // namespace orvane::composer::test
