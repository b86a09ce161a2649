#pragma once
// Writing one note into a song for a test, by named fields:
//   PutNote(song, {.Track = 0, .Row = 12, .First = 4, .Last = 7, .Instrument = 3});
#include "model/SongModel.h"

namespace orvane::composer::test {

struct NoteCells {
  int Track = 0;       // 0..7
  int Row = 0;         // 0..127, sounding MIDI key 127 - Row
  int First = 0;       // column of the first cell, 0..1000
  int Last = 0;        // column of the last held cell, First..1000 (First: a one-column note)
  int Instrument = 0;  // on every cell of the note
};

// Writes the first cell and the held cells as given, without checking ranges, so that a test can
// also write what a damaged file would hold. The cell after the note is left as it is.
void PutNote(Song& song, const NoteCells& note);

}  // namespace orvane::composer::test
