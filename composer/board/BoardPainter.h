#pragma once
// Renders the board into one persistent image and keeps the one saved strip (swapScreen_) with
// which temporary marks are drawn over a restored copy instead of a full redraw. QtGui only, so
// it can be drawn and inspected without a widget. All coordinates are logical board pixels; the
// image carries the screen's device pixel ratio.
#include <QImage>
#include <QRect>
#include <vector>

#include "core/Composer.h"
#include "model/Tables.h"

namespace orvane::composer {

class BoardPainter {
 public:
  BoardPainter();

  // Sizes the board for LastViewColumn 0.. and LastViewRow 0..; the saved strip is lost.
  void Resize(int lastViewColumn, int lastViewRow, qreal devicePixelRatio = 1.0);

  int Width() const { return boardWidth_; }    // W, logical pixels
  int Height() const { return boardHeight_; }  // H, logical pixels
  const QImage& Image() const { return board_; }

  // Whole board from the model; sharpRow[r] is true when board row r shows a sharp row.
  void RedrawBoard(const Composer& composer, const std::vector<bool>& sharpRow);

  // Plain copies between the board and swapScreen_'s top-left corner.
  void GetRow(int boardRow);
  void PutRow(int boardRow);
  void GetColumn(int boardColumn);
  void PutColumn(int boardColumn);
  void GetBox();
  void PutBox();

  // Temporary marks; each returns the rectangle it touched, for a partial repaint.
  // The frame of a note being drawn from anchorColumn to dragColumn on boardRow.
  QRect DrawPressedCell(int boardColumn, int boardRow, Rgb editTrackColor);
  QRect DrawNoteFrame(int anchorColumn, int dragColumn, int boardRow, Rgb editTrackColor);
  // The selection rubber band from anchorColumn to dragColumn, full height, in blue.
  QRect DrawSelectionBand(int anchorColumn, int dragColumn);
  // The play cursor over board column 0..LastViewColumn, full height, in green: blended at
  // 100 of 255, or a hatched outline.
  QRect DrawPlayCursor(int boardColumn, bool blend);

  // Rectangles the strip copies cover, for a partial repaint.
  QRect RowRect(int boardRow) const;
  QRect ColumnRect(int boardColumn) const;

 private:
  void CopyRect(const QImage& from, QRect source, QImage& to, QPoint target);

  int boardWidth_ = 0;
  int boardHeight_ = 0;
  QImage board_;
  QImage swapScreen_;
};

}  // namespace orvane::composer
