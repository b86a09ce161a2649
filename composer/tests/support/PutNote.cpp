/*
 * Fills one note's columns in both grids of a song.
 */
#include "support/PutNote.h"

namespace orvane::composer::test {

void PutNote(Song& song, const NoteCells& note) {
  for (int c = note.First; c <= note.Last; ++c) {
    // Row 12 in columns 4 to 7 stores 12, then 12 + kHeldOffset three times.
    song.NoteGrid[note.Track][c] =
        static_cast<int16_t>(c == note.First ? note.Row : note.Row + kHeldOffset);
    song.InstrumentGrid[note.Track][c] = static_cast<int16_t>(note.Instrument);
  }
}

}  // namespace orvane::composer::test
