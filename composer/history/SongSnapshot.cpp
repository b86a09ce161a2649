/*
 * Copies, restores and compares the same four fields; one missed in Matches would let an edit go
 * unrecorded.
 */
#include "history/SongSnapshot.h"

namespace orvane::composer {

SongSnapshot SongSnapshot::Of(const Song& song) {
  // Initialised by position: the grids share a type, so swapping them would still compile.
  return {song.NoteGrid, song.InstrumentGrid, song.TrackInstrument, song.Tempo};
}

void SongSnapshot::ApplyTo(Song& song) const {
  song.NoteGrid = NoteGrid;
  song.InstrumentGrid = InstrumentGrid;
  song.TrackInstrument = TrackInstrument;
  song.Tempo = Tempo;
}

bool SongSnapshot::Matches(const Song& song) const {
  return Tempo == song.Tempo && TrackInstrument == song.TrackInstrument &&
         NoteGrid == song.NoteGrid && InstrumentGrid == song.InstrumentGrid;
}

}  // namespace orvane::composer
