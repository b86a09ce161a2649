#include "model/SongModel.h"

#include <algorithm>

namespace orvane::composer {

Song::Song() { ClearSong(*this); }

void ClearSong(Song& song) {
  for (auto& track : song.NoteGrid) track.fill(kEmptyCell);
  for (auto& track : song.InstrumentGrid) track.fill(0);
}

void SplitHeldCell(Song& song, int track, int column) {
  if (column < 0 || column > kLastColumn) return;
  int16_t& cell = song.NoteGrid[track][column];
  if (IsHeldCell(cell)) cell = static_cast<int16_t>(cell - kHeldOffset);
}

int LastNoteColumn(const Song& song, int track) {
  // Most tracks end long before the last column: skip empty blocks from the end with a maximum
  // the compiler vectorises (empty is -1, every note value is >= 0), then look inside the block.
  constexpr int kBlock = 16;
  const TrackRow& cells = song.NoteGrid[track];
  int end = kColumnCount;
  while (end >= kBlock) {
    int16_t highest = kEmptyCell;
    for (int c = end - kBlock; c < end; ++c) highest = std::max(highest, cells[c]);
    if (HoldsNote(highest)) break;
    end -= kBlock;
  }
  for (int c = end - 1; c >= 0; --c)
    if (HoldsNote(cells[c])) return c;
  return 0;
}

int FindSongEnd(Song& song, const TrackFlags& visible) {
  int end = 0;
  for (int t = 0; t < kTrackCount; ++t) {
    if (!visible[t]) continue;
    const int last = LastNoteColumn(song, t);
    if (last > end) end = last;
  }
  song.SongEnd = static_cast<int16_t>(end);
  return end;
}

}  // namespace orvane::composer
