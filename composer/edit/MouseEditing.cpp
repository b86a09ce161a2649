// Mouse editing on the board: drawing, erasing, the start position, selecting, the hover name.
#include <algorithm>

#include "core/Composer.h"
#include "model/NoteWriter.h"
#include "model/Tables.h"

namespace orvane::composer {

namespace {

// The upper limit is applied first, so the lower one wins if the two ever cross; Clamp(70, 0, 59)
// gives 59.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

BoardUpdate Composer::PressBoard(BoardButton button, double x, double y) {
  // A second button during a gesture would start another one whose notes and frame the
  // first gesture's release could never end.
  if (IsPlaying || MouseIsDown) return BoardUpdate::kNothing;

  // The board's last pixel column and row are the border after the last visible cell.
  PressColumn = static_cast<int16_t>(Clamp(BoardCellAt(x), 0, LastViewColumn));
  PressRow = static_cast<int16_t>(Clamp(BoardCellAt(y), 0, LastViewRow));
  MouseIsDown = true;
  PressButton = button;
  // A press that starts neither drawing nor selecting keeps this value: DragOnBoard ignores it,
  // and ReleaseBoard just clears the gesture state.
  Gesture = BoardGesture::kOther;
  LastDragColumn = PressColumn;
  AnchorColumn = PressColumn;
  DragColumn = PressColumn;
  const int songColumn = ScrollColumn + PressColumn;

  switch (ToolMode) {
    case kDrawMode:
      if (button == BoardButton::kRight)
        return EraseNoteAt(songColumn) ? BoardUpdate::kRedrawBoard : BoardUpdate::kNothing;
      if (button != BoardButton::kLeft) return BoardUpdate::kNothing;
      Gesture = BoardGesture::kDraw;
      CurrentChannel = EditTrack;
      // With the edit track hidden nothing sounds, but the gesture goes on and the release still
      // writes the note.
      DrawnNote = TrackVisible[EditTrack] ? NoteOn(TopRow + PressRow) : SoundingNote{};
      AuditionColumn = PressColumn;
      // This may leave CurrentChannel on another track, which is why ReleaseBoard and
      // CancelGesture set it back before ending DrawnNote.
      AuditionColumnOn();
      return BoardUpdate::kStartNoteFrame;

    case kStartPositionMode:
      StartColumn = static_cast<int16_t>(songColumn);
      return BoardUpdate::kRedrawBoard;

    case kSelectMode:
      if (button == BoardButton::kRight) {
        SelStart = SelEnd = -1;
        return BoardUpdate::kRedrawBoard;
      }
      if (button != BoardButton::kLeft) return BoardUpdate::kNothing;
      Gesture = BoardGesture::kSelect;
      // A press at or right of SelStart moves only the end. With columns 10 to 20 selected and the
      // view unscrolled, pressing at 30 and releasing at 35 selects 10 to 35, while pressing at 4
      // starts afresh with SelEnd -1 until the release.
      if (SelStart < 0 || songColumn < SelStart) {
        SelStart = static_cast<int16_t>(songColumn);
        SelEnd = -1;
      }
      return BoardUpdate::kStartRubberBand;

    default:
      return BoardUpdate::kNothing;
  }
}

BoardUpdate Composer::DragOnBoard(double x) {
  if (IsPlaying || !MouseIsDown) return BoardUpdate::kNothing;
  if (Gesture != BoardGesture::kDraw && Gesture != BoardGesture::kSelect)
    return BoardUpdate::kNothing;
  const int column = BoardCellAt(x);
  // Movement inside one cell changes nothing on the board, so the frame is moved only when the
  // pointer reaches another column.
  if (column == LastDragColumn) return BoardUpdate::kNothing;
  LastDragColumn = static_cast<int16_t>(column);
  // The frame never extends left of the pressed cell: with the anchor at 5, a pointer over column
  // 3 gives 5.
  DragColumn =
      static_cast<int16_t>(std::max<int>(std::min<int>(column, LastViewColumn), AnchorColumn));
  return Gesture == BoardGesture::kDraw ? BoardUpdate::kMoveNoteFrame
                                        : BoardUpdate::kMoveRubberBand;
}

BoardUpdate Composer::ReleaseBoard(BoardButton button, double x, double /*y*/) {
  // Only the button that began the gesture can end it, and a release that follows CancelGesture
  // finds MouseIsDown false and writes nothing.
  if (!MouseIsDown || button != PressButton) return BoardUpdate::kNothing;
  // Playback began during the gesture: its notes still end, the song is not changed under it.
  if (IsPlaying) {
    CancelGesture();
    return BoardUpdate::kNothing;
  }
  const BoardGesture gesture = Gesture;
  MouseIsDown = false;
  Gesture = BoardGesture::kNone;
  const int column = std::min<int>(BoardCellAt(x), LastViewColumn);

  if (gesture == BoardGesture::kSelect) {
    PressColumn = static_cast<int16_t>(std::max<int>(column, AnchorColumn));
    // A scroll during the drag may have moved the view left of where the selection began.
    SelEnd = static_cast<int16_t>(std::max(ScrollColumn + PressColumn, static_cast<int>(SelStart)));
    return BoardUpdate::kRedrawBoard;
  }
  if (gesture != BoardGesture::kDraw) return BoardUpdate::kNothing;

  PressColumn = static_cast<int16_t>(column);
  CurrentChannel = EditTrack;
  // DrawnNote ends while CurrentChannel is still the edit track; AuditionColumnOff switches
  // channels.
  NoteOff(DrawnNote);
  DrawnNote = {};
  AuditionColumnOff();
  PressColumn = std::max(PressColumn, AnchorColumn);
  DrawNote(ScrollColumn + AnchorColumn, ScrollColumn + PressColumn, TopRow + PressRow);
  return BoardUpdate::kRedrawBoard;
}

// Ends a gesture without writing to the grids, silencing whatever the press sounded. With no
// button down it does nothing, so a repeated call is harmless.
BoardUpdate Composer::CancelGesture() {
  if (!MouseIsDown) return BoardUpdate::kNothing;
  const BoardGesture gesture = Gesture;
  MouseIsDown = false;
  Gesture = BoardGesture::kNone;
  if (gesture == BoardGesture::kDraw) {
    CurrentChannel = EditTrack;
    NoteOff(DrawnNote);
    DrawnNote = {};
    AuditionColumnOff();
  }
  // SelEnd is below SelStart only if this press set a new start, so that selection is dropped. A
  // finished one that was merely being extended keeps its old end.
  if (gesture == BoardGesture::kSelect && SelEnd < SelStart) SelStart = SelEnd = -1;
  // The frame or rubber band drawn over the board must go.
  return gesture == BoardGesture::kDraw || gesture == BoardGesture::kSelect
             ? BoardUpdate::kRedrawBoard
             : BoardUpdate::kNothing;
}

// Returns true, with label filled in, only when the pointer enters another view column; otherwise
// label is left untouched.
bool Composer::HoverOverBoard(double x, std::string& label) {
  if (ToolMode != kDrawMode) return false;
  HoverColumn = static_cast<int16_t>(Clamp(BoardCellAt(x), 0, LastViewColumn));
  if (HoverColumn == LastHoverColumn) return false;
  label = NoteNameAt(ScrollColumn + HoverColumn);
  LastHoverColumn = HoverColumn;
  return true;
}

bool Composer::PressTopBar(double x) {
  if (IsPlaying) return false;
  StartColumn = static_cast<int16_t>(ScrollColumn + Clamp(BoardCellAt(x), 0, LastViewColumn));
  return true;
}

// Sounds the other visible tracks' notes at the pressed column; PressBoard has already handled the
// edit track. Each note is stored with its instrument so that AuditionColumnOff can select the
// same channel and instrument to end it.
void Composer::AuditionColumnOn() {
  const int column = ScrollColumn + AuditionColumn;
  for (int t = 0; t < kTrackCount; ++t) {
    AuditionNotes[t] = {};
    if (t == EditTrack || !TrackVisible[t] || column < 0 || column > kLastColumn) continue;
    const int16_t cell = NoteGrid[t][column];
    if (!HoldsNote(cell)) continue;
    const int16_t instrument = InstrumentGrid[t][column];
    CurrentChannel = static_cast<int16_t>(t);
    SelectInstrument(instrument);
    AuditionNotes[t] = {NoteOn(RowOfCell(cell)), instrument};
  }
}

void Composer::AuditionColumnOff() {
  // Ends what the press sounded, wherever it went, even if the column or a hide box changed.
  for (int t = 0; t < kTrackCount; ++t) {
    if (!AuditionNotes[t].Note.Sounding()) continue;
    CurrentChannel = static_cast<int16_t>(t);
    SelectInstrument(AuditionNotes[t].Instrument);
    NoteOff(AuditionNotes[t].Note);
    AuditionNotes[t] = {};
  }
}

void Composer::DrawNote(int first, int last, int row) {
  if (row < 0 || row >= kRowCount || first < 0 || first > kLastColumn) return;
  // A last column left of first gives a one-cell note, and the end is cut at the song's last
  // column.
  last = std::min(std::max(last, first), kLastColumn);
  std::lock_guard lock(SongLock);
  WriteNote(*this, EditTrack, row, first, last - first + 1, TrackInstrument[EditTrack]);
  // The new note may cover the front of an older one. If that ran from 10 to 20 and columns 8 to
  // 12 are drawn, the held cell at 13 has to become a first cell.
  SplitHeldCell(*this, EditTrack, last + 1);
}

// Removes the whole note whichever of its cells was hit. For a note on columns 4 to 6 hit at 6,
// the walk left stops at 4, then 4, 5 and 6 are emptied.
bool Composer::EraseNoteAt(int column) {
  if (column < 0 || column > kLastColumn || !HoldsNote(NoteGrid[EditTrack][column])) return false;
  TrackRow& notes = NoteGrid[EditTrack];
  // A held cell with no note before it (a damaged file) begins its note itself.
  while (column > 0 && IsHeldCell(notes[column]) && HoldsNote(notes[column - 1])) --column;
  std::lock_guard lock(SongLock);
  // The first cell is emptied before any test because it is normally not a held one; the held
  // cells after it mark how far the note runs.
  do {
    notes[column] = kEmptyCell;
    InstrumentGrid[EditTrack][column] = 0;
    ++column;
  } while (column <= kLastColumn && IsHeldCell(notes[column]));
  return true;
}

// The name comes from the instrument stored with the cell, not the track's present choice. An
// empty column or an instrument number outside the list gives an empty string.
std::string Composer::NoteNameAt(int column) const {
  if (column < 0 || column > kLastColumn || !HoldsNote(NoteGrid[EditTrack][column])) return {};
  const int instrument = InstrumentGrid[EditTrack][column];
  if (instrument < 0 || instrument >= kInstrumentCount) return {};
  return InstrumentList()[instrument];
}

}  // namespace orvane::composer
