#pragma once
// State of a mouse gesture on the board and what the board must draw after each event.
// Board columns and rows count from the board's left and top edge: column 0..LastViewColumn,
// row 0..LastViewRow.
#include <array>
#include <cstdint>

#include "model/SongModel.h"
#include "model/SoundingNote.h"

namespace orvane::composer {

// The button of a press or release. A press of several buttons at once counts as kOtherButton.
enum class BoardButton { kLeft, kRight, kOther };

// What the board draws after a mouse event; the positions to draw come from MouseState.
enum class BoardUpdate {
  kNothing,          // the event changed nothing on the board
  kRedrawBoard,      // RedrawBoard
  kStartNoteFrame,   // GetRow(PressRow); blank cell (AnchorColumn, PressRow); its outline
  kMoveNoteFrame,    // PutRow(PressRow); blank and outline AnchorColumn..DragColumn on PressRow
  kStartRubberBand,  // RedrawBoard; GetBox; blue outline of AnchorColumn..DragColumn, full height
  kMoveRubberBand,   // PutBox; blue outline of AnchorColumn..DragColumn, full height
};

enum class BoardGesture : int16_t { kNone, kDraw, kSelect, kOther };

// A note sounded by a press, with the instrument its channel was given for it (-1: none).
struct AuditionNote {
  SoundingNote Note;
  int16_t Instrument = -1;
};

struct MouseState {
  bool MouseIsDown = false;  // a press began on the board and its release is still to come
  BoardButton PressButton = BoardButton::kLeft;  // the button that began the gesture
  BoardGesture Gesture = BoardGesture::kNone;
  int16_t PressColumn = 0;       // board column of the press, 0..LastViewColumn
  int16_t PressRow = 0;          // board row of the press, 0..LastViewRow
  int16_t AnchorColumn = 0;      // board column where the draw or select drag began
  int16_t DragColumn = 0;        // board column where the drag ends, AnchorColumn..LastViewColumn
  int16_t LastDragColumn = -1;   // unclamped board column of the last drag step handled
  int16_t HoverColumn = -1;      // board column under the pointer while no button is held
  int16_t LastHoverColumn = -1;  // the HoverColumn whose name InstLabel shows, -1 none yet
  int16_t AuditionColumn = 0;    // board column whose other-track notes sound for the press
  SoundingNote DrawnNote;        // the edit track's pitch sounding during a draw
  std::array<AuditionNote, kTrackCount> AuditionNotes{};  // per track, what the press sounded
};

// Board pixel (logical pixels from the board's left or top edge, fractions allowed) to board
// cell: rounded to the nearest pixel, halves to the even one, then divided by 16 toward zero,
// so -15..15 give 0. Values beyond +-100000 pixels (and NaN, as 0) are taken as +-100000.
int BoardCellAt(double pixel);

}  // namespace orvane::composer
