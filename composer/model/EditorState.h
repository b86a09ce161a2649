#pragma once
// View and editing state of the board. Start values are those of a 40 x 25 cell board;
// the window's first layout replaces the sizes and keeps ScrollColumn and TopRow.
#include <cstdint>

#include "model/SongModel.h"

namespace orvane::composer {

struct ViewState {
  int16_t ScrollColumn = 0;      // song column in the board's left-most column
  int16_t LastViewColumn = 39;   // board columns on screen minus one
  int16_t ViewEndColumn = 39;    // ScrollColumn + LastViewColumn, at most 999
  int16_t HalfViewColumns = 20;  // (LastViewColumn + 1) / 2
  int16_t TopRow = 55;           // row in the board's top row
  int16_t LastViewRow = 24;      // board rows on screen minus one
  int16_t ViewEndRow = 79;       // TopRow + LastViewRow, at most 127
  int16_t HalfViewRows = 12;     // (LastViewRow + 1) / 2
};

enum ToolModes : int16_t { kDrawMode = 0, kStartPositionMode = 1, kSelectMode = 2 };

struct EditState {
  int16_t EditTrack = 0;  // 0..7, the track drawing and the instrument box work on
  int16_t ToolMode = kDrawMode;
  int16_t StartColumn = 0;  // 0..999, where playback starts and pastes go
  int16_t SelStart = -1;    // first selected column, -1 when nothing is selected
  int16_t SelEnd = -1;      // last selected column, -1 when nothing is selected
  bool IsPlaying = false;
  bool IsLoading = true;  // set while the program sets the instrument box: no preview
  bool UseAlphaBlending = false;
  int16_t InstrumentBoxIndex = 0;  // the instrument box's entry, 0..174
  TrackFlags TrackVisible{true, true, true, true,
                          true, true, true, true};  // the hide boxes, inverted

  bool HasSelection() const { return SelStart >= 0; }
};

// The column clipboard; clipboard column k stands for song column SelStart + k of the last copy.
struct Clipboard {
  Grid ClipNotes;
  Grid ClipInstruments;
  int16_t ClipWidth = 0;  // columns in use minus one

  Clipboard() {
    for (auto& t : ClipNotes) t.fill(kEmptyCell);
    for (auto& t : ClipInstruments) t.fill(0);
  }
};

}  // namespace orvane::composer
