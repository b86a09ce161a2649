#pragma once
// Turns a Standard MIDI File into a song, so that the same file always gives the same song, and
// keeps first what a listener misses first:
//
// - Time: a column is a sixteenth note. A note from tick s to tick e covers the columns
//   round(4 s / division) up to, not including, round(4 e / division), and at least one column.
//   Notes beginning after column 1000 are left out; notes reaching past it end there.
// - Tempo: the tempo in force at the first note-on: of the tempo events at or before it, the last
//   in playback order (by tick, equal ticks in file order), since many programs write a
//   placeholder of 120 at tick 0 and the real tempo just before the music. 120 when the first
//   tempo comes after the first note or there is none; without notes the first tempo in time;
//   format 2 (separate sequences) the file's first. round(60,000,000 / microseconds per quarter
//   note), kept within 20..300. Later changes are left out.
// - Parts: a track chunk that holds notes (format 1, 2), or a channel (format 0). A part is drums
//   when most of its notes are percussion, bass when its first program is a bass (32..39) or
//   else it is the lowest part with a mean key up to 52, melody when it is the highest of the
//   others that mostly plays one note at a time.
// - Tracks: the composer's own layout (a first chunk without notes, then chunk n + 1 on song
//   track n, empty chunks included) when it puts every part on a track, so that an exported song
//   comes back with every track in its place. Otherwise the parts take song tracks in file
//   order; of more than 8, drums, bass and melody first, then the busiest.
// - Notes: a part's notes go to its own track in time order; among notes beginning in one column,
//   drums in the order kick, snare, closed, pedal and open hi-hat, crash, ride, the rest; other
//   notes the highest, then the lowest (the root), then the inner ones. A note goes where its
//   whole length is free. Every note that did not fit then goes, part by part (melody, bass,
//   drums, then the rest, the busiest first) and in time order, to a track free for its whole
//   length: its part's extra tracks first, then any other. A track may so hold notes of several
//   parts, each cell with its own instrument.
// - Instruments: a note on channel 10 is a percussion note, InstrumentList index key + 93 for
//   keys 35..81 (other keys are left out), on the row of its key. Any other note takes the
//   program in force on its channel at its note-on (0 before any program change): in format 0
//   and 1 the last program change before it over all chunks in time order, equal ticks in file
//   order; in format 2 within its own chunk. Its row is 127 - key. Each song track's
//   TrackInstrument is the instrument of its first note, 0 for an empty track.
// - Velocity, controllers, pitch bend, meter and everything else are ignored; a note-on of
//   velocity 0 is a note-off; a note-on of a key that already sounds on its channel in the same
//   chunk ends the sounding note first, and a note so ended at its own start (a doubled note-on)
//   is dropped; notes still sounding at the end of their chunk end there.
// - A file that ends inside a chunk keeps the whole track chunks before it.
//
// Everything left out is reported in one short warning per kind, parts named by their track name
// or instrument, many of them as ranges ("track chunks 9–60000"); notes left out that only begin
// in the same sixteenth as another (grace notes, fast runs) are told apart from notes that sound
// together. A song left without a note says so.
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
