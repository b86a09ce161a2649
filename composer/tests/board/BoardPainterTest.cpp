// The board image as RedrawBoard paints it, checked pixel by pixel without a widget.
#include <QTest>

#include "board/BoardPainter.h"
#include "core/Composer.h"
#include "model/NoteWriter.h"

using namespace orvane::composer;

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBeat(68, 204, 255);
const QColor kShade(224, 224, 224);

// pixelColor counts real image pixels, which match logical coordinates only at a device pixel
// ratio of 1.
QColor Pixel(const BoardPainter& painter, int x, int y) { return painter.Image().pixelColor(x, y); }

// Compares channel by channel with some slack, since blending rounds and an exact match would tie
// the tests to one rounding.
bool Near(QColor a, QColor b, int tolerance = 2) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor Of(Rgb rgb) { return QColor(rgb.Red, rgb.Green, rgb.Blue); }

// A 40 x 25 cell board over an empty song, nothing selected, start position right of the view.
struct Board {
  Composer Song;
  BoardPainter Painter;
  // One flag per board row, counted from the top of the view: Sharp[3] shades y 48 to 63.
  std::vector<bool> Sharp = std::vector<bool>(25, false);
  // Resize takes the last column and row, so 39 and 24 give 40 by 25 cells, and ViewEndColumn is
  // inclusive in the same way. With TopRow 55, song row 57 appears on board row 2, at y 32 to 47.
  Board() {
    Painter.Resize(39, 24);
    Song.StartColumn = 999;
    Song.ScrollColumn = 0;
    Song.ViewEndColumn = 39;
    Song.TopRow = 55;
  }
  // Moves both ends of the view together, so it stays 40 columns wide. The image changes only at
  // the next Redraw.
  void Scroll(int column) {
    Song.ScrollColumn = static_cast<int16_t>(column);
    Song.ViewEndColumn = static_cast<int16_t>(column + 39);
  }
  void Redraw() { Painter.RedrawBoard(Song, Sharp); }
};

}  // namespace

// Qt Test runs the private slots as tests, and BeatLines_data supplies the rows for BeatLines.
// Apart from the size test, each test builds its own Board, sets the song state and calls Redraw
// before it looks at pixels.
class BoardPainterTest : public QObject {
  Q_OBJECT
 private slots:
  void SizeFollowsTheView() {
    BoardPainter painter;
    painter.Resize(39, 24);
    // 40 cells of 16 pixels plus one closing line make 641, and 25 cells make 401.
    QCOMPARE(painter.Width(), 641);
    QCOMPARE(painter.Height(), 401);
    QCOMPARE(painter.Image().size(), QSize(641, 401));
    QVERIFY(painter.Image().format() == QImage::Format_RGB32);
    // High-DPI: twice the pixels, the same logical geometry.
    painter.Resize(39, 24, 2.0);
    QCOMPARE(painter.Width(), 641);
    QCOMPARE(painter.Image().size(), QSize(1282, 802));
    QCOMPARE(painter.Image().devicePixelRatio(), 2.0);
  }

  void BeatLines_data() {
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("from column 0, right edge included") << 0 << QList<int>{0, 64, 128, 576, 640};
    QTest::newRow("scrolled by one") << 1 << QList<int>{48, 112, 624};
    QTest::newRow("scrolled by three") << 3 << QList<int>{16, 80, 592};
  }
  void BeatLines() {
    QFETCH(int, scroll);
    QFETCH(QList<int>, lines);
    Board board;
    board.Scroll(scroll);
    board.Redraw();
    for (int x = 0; x < board.Painter.Width(); ++x) {
      // A line belongs to a song column divisible by 4, hence the scroll added to the view column.
      // Scrolled by one, the first is song column 4 at x 48.
      const bool line = (x % 16 == 0) && ((x / 16 + scroll) % 4 == 0);
      QCOMPARE(Pixel(board.Painter, x, 200), line ? kBeat : kWhite);
    }
    for (int x : lines) QCOMPARE(Pixel(board.Painter, x, 400), kBeat);
  }

  void SharpRowsAreShadedUnderTheLines() {
    Board board;
    board.Sharp[3] = true;
    board.Redraw();
    QCOMPARE(Pixel(board.Painter, 5, 48), kShade);
    QCOMPARE(Pixel(board.Painter, 5, 63), kShade);
    QCOMPARE(Pixel(board.Painter, 5, 64), kWhite);
    QCOMPARE(Pixel(board.Painter, 5, 47), kWhite);
    QCOMPARE(Pixel(board.Painter, 64, 50), kBeat);
  }

  void NoteBegunLeftOfTheViewIsDrawnFromTheEdge() {
    Board board;
    WriteNote(board.Song, 0, 57, 10, 11, 0);  // columns 10..20 on board row 2
    board.Scroll(15);
    board.Redraw();
    const QColor red = Of(TrackColor(0));
    const int y = 16 * 2 + 8;
    QCOMPARE(Pixel(board.Painter, 1, y), kWhite);
    // The visible part is inset 2 pixels from the edge of the view. It ends with column 20, view
    // column 5, whose cell covers x 80 to 95, so 94 is the last red pixel.
    QCOMPARE(Pixel(board.Painter, 2, y), red);
    QCOMPARE(Pixel(board.Painter, 94, y), red);
    QCOMPARE(Pixel(board.Painter, 95, y), kWhite);
    // 2 pixels in from the top of the row, 1 short of its bottom.
    QCOMPARE(Pixel(board.Painter, 50, 33), kWhite);
    QCOMPARE(Pixel(board.Painter, 50, 34), red);
    QCOMPARE(Pixel(board.Painter, 50, 46), red);
    QCOMPARE(Pixel(board.Painter, 50, 47), kWhite);
  }

  void EditTrackLiesOnTopAndHiddenTracksAreNotDrawn() {
    Board board;
    WriteNote(board.Song, 0, 60, 4, 1, 0);
    WriteNote(board.Song, 1, 60, 4, 2, 0);
    WriteNote(board.Song, 2, 62, 8, 1, 0);
    board.Song.EditTrack = 0;
    board.Redraw();
    QCOMPARE(Pixel(board.Painter, 70, 16 * 5 + 8), Of(TrackColor(0)));
    // x 86 lies in column 5, which only the longer note of track 1 covers. The light colour marks
    // a track that is not being edited.
    QCOMPARE(Pixel(board.Painter, 86, 16 * 5 + 8), Of(TrackLightColor(1)));
    QCOMPARE(Pixel(board.Painter, 134, 16 * 7 + 8), Of(TrackLightColor(2)));

    // With the edit track changed, track 1 covers column 4 in its full colour, where track 0 lay
    // on top before.
    board.Song.EditTrack = 1;
    board.Song.TrackVisible[2] = false;
    board.Redraw();
    QCOMPARE(Pixel(board.Painter, 70, 16 * 5 + 8), Of(TrackColor(1)));
    QCOMPARE(Pixel(board.Painter, 134, 16 * 7 + 8), kWhite);
  }

  void HatchedSelectionAndStartTint() {
    Board board;
    board.Song.SelStart = 5;
    board.Song.SelEnd = 5;
    board.Song.StartColumn = 20;
    board.Redraw();
    const QColor blue(0, 0, 255), red(255, 0, 0);
    // Outlines through both corners: x 80 and 96 for the selection, 320 and 336 for the start.
    for (int y : {0, 100, 400}) {
      QCOMPARE(Pixel(board.Painter, 80, y), blue);
      QCOMPARE(Pixel(board.Painter, 96, y), blue);
      QCOMPARE(Pixel(board.Painter, 320, y), red);
      QCOMPARE(Pixel(board.Painter, 336, y), red);
    }
    QCOMPARE(Pixel(board.Painter, 79, 100), kWhite);
    QCOMPARE(Pixel(board.Painter, 97, 100), kWhite);
    // Cross-hatched inside: some pixels blue, some left as they were.
    int hatched = 0, clear = 0;
    // The area has 480 pixels, and the low limits below leave the exact hatch pattern open.
    for (int y = 10; y < 42; ++y)
      for (int x = 81; x < 96; ++x) (Pixel(board.Painter, x, y) == blue ? hatched : clear)++;
    QVERIFY(hatched > 20);
    QVERIFY(clear > 20);
  }

  void BlendedTints() {
    Board board;
    board.Song.UseAlphaBlending = true;
    board.Song.SelStart = 5;
    board.Song.SelEnd = 5;
    board.Redraw();
    // 100/255 blue over white, 17 pixels wide.
    const QColor blended(155, 155, 255);
    QVERIFY(Near(Pixel(board.Painter, 80, 200), blended));
    QVERIFY(Near(Pixel(board.Painter, 96, 200), blended));
    QCOMPARE(Pixel(board.Painter, 79, 200), kWhite);
    QCOMPARE(Pixel(board.Painter, 97, 200), kWhite);

    // The start tint goes over the selection: red over blue over white.
    board.Song.StartColumn = 5;
    board.Redraw();
    // Each blend keeps 155/255 of what lies below: red is 100 + 155 * 155 / 255 = 194, green 155 *
    // 155 / 255 = 94 and blue 255 * 155 / 255 = 155.
    QVERIFY(Near(Pixel(board.Painter, 88, 200), QColor(194, 94, 155), 3));
    QVERIFY(Near(Pixel(board.Painter, 96, 200), blended));  // the start tint is 16 wide
  }

  void SelectionAcrossTheViewTintsTheWholeWidth() {
    Board board;
    board.Song.UseAlphaBlending = true;
    board.Scroll(100);
    board.Song.SelStart = 50;
    board.Song.SelEnd = 500;
    board.Song.StartColumn = 99;  // left of the view: no red
    board.Redraw();
    QVERIFY(Near(Pixel(board.Painter, 1, 10), QColor(155, 155, 255)));
    QVERIFY(Near(Pixel(board.Painter, 639, 10), QColor(155, 155, 255)));
    // Blending leaves white at red 155 and the beat colour at about 41, so a limit of 160 holds on
    // and off the lines.
    for (int x = 0; x < 641; x += 7) QVERIFY(Pixel(board.Painter, x, 3).red() < 160);
  }

  void StripCopiesRestoreWhatWasSaved() {
    Board board;
    WriteNote(board.Song, 0, 57, 3, 4, 0);
    board.Redraw();
    const QImage before = board.Painter.Image().copy();
    board.Painter.GetRow(2);
    board.Painter.DrawPressedCell(10, 2, TrackColor(0));
    board.Painter.DrawNoteFrame(10, 20, 2, TrackColor(0));
    // Without a visible change here, the restore check below would prove nothing.
    QVERIFY(board.Painter.Image() != before);
    board.Painter.PutRow(2);
    QCOMPARE(board.Painter.Image(), before);

    board.Painter.GetColumn(7);
    // The band covers columns 6 to 8, but only the strip for column 7 was saved, so the left
    // outline at x 96 survives PutColumn.
    board.Painter.DrawSelectionBand(6, 8);
    QVERIFY(board.Painter.Image() != before);
    board.Painter.PutColumn(7);
    QVERIFY(board.Painter.Image().pixelColor(6 * 16, 100) ==
            QColor(0, 0, 255));  // outside the strip
    board.Painter.GetBox();
    board.Painter.DrawSelectionBand(1, 30);
    board.Painter.PutBox();
    QVERIFY(board.Painter.Image().pixelColor(16, 100) != QColor(0, 0, 255));
  }

  void NoteFrameIsAnOutlineOverABlankedRow() {
    Board board;
    WriteNote(board.Song, 1, 57, 0, 40, 0);  // another track's note under the whole row
    board.Song.EditTrack = 0;
    board.Redraw();
    board.Painter.GetRow(2);
    const QRect touched = board.Painter.DrawNoteFrame(3, 5, 2, TrackColor(0));
    const QColor red = Of(TrackColor(0));
    QCOMPARE(Pixel(board.Painter, 50, 34), red);                     // outline top at 16 * 3 + 2
    QCOMPARE(Pixel(board.Painter, 60, 40), kWhite);                  // blanked inside
    QCOMPARE(Pixel(board.Painter, 94, 40), red);                     // right side at 16 * 5 + 14
    QCOMPARE(Pixel(board.Painter, 96, 40), Of(TrackLightColor(1)));  // beyond the frame
    // The returned rectangle must take in the cells of the frame: columns 3 to 5 span x 48 to 95,
    // and y runs from 32 to 46.
    QVERIFY(touched.contains(QRect(48, 32, 48, 15)));
  }
};

QTEST_MAIN(BoardPainterTest)
#include "BoardPainterTest.moc"
