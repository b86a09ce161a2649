/*
 * Paints the board into an off-screen image, board_, and keeps a second image of the same size,
 * swapScreen_, for pixels that a temporary mark will cover. RedrawBoard rebuilds the picture from
 * the song in layers: shaded rows, beat lines, notes, selection, start column. The Draw methods
 * then mark that same picture and return the logical rectangle to refresh. A Get call before a
 * mark and the matching Put after it bring the old pixels back. Resize blanks both images, so
 * RedrawBoard has to follow it.
 */
#include "board/BoardPainter.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "board/BoardGeometry.h"

namespace orvane::composer {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kSharpRowShade(224, 224, 224);
const QColor kBeatLine(68, 204, 255);
const QColor kSelectionTint(0, 0, 255);
const QColor kStartTint(255, 0, 0);
const QColor kPlayCursorColour(0, 255, 0);
constexpr int kTintAlpha = 100;  // of 255

QColor ToColor(Rgb rgb) { return QColor(rgb.Red, rgb.Green, rgb.Blue); }

// Filled rectangle with both corners included.
void FillCorners(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour) {
  if (x2 < x1 || y2 < y1) return;
  painter.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
}

// Outline through both corners, one pixel wide, with the painter's current brush inside.
void OutlineCorners(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour) {
  // Pen width 0 is cosmetic: one device pixel at every ratio. drawRect with such a pen covers one
  // pixel more than the given width and height, which is why the plain differences reach the
  // second corner.
  painter.setPen(QPen(colour, 0));
  painter.drawRect(QRect(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)));
}

// The image's pixels, taken once per drawing: QImage::scanLine checks for sharing on every call,
// which costs more than the pixels of a small note bar.
struct Raster {
  // bits() detaches the image if it is shared, so the pointer stays good only until the image is
  // replaced or shared and written again. Take a new Raster for each drawing and don't keep it
  // across Resize.
  explicit Raster(QImage& image)
      : Bits(image.bits()),
        Stride(image.bytesPerLine()),
        Ratio(image.devicePixelRatio()),
        Width(image.width()),
        Height(image.height()) {}
  QRgb* Line(int y) const { return reinterpret_cast<QRgb*>(Bits + y * Stride); }
  uchar* Bits;
  qsizetype Stride;
  qreal Ratio;
  int Width, Height;
};

// The device pixels of the rectangle through both corners (logical pixels), cut to the image.
struct DeviceSpan {
  int Left, Right, Top, Bottom;  // inclusive; empty when Left > Right or Top > Bottom
};
DeviceSpan DeviceRect(const Raster& raster, int x1, int y1, int x2, int y2) {
  const qreal ratio = raster.Ratio;
  // The far edge is rounded as the start of the next pixel, less one, so neighbouring rectangles
  // neither overlap nor leave a gap. At ratio 1.5, 0..15 becomes 0..23 and 16..31 starts at 24.
  return {std::max(0, qRound(x1 * ratio)), std::min(raster.Width - 1, qRound((x2 + 1) * ratio) - 1),
          std::max(0, qRound(y1 * ratio)),
          std::min(raster.Height - 1, qRound((y2 + 1) * ratio) - 1)};
}

// Opaque fills go straight into the scanlines: a full board holds thousands of note bars, and
// a painter's per-call cost would outweigh the pixels.
void SolidFill(const Raster& raster, int x1, int y1, int x2, int y2, const QColor& colour) {
  const DeviceSpan span = DeviceRect(raster, x1, y1, x2, y2);
  if (span.Left > span.Right) return;
  const QRgb rgb = colour.rgb();
  for (int y = span.Top; y <= span.Bottom; ++y)
    std::fill_n(raster.Line(y) + span.Left, span.Right - span.Left + 1, rgb);
}

// Diagonal cross-hatch over the rectangle through both corners (logical pixels): lines where
// x - y and x + y + 1 are multiples of 8 in device pixels, anchored at the image's corner. Written
// straight into the scanlines, which costs a fraction of a pattern brush on a large board.
void CrossHatch(const Raster& raster, int x1, int y1, int x2, int y2, const QColor& colour) {
  const DeviceSpan span = DeviceRect(raster, x1, y1, x2, y2);
  const QRgb rgb = colour.rgb();
  for (int y = span.Top; y <= span.Bottom; ++y) {
    QRgb* line = raster.Line(y);
    // Each scanline meets the two diagonals at two remainders of 8. The start is the first x from
    // Left on with that remainder; the added 8 is needed because % can give a negative result. For
    // y = 3 and Left = 10 the remainders 3 and 4 start at x = 11 and 12.
    for (int first : {y % 8, 7 - y % 8})
      for (int x = span.Left + ((first - span.Left) % 8 + 8) % 8; x <= span.Right; x += 8)
        line[x] = rgb;
  }
}

}  // namespace

BoardPainter::BoardPainter() { Resize(39, 24); }

void BoardPainter::Resize(int lastViewColumn, int lastViewRow, qreal devicePixelRatio) {
  boardWidth_ = BoardWidth(lastViewColumn);
  boardHeight_ = BoardHeight(lastViewRow);
  const QSize device(qRound(boardWidth_ * devicePixelRatio),
                     qRound(boardHeight_ * devicePixelRatio));
  // RGB32 is required: Raster reads the pixels as QRgb and CopyRect counts 4 bytes for each.
  board_ = QImage(device, QImage::Format_RGB32);
  board_.setDevicePixelRatio(devicePixelRatio);
  board_.fill(kWhite);
  swapScreen_ = QImage(device, QImage::Format_RGB32);
  swapScreen_.setDevicePixelRatio(devicePixelRatio);
  swapScreen_.fill(kWhite);
}

void BoardPainter::RedrawBoard(const Composer& song, const std::vector<bool>& sharpRow) {
  // Undoes BoardWidth: 641 pixels give (641 - 17) / 16 = 39.
  const int lastViewColumn = (boardWidth_ - 17) / kCellSize;
  const int lastViewRow = (boardHeight_ - 17) / kCellSize;
  const int scroll = song.ScrollColumn;
  const int viewEnd = std::min<int>(song.ViewEndColumn, kLastViewableColumn);

  // White, with the sharp rows shaded: each scanline is written once, straight into the image.
  const Raster raster(board_);
  const QRgb white = kWhite.rgb(), shade = kSharpRowShade.rgb();
  for (int y = 0; y < raster.Height; ++y) {
    // Goes from device to logical pixels first, then to cells: at ratio 2, y = 50 is logical 25,
    // in row 1. The extra bottom line falls in row lastViewRow + 1 and so stays white.
    const int row = static_cast<int>(y / raster.Ratio) / kCellSize;
    const bool sharp =
        row <= lastViewRow && row < static_cast<int>(sharpRow.size()) && sharpRow[row];
    std::fill_n(raster.Line(y), raster.Width, sharp ? shade : white);
  }
  // One step past the last column, so that the right edge line can be a beat line too. With scroll
  // 2 the lines stand at b = 2, 6, 10 and so on.
  for (int b = 0; b <= lastViewColumn + 1; ++b)
    if ((b + scroll) % 4 == 0)
      SolidFill(raster, kCellSize * b, 0, kCellSize * b, boardHeight_ - 1, kBeatLine);

  // The edit track goes last so that its notes lie on top.
  std::vector<int> order;
  for (int t = 0; t < kTrackCount; ++t)
    if (t != song.EditTrack) order.push_back(t);
  order.push_back(song.EditTrack);
  for (int t : order) {
    if (!song.TrackVisible[t]) continue;
    const QColor colour = ToColor(t == song.EditTrack ? TrackColor(t) : TrackLightColor(t));
    const auto& cells = song.NoteGrid[t];
    for (int c = scroll; c <= viewEnd; ++c) {
      if (!HoldsNote(cells[c])) continue;
      // A note and the held cells after it become one bar, without seams at the cell borders. With
      // scroll 0, a note in column 5 held through 7 fills x = 82..126; c then jumps to 7 so that
      // the loop goes on at 8.
      int c2 = c;
      while (c2 < viewEnd && IsHeldCell(cells[c2 + 1])) ++c2;
      const int row = RowOfCell(cells[c]);
      // Rows scrolled out of view need no test here, since DeviceRect cuts the bar to the image
      // and leaves nothing to fill.
      SolidFill(raster, kCellSize * (c - scroll) + 2, kCellSize * (row - song.TopRow) + 2,
                kCellSize * (c2 - scroll) + 14, kCellSize * (row - song.TopRow) + 14, colour);
      c = c2;
    }
  }

  QPainter painter(&board_);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const bool blend = song.UseAlphaBlending;
  // A negative SelStart means no selection is drawn. One that is partly in view is cut at the
  // board's edges: columns 8..12 with scroll 10 give left = 0 and right = 48.
  if (song.SelStart >= 0 && song.SelStart <= viewEnd && song.SelEnd >= scroll) {
    const int left = song.SelStart < scroll ? 0 : kCellSize * (song.SelStart - scroll);
    const int right =
        song.SelEnd > viewEnd ? boardWidth_ - 1 : kCellSize * (song.SelEnd - scroll) + 16;
    if (blend) {
      QColor tint = kSelectionTint;
      tint.setAlpha(kTintAlpha);
      FillCorners(painter, left, 0, right, boardHeight_ - 1, tint);
    } else {
      CrossHatch(raster, left, 0, right, boardHeight_ - 1, kSelectionTint);
      // The painter has no brush set, so the outline leaves the hatching inside it visible.
      OutlineCorners(painter, left, 0, right, boardHeight_ - 1, kSelectionTint);
    }
  }
  if (song.StartColumn >= scroll && song.StartColumn <= scroll + lastViewColumn) {
    const int x = kCellSize * (song.StartColumn - scroll);
    if (blend) {
      QColor tint = kStartTint;
      tint.setAlpha(kTintAlpha);
      FillCorners(painter, x, 0, x + 15, boardHeight_ - 1, tint);
    } else {
      CrossHatch(raster, x, 0, x + 16, boardHeight_ - 1, kStartTint);
      OutlineCorners(painter, x, 0, x + 16, boardHeight_ - 1, kStartTint);
    }
  }
}

// Draws over whatever the column shows, so a second blended call without restoring the column
// deepens the tint. The returned rectangle is 17 wide to include the outline's right edge at x +
// 16.
QRect BoardPainter::DrawPlayCursor(int boardColumn, bool blend) {
  QPainter painter(&board_);
  const int x = kCellSize * boardColumn;
  if (blend) {
    QColor tint = kPlayCursorColour;
    tint.setAlpha(kTintAlpha);
    FillCorners(painter, x, 0, x + 15, boardHeight_ - 1, tint);
  } else {
    painter.setBrush(QBrush(kPlayCursorColour, Qt::DiagCrossPattern));
    OutlineCorners(painter, x, 0, x + 16, boardHeight_ - 1, kPlayCursorColour);
  }
  return ColumnRect(boardColumn);
}

void BoardPainter::CopyRect(const QImage& from, QRect source, QImage& to, QPoint target) {
  const qreal ratio = board_.devicePixelRatio();
  source = source.intersected(QRect(0, 0, boardWidth_, boardHeight_));
  if (source.isEmpty()) return;
  const int sx = qRound(source.x() * ratio), sy = qRound(source.y() * ratio);
  const int tx = qRound(target.x() * ratio), ty = qRound(target.y() * ratio);
  // The size comes from the rounded edges, not from a rounded width, so the copy ends on the same
  // device pixel as the area drawn at fractional ratios.
  int width = qRound((source.x() + source.width()) * ratio) - sx;
  int height = qRound((source.y() + source.height()) * ratio) - sy;
  // Limits the copy to what both images hold; with the test below, a negative target copies
  // nothing instead of writing before the pixels.
  width = std::min({width, from.width() - sx, to.width() - tx});
  height = std::min({height, from.height() - sy, to.height() - ty});
  if (width <= 0 || height <= 0 || tx < 0 || ty < 0) return;
  const uchar* fromPixels = from.constBits() + sy * from.bytesPerLine() + 4 * sx;
  uchar* toPixels = to.bits() + ty * to.bytesPerLine() + 4 * tx;
  // Goes line by line because a scanline may be longer than the part copied. memcpy needs separate
  // memory, so from and to must be different images.
  for (int y = 0; y < height; ++y)
    std::memcpy(toPixels + y * to.bytesPerLine(), fromPixels + y * from.bytesPerLine(),
                4 * size_t(width));
}

// 15 of the cell's 16 pixel rows, enough for DrawNoteFrame, whose lowest pixel is at y + 14.
QRect BoardPainter::RowRect(int boardRow) const {
  return QRect(0, kCellSize * boardRow, boardWidth_, 15);
}
QRect BoardPainter::ColumnRect(int boardColumn) const {
  return QRect(kCellSize * boardColumn, 0, 17, boardHeight_);
}

// The Get methods all save to the top left corner of swapScreen_, so each overwrites the one
// before. A Put is right only after the Get of the same kind, with no other Get or Resize between.
void BoardPainter::GetRow(int boardRow) {
  CopyRect(board_, RowRect(boardRow), swapScreen_, {0, 0});
}
void BoardPainter::PutRow(int boardRow) {
  CopyRect(swapScreen_, QRect(0, 0, boardWidth_, 15), board_, {0, kCellSize * boardRow});
}
void BoardPainter::GetColumn(int boardColumn) {
  CopyRect(board_, ColumnRect(boardColumn), swapScreen_, {0, 0});
}
void BoardPainter::PutColumn(int boardColumn) {
  CopyRect(swapScreen_, QRect(0, 0, 17, boardHeight_), board_, {kCellSize * boardColumn, 0});
}
void BoardPainter::GetBox() {
  CopyRect(board_, QRect(0, 0, boardWidth_, boardHeight_), swapScreen_, {0, 0});
}
void BoardPainter::PutBox() {
  CopyRect(swapScreen_, QRect(0, 0, boardWidth_, boardHeight_), board_, {0, 0});
}

QRect BoardPainter::DrawPressedCell(int boardColumn, int boardRow, Rgb editTrackColor) {
  QPainter painter(&board_);
  const int x = kCellSize * boardColumn, y = kCellSize * boardRow;
  // Starting at x + 1 and y + 1 spares the beat line on the cell's left edge. The white hides any
  // note or tint, and the outline goes on top of it.
  FillCorners(painter, x + 1, y + 1, x + 15, y + 15, kWhite);
  OutlineCorners(painter, x + 2, y + 2, x + 14, y + 14, ToColor(editTrackColor));
  return QRect(x, y, kCellSize, kCellSize);
}

// dragColumn must not lie left of anchorColumn: FillCorners would paint nothing and the outline
// would shrink to a vertical line.
QRect BoardPainter::DrawNoteFrame(int anchorColumn, int dragColumn, int boardRow,
                                  Rgb editTrackColor) {
  QPainter painter(&board_);
  const int x1 = kCellSize * anchorColumn, x2 = kCellSize * dragColumn, y = kCellSize * boardRow;
  FillCorners(painter, x1 + 1, y + 1, x2 + 14, y + 14, kWhite);
  OutlineCorners(painter, x1 + 2, y + 2, x2 + 14, y + 14, ToColor(editTrackColor));
  return RowRect(boardRow);
}

QRect BoardPainter::DrawSelectionBand(int anchorColumn, int dragColumn) {
  QPainter painter(&board_);
  OutlineCorners(painter, kCellSize * anchorColumn, 0, kCellSize * dragColumn + 16,
                 boardHeight_ - 1, kSelectionTint);
  // Covers the outline exactly: columns 2 to 4 draw x = 32..80 and return a width of 49. The
  // columns must be in rising order here too, or the width can turn negative.
  return QRect(kCellSize * anchorColumn, 0, kCellSize * (dragColumn - anchorColumn) + 17,
               boardHeight_);
}

}  // namespace orvane::composer
