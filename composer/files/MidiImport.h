#pragma once
// Turns a Standard MIDI File into a song, so that the same file always gives the same song:
//
// - Time: a column is a sixteenth note. A note from tick s to tick e covers the columns
//   round(4 s / division) up to, not including, round(4 e / division), and at least one column.
//   Notes beginning after column 1000 are left out; notes reaching past it end there.
// - Tempo: the file's first tempo event, round(60,000,000 / microseconds per quarter note),
//   kept within 20..300; 120 without one. Later tempo changes are left out.
// - Tracks: format 1 and 2 give a song track for each track chunk that holds notes, in file
//   order; when the first chunk holds none (a conductor chunk, as the composer's own export
//   writes it), chunk n + 1 gives song track n, empty chunks included, so that an exported song
//   comes back with every track in its place. Format 0 gives a song track for each channel that
//   holds notes, in channel order. At most 8 song tracks: the rest are left out.
// - Voices: a song track holds one note at a time. Notes of one chunk (or channel) go, in order of
//   their first column and highest key first among notes that begin together, to the first of
//   the chunk's voices that is free by then; a voice is free again in the column where its note
//   ends, so touching notes share a voice. A chunk's first voice is its own song track; each
//   further voice takes the lowest song track that no chunk holds, and when none is left its
//   notes are left out.
// - Instruments: a note on channel 10 is a percussion note, InstrumentList index key + 93 for
//   keys 35..81 (other keys are left out), on the row of its key. Any other note takes the
//   program in force on its channel at its note-on (0 before any program change): in format 0
//   and 1 the last program change before it over all chunks in time order, equal ticks in file
//   order; in format 2 within its own chunk. Its row is 127 - key. Each song track's
//   TrackInstrument is the instrument of its first note, 0 for an empty track.
// - Velocity, controllers, pitch bend, meter and everything else are ignored; a note-on of
//   velocity 0 is a note-off; a note-on of a key that already sounds on its channel in the same
//   chunk ends the sounding note first; notes still sounding at the end of their chunk end there.
//
// Everything left out is reported in one warning text per kind, for the user.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/SongModel.h"

namespace orvane::composer {

struct MidiImportResult {
  bool Ok = true;
  std::string Message;                // on failure: for ImportMidiFile "Could not import MIDI
                                      // file "<path>": <reason>", for ImportMidiBytes the reason
  std::vector<std::string> Warnings;  // on success: what the song could not hold, one text each
};

// Replaces the song's grids, Tempo, TrackInstrument and SongEnd (over all 8 tracks) with the
// file's content; on failure the song is left as it was. Reads only a regular file of at most
// 64 MB (see MidiFileInput.h).
MidiImportResult ImportMidiFile(const std::string& path, Song& song);

// The same from the file's bytes in memory.
MidiImportResult ImportMidiBytes(std::span<const uint8_t> bytes, Song& song);

}  // namespace orvane::composer
