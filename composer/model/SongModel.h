#pragma once
// The song: 8 monophonic tracks by 1001 sixteenth-note columns, the cell encoding and the
// helpers every part of the composer uses on it.
#include <array>
#include <cstdint>

namespace orvane::composer {

constexpr int kTrackCount = 8;
constexpr int kColumnCount = 1001;  // columns 0..1000; 1000 is never shown on the board
constexpr int kLastColumn = 1000;
constexpr int kLastViewableColumn = 999;
constexpr int kRowCount = 128;         // row r sounds MIDI key 127 - r
constexpr int kInstrumentCount = 175;  // 0..127 programs, 128..174 percussion keys index - 93

// NoteGrid cell values: -1 empty, r (0..127) first column of a note on row r,
// r + 1000 a held column of that note.
constexpr int16_t kEmptyCell = -1;
constexpr int16_t kHeldOffset = 1000;

constexpr bool HoldsNote(int16_t cell) { return cell >= 0; }
constexpr bool IsHeldCell(int16_t cell) { return cell > 999; }
constexpr bool IsFirstCell(int16_t cell) { return cell >= 0 && cell <= 999; }
constexpr int RowOfCell(int16_t cell) { return cell % kHeldOffset; }
constexpr int KeyOfRow(int row) { return 127 - row; }

using TrackRow = std::array<int16_t, kColumnCount>;
using Grid = std::array<TrackRow, kTrackCount>;
using TrackFlags = std::array<bool, kTrackCount>;

struct Song {
  Grid NoteGrid;        // [track][column], cell encoding above
  Grid InstrumentGrid;  // [track][column], InstrumentList index 0..174; 0 where empty
  std::array<int16_t, kTrackCount> TrackInstrument{};  // instrument for the next note drawn
  int16_t Tempo = 120;                                 // beats per minute, 20..300
  int16_t SongEnd = 0;  // highest used column on a visible track, as FindSongEnd left it

  Song();  // an empty song: every note cell -1, every instrument cell 0
};

// Empties both grids of all 8 tracks; leaves tempo, track instruments and SongEnd alone.
void ClearSong(Song& song);

// Turns a held cell at (track, column) into the first cell of a note of its own.
// Columns beyond 1000 are ignored, so callers may pass "last + 1".
void SplitHeldCell(Song& song, int track, int column);

// Sets and returns song.SongEnd: the highest column holding a note on a visible track, 0 if none.
int FindSongEnd(Song& song, const TrackFlags& visible);

// Last column of track holding a note (first or held), 0 when the track is empty.
int LastNoteColumn(const Song& song, int track);

}  // namespace orvane::composer
