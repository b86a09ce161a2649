// The column clipboard and the commands that copy, cut, paste and open columns. They act on
// every visible track at once and never read or change a hidden one. Wherever a command leaves
// a held cell right after the columns it rewrote, that cell becomes the first cell of a note.
#include <algorithm>

#include "core/Composer.h"

namespace orvane::composer {

namespace {

// A selection whose ends can be used as columns; a selection still being dragged (SelEnd -1)
// or one damaged by a caller counts as none.
bool SelectionUsable(const EditState& edit) {
  return edit.SelStart >= 0 && edit.SelEnd >= edit.SelStart && edit.SelEnd <= kLastColumn;
}

}  // namespace

void Composer::CopySelectionToClipboard() {
  if (!SelectionUsable(*this)) return;
  ClipWidth = static_cast<int16_t>(SelEnd - SelStart);
  for (auto& track : ClipNotes) track.fill(kEmptyCell);
  for (auto& track : ClipInstruments) track.fill(0);
  for (int t = 0; t < kTrackCount; ++t) {
    if (!IsTrackVisible(t)) continue;
    for (int c = SelStart; c <= SelEnd; ++c) {
      ClipNotes[t][c - SelStart] = NoteGrid[t][c];
      ClipInstruments[t][c - SelStart] = InstrumentGrid[t][c];
    }
  }
  // A note cut by the selection's left edge starts at clipboard column 0.
  for (int t = 0; t < kTrackCount; ++t) {
    int16_t& cell = ClipNotes[t][0];
    if (IsHeldCell(cell)) cell = static_cast<int16_t>(cell - kHeldOffset);
  }
}

void Composer::CopySelection() {
  if (!SelectionUsable(*this)) return;
  CopySelectionToClipboard();
  SelStart = -1;
  SelEnd = -1;
  ToolMode = kStartPositionMode;  // the next board click says where the clipboard goes
}

void Composer::CutSelection() {
  if (!SelectionUsable(*this)) return;
  CopySelectionToClipboard();
  const int width = ClipWidth + 1;
  for (int t = 0; t < kTrackCount; ++t) {
    if (!IsTrackVisible(t)) continue;
    for (int c = SelStart; c <= kLastColumn - width; ++c) {
      NoteGrid[t][c] = NoteGrid[t][c + width];
      InstrumentGrid[t][c] = InstrumentGrid[t][c + width];
    }
    SplitHeldCell(*this, t, SelStart);
    for (int c = kColumnCount - width; c <= kLastColumn; ++c) {
      NoteGrid[t][c] = kEmptyCell;
      InstrumentGrid[t][c] = 0;
    }
  }
  SelStart = -1;
  SelEnd = -1;
  ToolMode = kStartPositionMode;
}

void Composer::PasteOverwrite() {
  if (StartColumn < 0 || StartColumn > kLastColumn) return;
  const int width = std::clamp<int>(ClipWidth, 0, kLastColumn);
  const int last = std::min(StartColumn + width, kLastColumn);
  for (int t = 0; t < kTrackCount; ++t) {
    if (!IsTrackVisible(t)) continue;
    for (int c = StartColumn; c <= last; ++c) {
      NoteGrid[t][c] = ClipNotes[t][c - StartColumn];
      InstrumentGrid[t][c] = ClipInstruments[t][c - StartColumn];
    }
    SplitHeldCell(*this, t, last + 1);
  }
}

void Composer::InsertSpace(int n) {
  if (n < 1 || StartColumn < 0 || StartColumn > kLastColumn) return;
  // Any gap wider than the song empties everything from StartColumn on; capping it keeps the
  // column arithmetic below far from overflow.
  n = std::min(n, kColumnCount);
  const int gapEnd = std::min(StartColumn + n - 1, kLastColumn);
  for (int t = 0; t < kTrackCount; ++t) {
    if (!IsTrackVisible(t)) continue;
    for (int c = kLastColumn; c >= StartColumn + n; --c) {
      NoteGrid[t][c] = NoteGrid[t][c - n];
      InstrumentGrid[t][c] = InstrumentGrid[t][c - n];
    }
    for (int c = StartColumn; c <= gapEnd; ++c) {
      NoteGrid[t][c] = kEmptyCell;
      InstrumentGrid[t][c] = 0;
    }
    SplitHeldCell(*this, t, StartColumn + n);
  }
}

void Composer::PasteInsert() {
  InsertSpace(std::clamp<int>(ClipWidth, 0, kLastColumn) + 1);
  PasteOverwrite();
}

void Composer::InsertOneColumn() { InsertSpace(1); }

}  // namespace orvane::composer
