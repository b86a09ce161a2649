// Mouse editing on the real board widget with real press, move and release events: the messages
// a draw sends, erasing, selecting, the start position, the top bar and the hover name.
#include <QSignalSpy>
#include <QTest>

#include "board/TrackPanel.h"
#include "files/SongFile.h"
#include "midi/ShortMessages.h"
#include "model/NoteWriter.h"
#include "tests/board/WindowFixture.h"

using namespace orvane::composer;
using namespace orvane::composer::test;

namespace {

// The three messages that select an instrument, in the order they must go out: in MIDI the bank
// bytes take effect only with the program change that follows. The tests compare whole message
// lists, so the order counts here too.
std::vector<uint32_t> Program(int channel, int program) {
  return {PackBankSelectMsb(channel), PackBankSelectLsb(channel),
          PackProgramChange(channel, program)};
}

// Puts the parts one after another without sorting or dropping repeats, so an expected list can
// mix single messages with the triples of Program and still read in sending order.
std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

// Every test builds its own WindowFixture, so no song, tool or sent message carries over from one
// test to the next.
class MouseEditingTest : public QObject {
  Q_OBJECT
 private slots:
  // The expected messages follow from two rules: the channel is the track's index from 0, and the
  // pitch is 127 minus the grid row, so row 60 sounds as 67 and row 0 as 127.
  void DrawSoundsThePitchAndTheVisibleTracksUntilRelease() {
    WindowFixture fixture;
    Composer& core = fixture.Core();
    // Four columns from 3 cover 3 to 6, so the press in column 5 meets a held cell, not the note's
    // first one.
    WriteNote(core, 1, 60, 3, 4, 24);  // track 2 sounds in the pressed column, as Nylon Guitar
    WriteNote(core, 2, 0, 5, 1, 40);   // track 3 is hidden: silent
    WriteNote(core, 3, 0, 5, 1, 0);    // a note on row 0 sounds as well
    fixture.Window().Ui().Tracks->TrackHide[2]->click();
    // What start-up and the click on the hide button may have sent stays out of the comparison.
    fixture.Output.Sent.clear();
    QSignalSpy edited(&fixture.Window(), &MainWindow::songEdited);

    fixture.Press(Qt::LeftButton, WindowFixture::Cell(5, 3));
    const int row = core.TopRow + 3;
    // The edit track's note goes first and without a program change; the other sounding tracks
    // follow by index, each with its instrument set before its note.
    QCOMPARE(fixture.Output.Messages(), Join({{PackNoteOn(0, 127 - row, 127)},
                                              Program(1, 24),
                                              {PackNoteOn(1, 67, 127)},
                                              Program(3, 0),
                                              {PackNoteOn(3, 127, 127)}}));
    // Only the outline of the cell shows; the song is unchanged until the release.
    const QColor red(255, 0, 0);
    // Column 5 begins at x 80 and row 3 at y 48, so (82, 50) lies on the outline and (88, 56) in
    // the middle of the cell.
    QCOMPARE(fixture.BoardPixel(16 * 5 + 2, 16 * 3 + 2), red);
    QCOMPARE(fixture.BoardPixel(16 * 5 + 8, 16 * 3 + 8), QColor(Qt::white));
    QCOMPARE(core.NoteGrid[0][5], kEmptyCell);

    // The pointer also drops to row 6, yet the outline only grows to the right: the row stays that
    // of the press.
    fixture.Move(Qt::LeftButton, WindowFixture::Cell(8, 6));
    QCOMPARE(fixture.BoardPixel(16 * 8 + 14, 16 * 3 + 8), red);
    QCOMPARE(core.NoteGrid[0][6], kEmptyCell);
    fixture.Output.Sent.clear();
    fixture.Release(Qt::LeftButton, WindowFixture::Cell(8, 6));
    QCOMPARE(fixture.Output.Messages(), Join({{PackNoteOff(0, 127 - row)},
                                              Program(1, 24),
                                              {PackNoteOff(1, 67)},
                                              Program(3, 0),
                                              {PackNoteOff(3, 127)}}));
    // The first cell stores the row and the held cells the row plus 1000: a note on row 50 would
    // read 50, 1050, 1050, 1050.
    QCOMPARE(core.NoteGrid[0][5], int16_t(row));
    for (int c = 6; c <= 8; ++c) QCOMPARE(core.NoteGrid[0][c], int16_t(row + 1000));
    QCOMPARE(core.NoteGrid[0][9], kEmptyCell);
    QCOMPARE(edited.count(), 1);
    // The note is on the board in the edit track's colour.
    QCOMPARE(fixture.BoardPixel(16 * 7, 16 * 3 + 8), red);
  }

  // Qt Test calls this first and then runs DrawLengths once for each row. The columns first and
  // last, both included, must hold the note.
  void DrawLengths_data() {
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("press and release in one cell")
        << WindowFixture::Cell(4, 2) << WindowFixture::Cell(4, 2) << 4 << 4;
    QTest::newRow("release left of the press")
        << WindowFixture::Cell(10, 2) << WindowFixture::Cell(3, 2) << 10 << 10;
    // An x of 900 lies past the board, so the note is cut at the last visible column, 39.
    QTest::newRow("release beyond the right edge")
        << WindowFixture::Cell(37, 2) << QPointF(900, 30) << 37 << 39;
    // 640 / 16 is 40, one column too many: the extra pixel column that closes the grid has to
    // count as column 39.
    QTest::newRow("press on the last pixel column")
        << QPointF(640, 30) << QPointF(640, 30) << 39 << 39;
  }
  void DrawLengths() {
    QFETCH(QPointF, press);
    QFETCH(QPointF, release);
    QFETCH(int, first);
    QFETCH(int, last);
    WindowFixture fixture;
    Composer& core = fixture.Core();
    fixture.Press(Qt::LeftButton, press);
    fixture.Move(Qt::LeftButton, release);
    fixture.Release(Qt::LeftButton, release);
    for (int c = 0; c <= 40; ++c) {
      const bool inside = c >= first && c <= last;
      QCOMPARE(HoldsNote(core.NoteGrid[0][c]), inside);
    }
    QVERIFY(IsFirstCell(core.NoteGrid[0][first]));
  }

  void SecondButtonDuringADrawIsIgnored_data() {
    QTest::addColumn<bool>("leftReleasedFirst");
    QTest::newRow("right released first") << false;
    QTest::newRow("left released first") << true;
  }

  void SecondButtonDuringADrawIsIgnored() {
    QFETCH(bool, leftReleasedFirst);
    WindowFixture fixture;
    fixture.Output.Sent.clear();
    fixture.Press(Qt::LeftButton, WindowFixture::Cell(2, 2));
    fixture.Press(Qt::RightButton, WindowFixture::Cell(2, 2), Qt::LeftButton);
    if (leftReleasedFirst) {
      fixture.Release(Qt::LeftButton, WindowFixture::Cell(2, 2), Qt::RightButton);
      fixture.Release(Qt::RightButton, WindowFixture::Cell(2, 2));
    } else {
      fixture.Release(Qt::RightButton, WindowFixture::Cell(2, 2), Qt::LeftButton);
      fixture.Release(Qt::LeftButton, WindowFixture::Cell(2, 2));
    }
    QVERIFY(HoldsNote(fixture.Core().NoteGrid[0][2]));
    QVERIFY(!fixture.Core().MouseIsDown);
    int on = 0, off = 0;
    for (uint32_t m : fixture.Output.Messages()) {
      // The upper four bits of the status byte give the kind of message and the lower four the
      // channel, so the mask makes 0x93 count as 0x90. Each comparison adds 0 or 1.
      on += (m & 0xF0) == 0x90;
      off += (m & 0xF0) == 0x80;
    }
    QCOMPARE(on, 1);
    QCOMPARE(off, 1);
  }

  // A move with every button up after a press means the release went elsewhere: the draw ends
  // without a note, its sound stops and its frame goes.
  void ALostReleaseEndsTheDrawWithoutANote() {
    WindowFixture fixture;
    fixture.Output.Sent.clear();
    QSignalSpy edited(&fixture.Window(), &MainWindow::songEdited);
    fixture.Press(Qt::LeftButton, WindowFixture::Cell(2, 3));
    fixture.Move(Qt::LeftButton, WindowFixture::Cell(4, 3));
    fixture.Move(Qt::NoButton, WindowFixture::Cell(5, 3));
    QVERIFY(!fixture.Core().MouseIsDown);
    const std::vector<uint32_t> sent = fixture.Output.Messages();
    QCOMPARE(sent.size(), std::size_t{2});
    QCOMPARE(sent[0] & 0xF0, 0x90u);
    // The shift binds tighter than the mask. With 0x7F4590 the shift gives 0x7F45 and the mask
    // 0x45, so the note off is checked against the very note that was started.
    QCOMPARE(sent[1], PackNoteOff(0, sent[0] >> 8 & 0x7F));
    for (int c = 0; c <= 5; ++c) QCOMPARE(fixture.Core().NoteGrid[0][c], kEmptyCell);
    QCOMPARE(fixture.BoardPixel(16 * 2 + 2, 16 * 3 + 2), QColor(Qt::white));
    QCOMPARE(edited.count(), 0);
  }

  void RightPressErasesTheWholeNote() {
    WindowFixture fixture;
    Composer& core = fixture.Core();
    WriteNote(core, 0, 60, 2, 6, 5);  // columns 2..7
    // The first visible column is the bar's value minus its minimum, so view column 1 is now song
    // column 5, inside the note.
    fixture.Window().Ui().HScroll1->setValue(fixture.Window().Ui().HScroll1->minimum() +
                                             4);  // view from column 4
    fixture.Output.Sent.clear();
    // On another row than the note's, over a held cell whose first cell is left of the view.
    fixture.Press(Qt::RightButton, WindowFixture::Cell(1, 20));
    fixture.Release(Qt::RightButton, WindowFixture::Cell(1, 20));
    for (int c = 0; c < 10; ++c) QCOMPARE(core.NoteGrid[0][c], kEmptyCell);
    QCOMPARE(core.InstrumentGrid[0][2], int16_t(0));
    QVERIFY(fixture.Output.Sent.empty());
  }

  void SelectPressDragRelease() {
    WindowFixture fixture;
    Composer& core = fixture.Core();
    fixture.Window().Ui().FunctionBut[2]->click();
    QCOMPARE(int(core.ToolMode), 2);
    QCOMPARE(fixture.Board()->cursor().shape(), Qt::CrossCursor);

    fixture.Press(Qt::LeftButton, WindowFixture::Cell(10, 4));
    fixture.Move(Qt::LeftButton, WindowFixture::Cell(15, 4));
    // The rubber band: blue outline from the anchor's left to the drag column's right.
    QCOMPARE(fixture.BoardPixel(160, 100), QColor(0, 0, 255));
    QCOMPARE(fixture.BoardPixel(16 * 15 + 16, 100), QColor(0, 0, 255));
    fixture.Release(Qt::LeftButton, WindowFixture::Cell(15, 4));
    QCOMPARE(int(core.SelStart), 10);
    QCOMPARE(int(core.SelEnd), 15);

    // A press right of the start keeps the start at 10; only the end follows to the release.
    fixture.Press(Qt::LeftButton, WindowFixture::Cell(12, 4));
    fixture.Release(Qt::LeftButton, WindowFixture::Cell(20, 4));
    QCOMPARE(int(core.SelStart), 10);
    QCOMPARE(int(core.SelEnd), 20);

    fixture.Press(Qt::LeftButton, WindowFixture::Cell(5, 4));
    QCOMPARE(int(core.SelStart), 5);
    // The end cannot go left of the press, so it falls from 20 to 5 and not to 2.
    fixture.Release(Qt::LeftButton, WindowFixture::Cell(2, 4));  // left of the press
    QCOMPARE(int(core.SelEnd), 5);

    // A right press drops the selection; -1 in both fields stands for none.
    fixture.Press(Qt::RightButton, WindowFixture::Cell(7, 4));
    fixture.Release(Qt::RightButton, WindowFixture::Cell(7, 4));
    QCOMPARE(int(core.SelStart), -1);
    QCOMPARE(int(core.SelEnd), -1);
  }

  void StartPositionFromTheToolAndTheTopBar() {
    WindowFixture fixture;
    Composer& core = fixture.Core();
    MainWindow& w = fixture.Window();
    w.Ui().FunctionBut[1]->click();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
      const int column = button == Qt::LeftButton ? 9 : 13;
      fixture.Press(button, WindowFixture::Cell(column, 1));
      fixture.Release(button, WindowFixture::Cell(column, 1));
      QCOMPARE(int(core.StartColumn), column);
      QCOMPARE(fixture.BoardPixel(16 * column, 50), QColor(255, 0, 0));
    }
    // The top bar works in any tool.
    w.Ui().FunctionBut[0]->click();
    QTest::mouseClick(w.Ui().TopBarOverlay, Qt::LeftButton, Qt::NoModifier, QPoint(16 * 22 + 5, 8));
    QCOMPARE(int(core.StartColumn), 22);
    // Not while playing.
    core.IsPlaying = true;
    QTest::mouseClick(w.Ui().TopBarOverlay, Qt::LeftButton, Qt::NoModifier, QPoint(16 * 3 + 5, 8));
    QCOMPARE(int(core.StartColumn), 22);
  }

  void PressesAreIgnoredWhilePlaying() {
    WindowFixture fixture;
    fixture.Core().IsPlaying = true;
    fixture.Output.Sent.clear();
    fixture.Press(Qt::LeftButton, WindowFixture::Cell(3, 3));
    fixture.Release(Qt::LeftButton, WindowFixture::Cell(3, 3));
    QVERIFY(fixture.Output.Sent.empty());
    QCOMPARE(fixture.Core().NoteGrid[0][3], kEmptyCell);
  }

  void HoverNamesTheEditTracksNoteInTheColumn() {
    WindowFixture fixture;
    WriteNote(fixture.Core(), 0, 40, 3, 2, 24);
    QLabel* label = fixture.Window().Ui().InstLabel;
    fixture.Move(Qt::NoButton, WindowFixture::Cell(4, 20));  // any row of the column
    QCOMPARE(label->text(), QString("24 Nylon Guitar"));
    fixture.Move(Qt::NoButton, WindowFixture::Cell(6, 2));
    QCOMPARE(label->text(), QString());
    // A marker text: it would be overwritten if a move within the same column looked the name up
    // again.
    label->setText("unchanged");
    fixture.Move(Qt::NoButton, WindowFixture::Cell(6, 9));  // the same column again
    QCOMPARE(label->text(), QString("unchanged"));
  }

  // Opening a song must empty the label and also forget the column last hovered. If only the label
  // were emptied, the second move to column 4 would pass for a move within the same column, and
  // the new song's name would not appear.
  void HoverLabelGoesWithTheSongThatOpenReplaces() {
    WindowFixture fixture;
    QLabel* label = fixture.Window().Ui().InstLabel;
    for (const auto& [name, instrument] : {std::pair{"a.mia", 24}, std::pair{"b.mia", 40}}) {
      Song song;
      WriteNote(song, 0, 40, 3, 2, static_cast<int16_t>(instrument));
      QVERIFY(WriteSongFile(song, fixture.Files.filePath(name).toStdString()).Ok);
    }
    fixture.Dialogs.FileAnswers = {fixture.Files.filePath("a.mia")};
    fixture.Window().Ui().mOpen->trigger();
    fixture.Move(Qt::NoButton, WindowFixture::Cell(4, 20));
    QCOMPARE(label->text(), QString("24 Nylon Guitar"));

    fixture.Dialogs.FileAnswers = {fixture.Files.filePath("b.mia")};
    fixture.Window().Ui().mOpen->trigger();
    QCOMPARE(label->text(), QString());
    fixture.Move(Qt::NoButton, WindowFixture::Cell(4, 20));  // the column it stood on
    QCOMPARE(label->text(), QString("40 Violin"));
  }

  void KeysOnTheBoardDoNothing() {
    WindowFixture fixture;
    fixture.Output.Sent.clear();
    QTest::keyClick(fixture.Board(), Qt::Key_Delete);
    QTest::keyClick(fixture.Board(), Qt::Key_A);
    QVERIFY(fixture.Output.Sent.empty());
    QCOMPARE(fixture.Core().NoteGrid[0][0], kEmptyCell);
  }
};

// QTEST_MAIN supplies a main with the QApplication that widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(MouseEditingTest)
#include "MouseEditingTest.moc"
