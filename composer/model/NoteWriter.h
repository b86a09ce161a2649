#pragma once
// Writing one whole note into the song: its first cell and held cells with one instrument.
#include <algorithm>

#include "model/SongModel.h"

namespace orvane::composer {

// Writes a note on track 0..7, row 0..127, from column firstColumn (0..1000) for length
// columns (at least 1), every cell with instrument 0..174. The note is cut off at column 1000.
// The cell after the note is left as it is; callers that write over an old note apply
// SplitHeldCell there. Arguments out of range write nothing.
inline void WriteNote(Song& song, int track, int row, int firstColumn, int length, int instrument) {
  if (track < 0 || track >= kTrackCount || row < 0 || row >= kRowCount) return;
  if (firstColumn < 0 || firstColumn > kLastColumn || length < 1) return;
  if (instrument < 0 || instrument >= kInstrumentCount) return;
  const int last = std::min(kLastColumn, firstColumn + std::min(length, kColumnCount) - 1);
  for (int c = firstColumn; c <= last; ++c) {
    song.NoteGrid[track][c] = static_cast<int16_t>(c == firstColumn ? row : row + kHeldOffset);
    song.InstrumentGrid[track][c] = static_cast<int16_t>(instrument);
  }
}

}  // namespace orvane::composer
