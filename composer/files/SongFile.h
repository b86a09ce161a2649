#pragma once
// The composer's song file (.mia): plain ASCII text, CR LF line ends, 18 lines.
//   lines 1..16  per track 0..7: NoteGrid cells, then InstrumentGrid cells, of columns 0..L as
//                comma-separated integers, L the track's last note column (0 for an empty track)
//   line 17      the tempo between two spaces, e.g. " 120 "
//   line 18      TrackInstrument of tracks 0..7
// Hidden tracks are written like the others; nothing of the window is stored.
#include <cstdio>
#include <string>

#include "model/FileResult.h"
#include "model/SongModel.h"

namespace orvane::composer {

// The file's whole text for a song.
std::string SongFileText(const Song& song);

// Replaces the file at path with the song; an earlier file stays intact when writing fails.
FileResult WriteSongFile(const Song& song, const std::string& path);

// Replaces the song's grids, Tempo and TrackInstrument with the file's content. The song is
// changed only when the whole file could be read. Shorter files are accepted: one that ends
// after the grid lines keeps Tempo, and a missing track instrument takes the instrument of the
// track's column 0. Values outside their ranges are mended: notes and instruments read as
// empty and 0, the tempo is brought into 20..300. A file holding a byte that no song file holds
// (a NUL, a control byte other than TAB, CR and LF, a byte of 0x80 and above) is refused as
// "not a song file", wherever that byte stands.
FileResult ReadSongFile(const std::string& path, Song& song);

// ReadSongFile on a stream already open for reading; path only names it in a failure.
FileResult ReadSongStream(std::FILE* file, const std::string& path, Song& song);

}  // namespace orvane::composer
