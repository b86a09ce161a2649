#include "model/SongModel.h"

namespace orvane {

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
  for (int c = kLastColumn; c >= 0; --c)
    if (HoldsNote(song.NoteGrid[track][c])) return c;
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

}  // namespace orvane
