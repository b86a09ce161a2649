// The track panel on the window: edit buttons and hide boxes, their enable rules, the instrument
// box following the edit track, the board redrawn without hidden tracks, and the focus rules.
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include "board/TrackPanel.h"
#include "model/NoteWriter.h"
#include "model/Tables.h"
#include "tests/board/RecordingPlayback.h"
#include "tests/board/WindowFixture.h"

using namespace orvane::composer;
using namespace orvane::composer::test;

class TrackPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void HidingATrackDisablesItsEditButton() {
    WindowFixture fixture;
    TrackPanel& panel = *fixture.Window().Ui().Tracks;
    panel.TrackHide[2]->click();
    QVERIFY(panel.TrackHide[2]->isChecked());
    QVERIFY(!panel.TrackSel[2]->isEnabled());
    QVERIFY(!fixture.Core().TrackVisible[2]);
    panel.TrackSel[2]->click();  // disabled: nothing happens
    QCOMPARE(int(fixture.Core().EditTrack), 0);
    panel.TrackHide[2]->click();
    QVERIFY(panel.TrackSel[2]->isEnabled());
    QVERIFY(fixture.Core().TrackVisible[2]);
  }

  void ChoosingAnEditTrackMovesTheDisabledHideBox() {
    WindowFixture fixture;
    TrackPanel& panel = *fixture.Window().Ui().Tracks;
    panel.TrackHide[6]->click();
    panel.TrackSel[4]->click();
    QCOMPARE(int(fixture.Core().EditTrack), 4);
    for (int t = 0; t < kTrackCount; ++t) {
      QCOMPARE(panel.TrackSel[t]->isChecked(), t == 4);
      QCOMPARE(panel.TrackHide[t]->isEnabled(), t != 4);
      QCOMPARE(panel.TrackSel[t]->isEnabled(), t != 6);
    }
    QVERIFY(panel.TrackHide[6]->isChecked());
  }

  void InstrumentBoxFollowsTheEditTrackWithPreview() {
    WindowFixture fixture;
    RecordingPlayback playback;
    fixture.Window().SetPlaybackControls(&playback);
    Composer& core = fixture.Core();
    core.TrackInstrument[3] = 40;
    WriteNote(core, 3, 60, 2, 3, 7);  // columns 2..4, inside the selection
    WriteNote(core, 3, 60, 9, 1, 7);  // outside it
    core.SelStart = 1;
    core.SelEnd = 4;
    fixture.Window().Ui().Tracks->TrackSel[3]->click();
    QCOMPARE(fixture.Window().Ui().Combo1->currentIndex(), 40);
    QCOMPARE(playback.Previews, 1);
    for (int c = 2; c <= 4; ++c) QCOMPARE(core.InstrumentGrid[3][c], int16_t(40));
    QCOMPARE(core.InstrumentGrid[3][9], int16_t(7));

    // A choice in the box gives the selected cells of the edit track the instrument.
    fixture.Window().Ui().Combo1->setCurrentIndex(130);
    QCOMPARE(core.TrackInstrument[3], int16_t(130));
    QCOMPARE(core.InstrumentGrid[3][4], int16_t(130));
    QCOMPARE(core.InstrumentGrid[3][9], int16_t(7));
    QCOMPARE(playback.Previews, 2);
  }

  void HiddenTracksLeaveTheBoardAtOnce() {
    WindowFixture fixture;
    WriteNote(fixture.Core(), 5, 58, 6, 1, 0);  // board row 3 with TopRow 55
    fixture.Window().Board().RedrawBoard();
    const QPoint inside(16 * 6 + 8, 16 * 3 + 8);
    const QColor pale(TrackLightColor(5).Red, TrackLightColor(5).Green, TrackLightColor(5).Blue);
    QCOMPARE(fixture.BoardPixel(inside), pale);
    fixture.Window().Ui().Tracks->TrackHide[5]->click();
    QCOMPARE(fixture.BoardPixel(inside), QColor(Qt::white));
    fixture.Window().Ui().Tracks->TrackHide[5]->click();
    QCOMPARE(fixture.BoardPixel(inside), pale);
  }

  void ButtonsHandTheFocusBackToTheBoard() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    for (QWidget* button :
         {static_cast<QWidget*>(w.Ui().Tracks->TrackSel[2]),
          static_cast<QWidget*>(w.Ui().FunctionBut[1]), static_cast<QWidget*>(w.Ui().CopyBut)}) {
      button->setFocus(Qt::TabFocusReason);
      QVERIFY2(w.Ui().MusicBox->hasFocus(), qPrintable(button->objectName()));
    }
    w.Ui().Tracks->TrackHide[3]->click();
    QVERIFY(w.Ui().MusicBox->hasFocus());
  }

  // After a choice in the instrument box, by the mouse or by keys in its list, the keys go to
  // the board again: arrows must not change the edit track's instrument, nor Space open the list.
  void TheInstrumentBoxHandsTheKeyboardBackAfterAChoice() {
    for (const bool byMouse : {true, false}) {
      WindowFixture fixture;
      MainWindow& w = fixture.Window();
      w.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&w));
      w.Ui().Combo1->setFocus(Qt::MouseFocusReason);
      QVERIFY(w.Ui().Combo1->hasFocus());
      if (byMouse) {
        w.Ui().Combo1->showPopup();
        QAbstractItemView* list = w.Ui().Combo1->view();
        QTRY_VERIFY(list->isVisible());
        const QRect item = list->visualRect(w.Ui().Combo1->model()->index(5, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
      } else {
        QTest::keyClick(w.Ui().Combo1, Qt::Key_Space);
        QTRY_VERIFY(w.Ui().Combo1->view()->isVisible());
        for (int i = 0; i < 5; ++i) QTest::keyClick(w.Ui().Combo1->view(), Qt::Key_Down);
        QTest::keyClick(w.Ui().Combo1->view(), Qt::Key_Return);
      }
      QTRY_VERIFY(!w.Ui().Combo1->view()->isVisible());
      QCOMPARE(w.Ui().Combo1->currentIndex(), 5);
      QCOMPARE(fixture.Core().TrackInstrument[0], int16_t(5));
      // The window's own focus widget: the offscreen platform need not activate the window
      // again when the list closes.
      QTRY_VERIFY2(w.focusWidget() == w.Ui().MusicBox, byMouse ? "mouse" : "keys");
      for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space})
        QTest::keyClick(w.focusWidget(), key);
      QCOMPARE(w.Ui().Combo1->currentIndex(), 5);
      QCOMPARE(fixture.Core().TrackInstrument[0], int16_t(5));
      QVERIFY(!w.Ui().Combo1->view()->isVisible());
    }
  }
};

QTEST_MAIN(TrackPanelTest)
#include "TrackPanelTest.moc"
