// The window as start-up leaves it: caption, control table, menus, fonts, the settings file,
// a song named on the command line; and the layout's sizes when the window is resized.
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "board/SideBar.h"
#include "board/TrackPanel.h"
#include "files/SongFile.h"
#include "midi/ShortMessages.h"
#include "model/NoteWriter.h"
#include "tests/board/WindowFixture.h"

using namespace orvane::composer;
using namespace orvane::composer::test;

namespace {

// A failed open marks the running test as failed, but QVERIFY leaves only this function, so the
// caller goes on without the file. WriteOnly empties a file that is already there, and the
// destructor of QFile flushes and closes it before the call returns.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Writes a song with one note, on row 60 from column 0, and gives back its path. QVERIFY cannot be
// used in a function that returns a value, so a failed write comes back as an empty path, which
// the caller has to check.
QString SongWithTempo(const QString& folder, int tempo, int trackInstrument) {
  Song song;
  song.Tempo = static_cast<int16_t>(tempo);
  song.TrackInstrument[0] = static_cast<int16_t>(trackInstrument);
  WriteNote(song, 0, 60, 0, 4, trackInstrument);
  const QString path = folder + "/tune.mia";
  if (!WriteSongFile(song, path.toStdString()).Ok) return QString();
  return path;
}

// Sends one wheel event straight to the board. The amount goes in as an angle in eighths of a
// degree, 120 for an ordinary notch, and the pixel amount is left empty. sendEvent returns after
// the event has been handled, so callers can check the scroll bars on the next line.
void Wheel(WindowFixture& fixture, QPoint delta, Qt::KeyboardModifiers keys) {
  QWidget* board = fixture.Board();
  const QPointF at(50, 50);
  QWheelEvent event(at, board->mapToGlobal(at), QPoint(), delta, Qt::NoButton, keys,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(board, &event);
}

}  // namespace

// The first test builds and maximizes a MainWindow itself; the others go through WindowFixture. A
// test that changes what start-up reads, such as the device list or the settings file, has to call
// Recreate afterwards, since the fixture's first window is already up by then.
class StartUpTest : public QObject {
  Q_OBJECT
 private slots:
  void RestoredFromMaximizedTheWindowShowsTheStartBoardInTheMiddleOfTheScreen() {
    QTemporaryDir programFolder, userFolder, dataFolder;
    WindowSetup setup;
    setup.ProgramFolder = programFolder.path();
    setup.UserFolder = userFolder.path();
    setup.DataFolder = dataFolder.path();
    MainWindow w(setup);
    w.showMaximized();  // as the program starts
    const QRect free = w.screen()->availableGeometry();
    // Centred along an axis where it fits, from the screen's edge where it cannot (the screen of
    // the high-DPI run is smaller than the window's least size).
    const auto placed = [](int start, int length, int freeStart, int freeLength) {
      if (length > freeLength) return start == freeStart;
      // Twice the left gap plus the length minus the screen's length is 0 when both gaps are
      // equal; doubling avoids half pixels. On a screen of 800 a length of 719 placed at 40 gives
      // 80 + 719 - 800 = -1, which passes; placed at 42 it gives 3, which does not.
      return std::abs(2 * (start - freeStart) + length - freeLength) <= 2;
    };
    // The second round shows that a window maximized again is placed the same way, not only at its
    // first restore.
    for (int round = 0; round < 2; ++round) {
      // The window system maximizes in its own time, so this keeps the event loop running until
      // the state and the frame agree. Going on earlier would restore a window that is not yet
      // maximized.
      QTRY_VERIFY(w.isMaximized() && w.frameGeometry() == free);
      w.showNormal();
      // Placed once the window system has restored it, with the board of the start values where
      // the screen holds it.
      const auto restored = [&] {
        const QRect frame = w.frameGeometry();
        // The last indexes 39 and 24 mean 40 columns and 25 rows; a screen too small for the
        // window may show fewer, not more.
        const bool fits = free.contains(frame);
        return placed(frame.x(), frame.width(), free.x(), free.width()) &&
               placed(frame.y(), frame.height(), free.y(), free.height()) &&
               (fits ? w.Core().LastViewColumn == 39 && w.Core().LastViewRow == 24
                     : w.Core().LastViewColumn <= 39 && w.Core().LastViewRow <= 24);
      };
      QTRY_VERIFY2_WITH_TIMEOUT(
          restored(),
          qPrintable(QString("restored to %1,%2 %3 x %4 on a screen of %5 x %6")
                         .arg(w.frameGeometry().x())
                         .arg(w.frameGeometry().y())
                         .arg(w.frameGeometry().width())
                         .arg(w.frameGeometry().height())
                         .arg(free.width())
                         .arg(free.height())),
          5000);
      w.showMaximized();
    }
  }

  void CaptionControlsAndStartStates() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    QCOMPARE(w.windowTitle(), QString("Orvane Tarnello"));

    // The place is relative to the control's parent widget, so 0, 0 need not be the corner of the
    // client area. Text is what a label shows or what a tool button has as its tooltip; for other
    // controls it is not compared.
    struct Place {
      QWidget* Control;
      QRect Where;
      QString Text;
    };
    const std::vector<Place> places = {
        {w.Ui().Label6, {8, 0, 193, 17}, "Functions"},
        {w.Ui().FunctionsFrame, {8, 16, 201, 25}, ""},
        {w.Ui().FunctionBut[0], {0, 0, 25, 25}, "Draw Mode"},
        {w.Ui().FunctionBut[1], {24, 0, 25, 25}, "Start/Insertion Position"},
        {w.Ui().FunctionBut[2], {48, 0, 25, 25}, "Select Area"},
        {w.Ui().CopyBut, {72, 0, 25, 25}, "Copy Selection"},
        {w.Ui().CutBut, {96, 0, 25, 25}, "Cut Selection"},
        {w.Ui().PasteBut, {120, 0, 25, 25}, "Paste (Overwrite)"},
        {w.Ui().PasteIntoBut, {144, 0, 25, 25}, "Paste (Insert)"},
        {w.Ui().InsertColumnBut, {168, 0, 25, 25}, "Insert Space"},
        {w.Ui().Label1, {208, 0, 193, 17}, "Tempo"},
        {w.Ui().HScroll2, {208, 16, 193, 17}, ""},
        {w.Ui().TempoLabel, {208, 32, 193, 17}, "120"},
        {w.Ui().RewindBut, {56, 64, 25, 25}, "Return to Start"},
        {w.Ui().PlayAndStop[0], {88, 64, 25, 25}, "Play"},
        {w.Ui().PlayAndStop[1], {120, 64, 25, 25}, "Stop"},
        {w.Ui().Label4, {208, 56, 193, 17}, "Instruments"},
        {w.Ui().Combo1, {208, 72, 193, 21}, ""},
        {w.Ui().InstLabel, {8, 96, 201, 17}, ""},
        {w.Ui().Label2, {408, 0, 193, 17}, "Edit Track"},
        {w.Ui().EditTrackFrame, {408, 16, 193, 33}, ""},
        {w.Ui().Label3, {408, 56, 193, 17}, "Hide Tracks"},
        {w.Ui().MuteTrackFrame, {408, 72, 193, 33}, ""},
        {w.Ui().Label5, {608, 0, 81, 17}, "Transpose"},
        {w.Ui().TransposeFrame, {608, 16, 81, 25}, ""},
        {w.Ui().TransposeBut[0], {16, 0, 25, 25}, "Move All Notes Down One"},
        {w.Ui().TransposeBut[1], {40, 0, 25, 25}, "Move All Notes Up One"},
    };
    for (const Place& p : places) {
      QCOMPARE(p.Control->geometry(), p.Where);
      QVERIFY(p.Control->isVisible());
      if (auto* label = qobject_cast<QLabel*>(p.Control)) QCOMPARE(label->text(), p.Text);
      if (auto* button = qobject_cast<QToolButton*>(p.Control)) {
        QCOMPARE(button->toolTip(), p.Text);
        QVERIFY(!button->icon().isNull());
        // An icon made from a file name is not null even if the file cannot be read, so this asks
        // for real pixels.
        QVERIFY(!button->icon().pixmap(16, 16).isNull());
      }
    }
    QCOMPARE(w.Ui().Label6->palette().color(QPalette::Window), QColor(64, 64, 64));
    QCOMPARE(w.Ui().Label6->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(w.Ui().Label6->alignment(), Qt::AlignCenter);
    // The places are the client area's: the central widget under the menu bar.
    QCOMPARE(w.Ui().Label6->parentWidget(), w.centralWidget());
    QVERIFY(w.centralWidget()->geometry().top() >= w.menuBar()->height());

    QVERIFY(w.Ui().FunctionBut[0]->isChecked());
    QVERIFY(!w.Ui().FunctionBut[1]->isChecked() && !w.Ui().FunctionBut[2]->isChecked());
    QVERIFY(w.Ui().PlayAndStop[1]->isChecked() && !w.Ui().PlayAndStop[0]->isChecked());
    QCOMPARE(w.Ui().HScroll2->minimum(), 20);
    QCOMPARE(w.Ui().HScroll2->maximum(), 300);
    QCOMPARE(w.Ui().HScroll2->pageStep(), 10);
    QCOMPARE(w.Ui().HScroll2->value(), 120);
    // At tempo 120 a beat lasts 60000 / 120 = 500 ms, and with four columns to a beat each column
    // gets 125.
    QCOMPARE(fixture.Core().ColumnInterval, 125);
    // Entries 0 to 127 are the melodic instruments and 128 to 174 the 47 drum sounds: 128 + 47 =
    // 175.
    QCOMPARE(w.Ui().Combo1->count(), 175);
    QCOMPARE(w.Ui().Combo1->currentIndex(), 0);
    QCOMPARE(w.Ui().Combo1->itemText(0), QString("0 Acoustic Grand Piano"));
    QCOMPARE(w.Ui().Combo1->itemText(127), QString("127 Gunshot"));
    QCOMPARE(w.Ui().Combo1->itemText(128), QString("128 Acoustic Bass Drum"));
    QCOMPARE(w.Ui().Combo1->itemText(174), QString("174 Open Triangle"));
    for (int t = 0; t < kTrackCount; ++t) {
      QPushButton* sel = w.Ui().Tracks->TrackSel[t];
      QPushButton* hide = w.Ui().Tracks->TrackHide[t];
      QCOMPARE(sel->geometry(), QRect(24 * t, 0, 25, 25));
      QCOMPARE(hide->geometry(), QRect(24 * t, 0, 25, 25));
      QCOMPARE(sel->text(), QString::number(t + 1));
      QCOMPARE(sel->isChecked(), t == 0);
      QVERIFY(sel->isEnabled());
      QVERIFY(!hide->isChecked());
      // The edit track cannot be hidden. At start that is the first track, so its hide button
      // alone is disabled.
      QCOMPARE(hide->isEnabled(), t != 0);
      QVERIFY(sel->font().bold());
      QCOMPARE(sel->font().pointSizeF(), 12.0);
    }
    QCOMPARE(w.font().pointSizeF(), 8.25);
    QVERIFY(QFontInfo(w.font()).family().size() > 0);
    // Qt reports no focus widget while the application is not active, so that case is accepted
    // too.
    QVERIFY(w.Ui().MusicBox->hasFocus() || QApplication::focusWidget() == nullptr);
  }

  void StartUpSendsTheFirstInstrumentWithoutPreview() {
    WindowFixture fixture;
    // Mapper opened first, then bank select and program 0 on channel 0, and no note.
    QCOMPARE(fixture.Output.DeviceCalls.back(), std::string("open -1"));
    const std::vector<uint32_t> expected = {PackBankSelectMsb(0), PackBankSelectLsb(0),
                                            PackProgramChange(0, 0)};
    std::vector<uint32_t> sent = fixture.Output.Messages();
    // Without this check, end() - 3 would point before the start of a shorter list.
    QVERIFY(sent.size() >= 3);
    QCOMPARE(std::vector<uint32_t>(sent.end() - 3, sent.end()), expected);
    for (uint32_t m : sent) QVERIFY((m & 0xF0) != 0x90);
    QVERIFY(!fixture.Core().IsLoading);
  }

  void MenusInOrderWithShortcutsAndStates() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    QStringList menus;
    for (QAction* a : w.menuBar()->actions()) menus << a->text();
    QCOMPARE(menus, (QStringList{"File", "Midi Device", "Options", "Extra"}));

    struct Item {
      QAction* Action;
      QString Text;
      QKeySequence Shortcut;
    };
    // An empty QKeySequence means that the action must have no shortcut.
    const std::vector<Item> items = {
        {w.Ui().mNew, "New", QKeySequence("Ctrl+N")},
        {w.Ui().mOpen, "Open", QKeySequence("Ctrl+O")},
        {w.Ui().mSave, "Save", QKeySequence("Ctrl+S")},
        {w.Ui().mSaveAs, "Save as...", QKeySequence()},
        {w.Ui().mExporttoMidi, "Export to Midi", QKeySequence("Ctrl+E")},
        {w.Ui().mExit, "Exit", QKeySequence("Ctrl+X")},
        {w.Ui().mUseAlphaBlending, "Use Alpha Blending", QKeySequence()},
        {w.Ui().mReverseNotes, "Reverse Notes", QKeySequence()},
        {w.Ui().mFlipNotes, "Flip Notes", QKeySequence()},
    };
    for (const Item& item : items) {
      QCOMPARE(item.Action->text(), item.Text);
      QCOMPARE(item.Action->shortcut(), item.Shortcut);
      QVERIFY(item.Action->isEnabled());
    }
    QStringList file;
    for (QAction* a : w.Ui().mFile->actions()) file << a->text();
    QCOMPARE(file, (QStringList{"New", "Open", "Save", "Save as...", "Export to Midi", "Exit"}));
    QStringList extra;
    for (QAction* a : w.Ui().mExtra->actions()) extra << a->text();
    QCOMPARE(extra, (QStringList{"Reverse Notes", "Flip Notes", "Undo", "Redo"}));
    QVERIFY(!w.Ui().mUseAlphaBlending->isChecked());

    // Without devices the device menu shows only the mapper, ticked.
    QCOMPARE(w.Ui().midi_devices->actions().size(), 11);
    QCOMPARE(w.Ui().Device[0]->text(), QString("MIDI Mapper"));
    QVERIFY(w.Ui().Device[0]->isVisible() && w.Ui().Device[0]->isEnabled() &&
            w.Ui().Device[0]->isChecked());
    // The entries for ten devices exist even with no device present; the unused ones are hidden
    // and disabled, so Device can be indexed up to 10 in either case.
    for (int i = 1; i < 11; ++i)
      QVERIFY(!w.Ui().Device[i]->isVisible() && !w.Ui().Device[i]->isEnabled());
  }

  void DeviceMenuListsTenDevicesAndReportsAFailedOpen() {
    WindowFixture fixture;
    // Twelve devices for ten entries: the last two must be left out. The list and the failing
    // result are set before Recreate, because the window lists and opens devices while it starts.
    for (int i = 0; i < 12; ++i) fixture.Output.Devices.push_back("Synth " + std::to_string(i));
    fixture.Output.OpenResult = 2;
    fixture.Recreate();
    MainWindow& w = fixture.Window();
    for (int i = 1; i < 11; ++i) {
      // Entry 0 is the mapper, so entry i stands for device i - 1: entry 1 shows Synth 0 and entry
      // 10 shows Synth 9. The call "open 2" for Device[3] below follows the same shift.
      QCOMPARE(w.Ui().Device[i]->text(), QString("Synth %1").arg(i - 1));
      QVERIFY(w.Ui().Device[i]->isVisible() && w.Ui().Device[i]->isEnabled());
    }
    QCOMPARE(fixture.Dialogs.Messages.last(), QString("Couldn't open midi out, rc = 2"));
    fixture.Output.OpenResult = 0;
    fixture.Output.DeviceCalls.clear();
    w.Ui().Device[3]->trigger();
    QCOMPARE(fixture.Output.DeviceCalls.back(), std::string("open 2"));
    QVERIFY(w.Ui().Device[3]->isChecked() && !w.Ui().Device[0]->isChecked());
  }

  // The spaces and the line end must not disturb the reading. The row with 5 tells a check for
  // "not 0" from a check for 1, and text without a number counts as off.
  void SettingsFileTurnsBlendingOn_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("blending");
    QTest::newRow("one") << QByteArray(" 1 \r\n") << true;
    QTest::newRow("five") << QByteArray(" 5 \r\n") << true;
    QTest::newRow("zero") << QByteArray(" 0 \r\n") << false;
    QTest::newRow("no number") << QByteArray("on\r\n") << false;
  }
  void SettingsFileTurnsBlendingOn() {
    QFETCH(QByteArray, content);
    QFETCH(bool, blending);
    WindowFixture fixture;
    WriteFile(fixture.ProgramFolder.path() + "/Orvane Tarnello.dat", content);
    // The settings are read at start-up, and the folder belongs to the fixture. So the file is
    // written while the first window is up, and a second window is started to read it.
    fixture.Recreate();
    QCOMPARE(fixture.Core().UseAlphaBlending, blending);
    QCOMPARE(fixture.Window().Ui().mUseAlphaBlending->isChecked(), blending);
  }

  void SongOnTheCommandLine_data() {
    QTest::addColumn<bool>("quoted");
    QTest::newRow("plain path") << false;
    QTest::newRow("in double quotes") << true;
  }
  void SongOnTheCommandLine() {
    QFETCH(bool, quoted);
    QTemporaryDir folder;
    const QString path = SongWithTempo(folder.path(), 90, 24);
    QVERIFY(!path.isEmpty());
    // The quotes must be gone before the file is opened: both rows expect the same title, without
    // them.
    WindowFixture fixture(quoted ? '"' + path + '"' : path);
    MainWindow& w = fixture.Window();
    QCOMPARE(w.windowTitle(), "Orvane Tarnello - " + path);
    QCOMPARE(w.Ui().HScroll2->value(), 90);
    QCOMPARE(w.Ui().TempoLabel->text(), QString("90"));
    QCOMPARE(w.Ui().Combo1->currentIndex(), 24);
    QCOMPARE(fixture.Core().NoteGrid[0][0], int16_t(60));
    for (uint32_t m : fixture.Output.Messages()) QVERIFY((m & 0xF0) != 0x90);  // no preview
    QVERIFY(fixture.Dialogs.Messages.isEmpty());
  }

  void ExampleSongsOpen() {
    const QDir examples(QStringLiteral(ORVANE_EXAMPLES_DIR));
    const QStringList songs = examples.entryList({"*.mia"}, QDir::Files);
    // Guards against a wrong or empty folder, with which the loop would check nothing and the test
    // would pass.
    QVERIFY(songs.size() >= 3);
    for (const QString& name : songs) {
      WindowFixture fixture(examples.filePath(name));
      QVERIFY2(fixture.Dialogs.Messages.isEmpty(), qPrintable(name));
      QCOMPARE(fixture.Window().windowTitle(), "Orvane Tarnello - " + examples.filePath(name));
      QVERIFY(fixture.Core().FindSongEnd() > 0);
    }
  }

  void MissingOrBadSongOnTheCommandLine() {
    // A path that does not exist is passed over in silence, unlike the folder below, which exists
    // but cannot be read as a song.
    WindowFixture missing(QStringLiteral("/nonexistent/song.mia"));
    QCOMPARE(missing.Window().windowTitle(), QString("Orvane Tarnello"));
    QVERIFY(missing.Dialogs.Messages.isEmpty());

    // A folder is not a song: a message names it, the empty song stays.
    QTemporaryDir folder;
    WindowFixture bad(folder.path());
    QCOMPARE(bad.Window().windowTitle(), QString("Orvane Tarnello"));
    QCOMPARE(bad.Dialogs.Messages.size(), 1);
    QVERIFY(bad.Dialogs.Messages[0].contains(folder.path()));
  }

  // The expected counts are the most whole cells that fit. The window needs 16 * columns + 70
  // across and 16 * rows + 165 down: 70 columns take 1190 of 1200, where 71 would take 1206, and
  // 27 rows take 597 of 600, where 28 would take 613.
  void LayoutFollowsTheClientArea_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("smallest") << 718 << 325 << 40 << 10;
    QTest::newRow("wider") << 1200 << 600 << 70 << 27;
    QTest::newRow("beyond 76 columns and 101 rows") << 2000 << 1900 << 120 << 108;
  }
  void LayoutFollowsTheClientArea() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, columns);
    QFETCH(int, rows);
    WindowFixture fixture(QString(), width, height);
    MainWindow& w = fixture.Window();
    const int lastColumn = columns - 1, lastRow = rows - 1;
    QCOMPARE(int(fixture.Core().LastViewColumn), lastColumn);
    QCOMPARE(int(fixture.Core().LastViewRow), lastRow);
    // Each cell takes 16 pixels, and one more closes the grid: 40 columns give 16 * 39 + 17 = 641.
    const int W = 16 * lastColumn + 17, H = 16 * lastRow + 17;
    QCOMPARE(w.Ui().MusicBox->geometry(), QRect(40, 136, W, H));
    QCOMPARE(w.Board().Image().size(), QSize(W, H) * w.devicePixelRatioF());
    QCOMPARE(w.Ui().TopBarOverlay->geometry(), QRect(40, 120, W - 1, 17));
    QCOMPARE(w.Ui().Shape1->geometry(), QRect(8, 136, W + 34, H + 2));
    QCOMPARE(w.Ui().Shape2->geometry(), QRect(40, 120, W + 20, 17));
    QCOMPARE(w.Ui().Shape3->geometry(), QRect(8, 120, 33, 17));
    QCOMPARE(w.Ui().SideBarView->geometry(), QRect(8, 136, 33, H + 20));
    QCOMPARE(w.Ui().VScroll1->geometry(), QRect(W + 43, 136, 17, H));
    QCOMPARE(w.Ui().HScroll1->geometry(), QRect(40, H + 139, W + 2, 17));
    // The bar's value runs half a view ahead of the first visible column. With 40 columns it goes
    // from 20 to 20 - 39 + 999 = 980; less 20, the first column goes from 0 to 960, which puts the
    // last one at 999.
    QCOMPARE(w.Ui().HScroll1->minimum(), columns / 2);
    QCOMPARE(w.Ui().HScroll1->maximum(), columns / 2 - lastColumn + 999);
    QCOMPARE(w.Ui().HScroll1->pageStep(), columns);
    QCOMPARE(w.Ui().VScroll1->minimum(), rows / 2);
    QCOMPARE(w.Ui().VScroll1->maximum(), rows / 2 - lastRow + 127);
    // One side-bar name and one sharp flag per visible row, one beat label per visible beat.
    QCOMPARE(w.Ui().SideBarView->Names().size(), rows);
    QCOMPARE(int(w.Board().SharpRows().size()), rows);
    // A label is due for every four columns begun, hence the rounding up below: 70 columns give 73
    // / 4 = 18. Hidden labels in the list are not counted.
    int beats = 0;
    for (QLabel* label : w.Board().TopBar()) beats += label->isVisibleTo(&w) ? 1 : 0;
    QCOMPARE(beats, (columns + 3) / 4);
    // The client area closes in on the board (never below its minimum).
    QCOMPARE(w.centralWidget()->width(), std::max(718, W + 69));
    QCOMPARE(w.centralWidget()->height(), std::max(325, H + 164));
  }

  void WindowCannotShrinkBelowItsMinimum() {
    WindowFixture fixture(QString(), 500, 200);
    QVERIFY(fixture.Window().centralWidget()->width() >= 718);
    QVERIFY(fixture.Window().centralWidget()->height() >= 325);
  }

  void GrowingAtTheRightEndKeepsTheViewEnd() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    w.Ui().HScroll1->setValue(w.Ui().HScroll1->maximum());
    QCOMPARE(int(fixture.Core().ViewEndColumn), 999);
    // With 70 columns the view has to start at 930. Keeping the start of a 40-column view, 960,
    // would ask for columns up to 1029, beyond the last one.
    fixture.Resize(1200, 565);
    QCOMPARE(int(fixture.Core().ViewEndColumn), 999);
    QCOMPARE(int(fixture.Core().ScrollColumn), 999 - fixture.Core().LastViewColumn);
    QCOMPARE(w.Ui().HScroll1->value(), w.Ui().HScroll1->maximum());
  }

  void ScrollBarsMoveTheViewAndTheBars() {
    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    w.Ui().HScroll1->setValue(w.Ui().HScroll1->minimum() + 1);
    QCOMPARE(int(fixture.Core().ScrollColumn), 1);
    QVERIFY(w.Board().BoardRedrawn());
    // Labels at the beat lines of columns 4, 8, ... plus the board's left edge 40.
    QLabel* first = nullptr;
    for (QLabel* label : w.Board().TopBar())
      if (label->isVisibleTo(&w) && (!first || label->x() < first->x())) first = label;
    // Column 1 now stands at the left edge, so column 4, where beat 1 begins, is three cells in:
    // 48 + 40 = 88.
    QCOMPARE(first->x(), 16 * 3 + 40);
    QCOMPARE(first->text(), QString("1"));

    // Row 0 is pitch 127, which is 10 * 12 + 7, the G of octave 10. The last row, 127, is pitch 0,
    // the C of octave 0.
    w.Ui().VScroll1->setValue(w.Ui().VScroll1->minimum());
    QCOMPARE(int(fixture.Core().TopRow), 0);
    QCOMPARE(w.Ui().SideBarView->Names().first(), QString("10G"));
    w.Ui().VScroll1->setValue(w.Ui().VScroll1->maximum());
    QCOMPARE(w.Ui().SideBarView->Names().last(), QString("0C"));
  }

  // The wheel on the board turns the rows, Shift+wheel (or a sideways wheel) the columns, by the
  // system's wheel lines per notch, through the scroll bars and within their limits.
  void TheWheelScrollsTheBoardThroughTheScrollBars() {
    struct Turn {
      const char* Name;
      QPoint Delta;
      Qt::KeyboardModifiers Keys;
      int Rows;     // change of TopRow, from the middle of the range
      int Columns;  // change of ScrollColumn, from the middle of the range
    };
    // The lines per notch are a system setting, so the expected changes are built from it. With 3
    // lines, two notches down move 6 rows.
    const int lines = QApplication::wheelScrollLines();
    const Turn turns[] = {{"down", {0, -120}, Qt::NoModifier, lines, 0},
                          {"up", {0, 120}, Qt::NoModifier, -lines, 0},
                          {"two notches", {0, -240}, Qt::NoModifier, 2 * lines, 0},
                          {"half a notch", {0, -60}, Qt::NoModifier, 0, 0},
                          {"shift down", {0, -120}, Qt::ShiftModifier, 0, lines},
                          {"shift up", {0, 120}, Qt::ShiftModifier, 0, -lines},
                          {"sideways", {-120, 0}, Qt::NoModifier, 0, lines}};
    // Each turn gets a new window, since the half notch leaves a remainder that would otherwise
    // add to the turn after it.
    for (const Turn& turn : turns) {
      WindowFixture fixture;
      MainWindow& w = fixture.Window();
      Composer& core = fixture.Core();
      w.Ui().VScroll1->setValue(60);
      w.Ui().HScroll1->setValue(500);
      const int topRow = core.TopRow, scrollColumn = core.ScrollColumn;
      Wheel(fixture, turn.Delta, turn.Keys);
      // Both axes are checked, in the view and in the bars, so a turn that leaks into the other
      // axis or leaves its bar behind fails.
      QVERIFY2(core.TopRow == topRow + turn.Rows, turn.Name);
      QVERIFY2(core.ScrollColumn == scrollColumn + turn.Columns, turn.Name);
      QVERIFY2(w.Ui().VScroll1->value() == 60 + turn.Rows, turn.Name);
      QVERIFY2(w.Ui().HScroll1->value() == 500 + turn.Columns, turn.Name);
    }

    WindowFixture fixture;
    MainWindow& w = fixture.Window();
    const int start = w.Ui().VScroll1->value();
    Wheel(fixture, {0, -60}, Qt::NoModifier);
    Wheel(fixture, {0, -60}, Qt::NoModifier);  // two halves make a notch
    QCOMPARE(w.Ui().VScroll1->value(), start + lines);
    // With 3 lines a notch, 100 notches ask for 300 rows where the song has 128; the view has to
    // stop at the end of the bar.
    Wheel(fixture, {0, 120 * 100}, Qt::NoModifier);
    QCOMPARE(w.Ui().VScroll1->value(), w.Ui().VScroll1->minimum());
    QCOMPARE(int(fixture.Core().TopRow), 0);
    Wheel(fixture, {0, -120 * 100}, Qt::NoModifier);
    QCOMPARE(w.Ui().VScroll1->value(), w.Ui().VScroll1->maximum());
    QCOMPARE(w.Ui().SideBarView->Names().last(), QString("0C"));
    // The song has 1000 columns, so 1000 notches reach the end even at one line a notch.
    Wheel(fixture, {0, -120 * 1000}, Qt::ShiftModifier);
    QCOMPARE(w.Ui().HScroll1->value(), w.Ui().HScroll1->maximum());
    QCOMPARE(int(fixture.Core().ViewEndColumn), 999);
  }
};

// The private slots run in the order they are declared, and a slot ending in _data only supplies
// the rows for the test it is named after.
QTEST_MAIN(StartUpTest)
#include "StartUpTest.moc"
