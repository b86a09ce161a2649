#pragma once
// Small songs for the editing tests: notes written by track, row, first column and length, and
// read back as a list of notes so that expectations read like the song they describe.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/Composer.h"
#include "model/NoteWriter.h"

namespace orvane::composer::testing {

// One run of cells on a track as read back from NoteGrid. A held cell that does not continue
// the note before it (no note, or another row) opens a span with StartsHeld set, so that a
// broken note never passes for a whole one. Instrument is -1 when the cells disagree.
struct NoteSpan {
  int First = 0;
  int Length = 1;
  int Row = 0;
  int Instrument = 0;
  bool StartsHeld = false;
  bool operator==(const NoteSpan&) const = default;
};

using Notes = std::vector<NoteSpan>;
using Cells = std::vector<int16_t>;

inline void PrintTo(const NoteSpan& n, std::ostream* os) {
  *os << "{first " << n.First << ", length " << n.Length << ", row " << n.Row << ", instrument "
      << n.Instrument << (n.StartsHeld ? ", starts held" : "") << "}";
}

inline std::vector<NoteSpan> NotesOn(const Song& song, int track) {
  std::vector<NoteSpan> notes;
  bool open = false;
  for (int c = 0; c <= kLastColumn; ++c) {
    const int16_t v = song.NoteGrid[track][c];
    const int16_t instrument = song.InstrumentGrid[track][c];
    if (!HoldsNote(v)) {
      open = false;
      continue;
    }
    if (IsHeldCell(v) && open && notes.back().Row == RowOfCell(v)) {
      NoteSpan& note = notes.back();
      ++note.Length;
      if (note.Instrument != instrument) note.Instrument = -1;
      continue;
    }
    notes.push_back({c, 1, RowOfCell(v), instrument, IsHeldCell(v)});
    open = true;
  }
  return notes;
}

inline std::vector<int16_t> CellsOf(const Grid& grid, int track, int first, int last) {
  return {grid[track].begin() + first, grid[track].begin() + last + 1};
}

class SongTest : public ::testing::Test {
 protected:
  Composer song;

  void Note(int track, int row, int first, int length, int instrument = 0) {
    WriteNote(song, track, row, first, length, instrument);
  }
  void Select(int first, int last) {
    song.SelStart = static_cast<int16_t>(first);
    song.SelEnd = static_cast<int16_t>(last);
  }
  void Hide(int track) { song.TrackVisible[track] = false; }
};

}  // namespace orvane::composer::testing
