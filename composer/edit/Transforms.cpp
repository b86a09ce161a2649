// Commands that change the notes of many columns at once (Transpose, Flip Notes, Reverse
// Notes) and the state changes of a new song. The transforms act on the selected columns when
// there is a selection, otherwise on the whole song, and only on the visible tracks.
#include <algorithm>
#include <array>
#include <mutex>

#include "core/Composer.h"

namespace orvane::composer {

namespace {

struct ColumnRange {
  int First = 0;  // column 0..1000
  int Last = -1;  // column 0..1000; below First when the range is empty
};

// The selected columns, clipped to the song; a selection still being dragged gives no columns.
ColumnRange SelectedColumns(const EditState& edit) {
  return {std::min<int>(edit.SelStart, kLastColumn), std::min<int>(edit.SelEnd, kLastColumn)};
}

int16_t TransposedCell(int16_t cell, int step) {
  int v = cell + step;
  // Notes leaving one end of the keyboard come back at the other; held cells stay held.
  if (v == -1)
    v = 127;
  else if (v == 128)
    v = 0;
  else if (v == 999)
    v = 1127;
  else if (v == 1128)
    v = 1000;
  return static_cast<int16_t>(v);
}

int16_t FlippedCell(int16_t cell) {
  return static_cast<int16_t>(cell < kRowCount ? 127 - cell : 2127 - cell);
}

}  // namespace

void Composer::Transpose(int buttonIndex) {
  if (buttonIndex != 0 && buttonIndex != 1) return;
  const int step = buttonIndex == 0 ? 1 : -1;  // a higher row index is a lower pitch
  const ColumnRange range = HasSelection() ? SelectedColumns(*this) : ColumnRange{0, kLastColumn};
  for (int t = 0; t < kTrackCount; ++t) {
    if (!IsTrackVisible(t)) continue;
    for (int c = range.First; c <= range.Last; ++c)
      if (HoldsNote(NoteGrid[t][c])) NoteGrid[t][c] = TransposedCell(NoteGrid[t][c], step);
  }
}

void Composer::FlipNotes() {
  const ColumnRange range = HasSelection() ? SelectedColumns(*this) : ColumnRange{0, kLastColumn};
  for (int t = 0; t < kTrackCount; ++t) {
    if (!IsTrackVisible(t)) continue;
    for (int c = range.First; c <= range.Last; ++c)
      if (HoldsNote(NoteGrid[t][c])) NoteGrid[t][c] = FlippedCell(NoteGrid[t][c]);
    // The rest of a note running past the selection stayed on its row: it starts anew.
    if (HasSelection() && range.Last >= range.First) SplitHeldCell(*this, t, range.Last + 1);
  }
}

// The one transform left enabled during playback, so it holds the lock under which the playback
// thread reads the grids and SongEnd.
void Composer::ReverseNotes() {
  std::lock_guard lock(SongLock);
  FindSongEnd();
  const ColumnRange range = HasSelection() ? SelectedColumns(*this) : ColumnRange{0, SongEnd};
  const int first = range.First;
  const int last = range.Last;
  if (last < first) return;
  std::array<int16_t, kColumnCount> scratchNotes{};
  std::array<int16_t, kColumnCount> scratchInstruments{};
  for (int t = 0; t < kTrackCount; ++t) {
    if (!IsTrackVisible(t)) continue;
    // Walking right to left, a cell continues its note in the mirrored order exactly when the
    // cell to its right was held; the range's last cell reads as if its neighbour were empty.
    int16_t previous = kEmptyCell;
    for (int c = last; c >= first; --c) {
      const int16_t v = NoteGrid[t][c];
      const int held = IsHeldCell(previous) ? kHeldOffset : 0;
      scratchInstruments[c] = InstrumentGrid[t][c];
      scratchNotes[c] = HoldsNote(v) ? static_cast<int16_t>(RowOfCell(v) + held) : kEmptyCell;
      previous = v;
    }
    for (int c = first; c <= last; ++c) {
      NoteGrid[t][c] = scratchNotes[first + last - c];
      InstrumentGrid[t][c] = scratchInstruments[first + last - c];
    }
    if (HasSelection()) SplitHeldCell(*this, t, last + 1);
  }
}

void Composer::NewSong() {
  IsLoading = true;
  SongFileName.clear();
  ClearSong(*this);
  TrackVisible.fill(true);
  TrackInstrument.fill(0);
  EditTrack = 0;
  SetTempo(120);
  TakeEditTrackInstrument();
  StartColumn = 0;
  ScrollColumn = 0;
  ViewEndColumn = std::min<int16_t>(LastViewColumn, kLastViewableColumn);
  IsLoading = false;
  // Undo starts at the new song; an unsaved one it replaced is kept by the window's recovery.
  History.Reset(*this);
}

}  // namespace orvane::composer
