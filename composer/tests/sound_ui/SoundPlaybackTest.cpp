// The window's playback, preview, Exit and "Export to Wave..." with the real playback thread and
// clock, against a recording output.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "sound_ui/SoundWindow.h"

namespace orvane::composer::test {

// How long closing may take: well under the 1000 ms wait it must not sit out. The sanitizer
// builds run the close several times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kCloseLimitMs = 900;
#else
constexpr int kCloseLimitMs = 500;
#endif

using Texts = std::vector<std::string>;

// Each test builds its own output and then the window on it, in that order, so that the output
// outlives the window that sends to it. Playback and rendering go on beside the test, so their
// results are awaited with the QTRY macros, which keep the event loop running meanwhile.
class SoundPlaybackTest : public QObject {
  Q_OBJECT

  static Texts Without(const Texts& log, const std::string& prefix) {
    Texts kept;
    // rfind from position 0 can match only at the start, so this drops the entries that begin with
    // prefix: "control" removes "control 2 0 0" and keeps "program 2 7".
    for (const std::string& t : log)
      if (t.rfind(prefix, 0) != 0) kept.push_back(t);
    return kept;
  }

 private slots:
  void PlayDrawsTheCursorAndTheEndGivesTheControlsBack() {
    LockedRecordingOutput output;
    SoundWindow sound(output);
    MainWindow& w = sound.Window();
    sound.PutNote({.Track = 0, .Row = 67, .First = 0, .Last = 3});
    w.Board().RedrawBoard();
    // A deep copy, so that the pixels from before the cursor remain for the comparisons below.
    const QImage before = w.Board().Image().copy();
    w.Ui().HScroll2->setValue(20);  // 1000 ms columns: the cursor stands still long enough to look
    // Drops whatever the setup sent, so that the log compared at the end begins with Play.
    output.Clear();
    w.Ui().PlayAndStop[0]->click();
    QVERIFY(sound.Core().IsPlaying);
    QVERIFY(!w.Ui().Combo1->isEnabled() && !w.Ui().RewindBut->isEnabled() &&
            !w.Ui().mNew->isEnabled());
    QVERIFY(!sound.WaveExport().mExporttoWave->isEnabled());  // a file command like the others
    QVERIFY(w.Ui().HScroll2->isEnabled() && w.Ui().PlayAndStop[1]->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(sound.Playback().CursorColumn(), 0, 3000);
    const QImage& board = w.Board().Image();
    QCOMPARE(board.pixelColor(0, 20), QColor(0, 255, 0));  // hatched cursor's outline
    // Columns are 16 pixels wide, so x = 40 lies in column 2, which a cursor on column 0 must
    // leave alone.
    QCOMPARE(board.pixelColor(40, 20), before.pixelColor(40, 20));
    w.Ui().HScroll2->setValue(300);  // the 1000 ms wait in progress ends at once
    // Four columns of 1000 ms would outlast this limit, so it also proves that the new tempo took
    // effect during the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!sound.Core().IsPlaying, 2000);
    QVERIFY(w.Ui().Combo1->isEnabled() && w.Ui().RewindBut->isEnabled() &&
            w.Ui().PlayAndStop[1]->isChecked());
    QVERIFY(sound.WaveExport().mExporttoWave->isEnabled());
    // Waited for separately, as the cursor may be taken off the board after IsPlaying has turned
    // false.
    QTRY_COMPARE_WITH_TIMEOUT(sound.Playback().CursorColumn(), -1, 2000);
    QCOMPARE(w.Board().Image().pixelColor(0, 20), before.pixelColor(0, 20));
    // The key is 127 minus the row: row 67 gives 60. The four columns are one held note, hence a
    // single on and a single off.
    const Texts expected{"control 0 0 0", "control 0 32 0", "program 0 0", "on 0 60 127",
                         "off 0 60"};
    QCOMPARE(output.Log(), expected);
  }

  void AnOffScreenStartShowsItsPageAndPlaybackTurnsPages() {
    LockedRecordingOutput output;
    SoundWindow sound(output);
    MainWindow& w = sound.Window();
    Composer& core = sound.Core();
    sound.PutNote({.Track = 1, .Row = 60, .First = 100, .Last = 200});
    core.StartColumn = 100;
    w.Ui().HScroll2->setValue(300);
    w.Ui().PlayAndStop[0]->click();
    // Compared without waiting: the click itself must bring the start column into view.
    QCOMPARE(int(core.ScrollColumn), 100);
    // LastViewColumn counts from the left edge of the view, so this page ends at 100 +
    // LastViewColumn and the next begins one column later.
    const int nextPage = 100 + core.LastViewColumn + 1;
    QTRY_COMPARE_WITH_TIMEOUT(int(core.ScrollColumn), nextPage, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(sound.Playback().CursorColumn() >= 0, 1000);
    // The cursor's column counts from the page's left edge too; as a song column it would be past
    // 100 + LastViewColumn here.
    QVERIFY(sound.Playback().CursorColumn() < core.LastViewColumn);
    QCOMPARE(w.Ui().HScroll1->value(), core.HorizontalScrollBar().Value);
    w.Ui().PlayAndStop[1]->click();
    QTRY_COMPARE_WITH_TIMEOUT(sound.Playback().CursorColumn(), -1, 2000);
    const Texts log = output.Log();
    // Stopped before column 200, the note is still held, so Stop has to end it. Row 60 gives key
    // 127 - 60 = 67.
    QCOMPARE(log.back(), std::string("off 1 67"));
    // Turning the page must not strike the held note again.
    QCOMPARE(std::count(log.begin(), log.end(), std::string("on 1 67 127")), 1);
  }

  void PreviewEndsEachNoteWhereItWentWithoutBlocking() {
    LockedRecordingOutput output;
    SoundWindow sound(output);
    MainWindow& w = sound.Window();
    sound.Core().EditTrack = 2;
    output.Clear();
    QElapsedTimer timer;
    timer.start();
    w.Ui().Combo1->setCurrentIndex(130);  // Side Stick: key 37 on channel 10
    w.Ui().Combo1->setCurrentIndex(5);    // the second choice comes during the first preview
    QVERIFY2(timer.elapsed() < SoundPlayback::kPreviewMs, "the preview blocked the window");
    // The seventh entry is the second note's off, so reaching it means both previews have ended.
    QTRY_COMPARE_WITH_TIMEOUT(output.Log().size(), size_t(7), 2000);
    QVERIFY(timer.elapsed() >= SoundPlayback::kPreviewMs);
    // Each off names the channel and key its own note was sent to, although the choice had changed
    // by the time the first one ended. Channels count from 0 here, so channel 10 is logged as 9,
    // and the other instrument goes to channel 2, the edited track.
    const Texts expected{"on 9 37 127", "control 2 0 0", "control 2 32 0", "program 2 5",
                         "on 2 60 127", "off 9 37",      "off 2 60"};
    QCOMPARE(output.Log(), expected);

    output.Clear();
    // While a song loads, a choice still sets the program but must not sound a note.
    sound.Core().IsLoading = true;
    w.Ui().Combo1->setCurrentIndex(7);
    // Longer than a preview, so that a note-off arriving late would be in the log as well.
    QTest::qWait(SoundPlayback::kPreviewMs + 50);
    QCOMPARE(Without(output.Log(), "control"), (Texts{"program 2 7"}));
    sound.Core().IsLoading = false;
  }

  void ClosingTheWindowEndsPlaybackAtOnceAndNothingFollowsTheClose() {
    LockedRecordingOutput output;
    SoundWindow sound(output);
    MainWindow& w = sound.Window();
    sound.PutNote({.Track = 0, .Row = 67, .First = 0, .Last = 50});
    w.Ui().HScroll2->setValue(300);
    w.Ui().PlayAndStop[0]->click();
    QTRY_VERIFY_WITH_TIMEOUT(sound.Playback().CursorColumn() >= 0, 2000);
    // The close has to fall into a long wait; at the faster tempo it could return quickly even if
    // it sat the wait out.
    w.Ui().HScroll2->setValue(20);  // the next wait lasts 1000 ms
    QElapsedTimer timer;
    timer.start();
    sound.Close();
    QVERIFY2(timer.elapsed() < kCloseLimitMs, "closing waited for the playback's wait");
    const Texts atClose = output.Log();
    // Longer than one 1000 ms column, so a playback that survived the close would have sent
    // something by now.
    QTest::qWait(1200);
    QCOMPARE(output.Log(), atClose);
    // Guards the step back by two from the end on the next line.
    QVERIFY(atClose.size() >= 2);
    // The note runs to column 50 and is still held, so its off must go out before the output
    // closes.
    QCOMPARE(Texts(atClose.end() - 2, atClose.end()), (Texts{"off 0 60", "close"}));
  }

  void ExportToWaveWritesTheSongAndReportsFailures() {
    LockedRecordingOutput output;
    SoundWindow sound(output);
    MainWindow& w = sound.Window();
    const QList<QAction*> items = w.Ui().mFile->actions();
    const qsizetype midi = items.indexOf(w.Ui().mExporttoMidi);
    // indexOf gives -1 for a missing item, and the entry after it must exist before it is read.
    QVERIFY(midi >= 0 && midi + 1 < items.size());
    QCOMPARE(items[midi + 1]->text(), QString("Export to Wave..."));

    sound.PutNote({.Track = 0, .Row = 67, .First = 0, .Last = 3});
    // Typed without an extension; the file is expected under the name with ".wav" added.
    const QString base = sound.Files.filePath("song");
    sound.Dialogs.FileAnswers.push_back(base);
    sound.WaveExport().mExporttoWave->trigger();
    QCOMPARE(sound.Dialogs.FileCalls.back().Title, QString("Export to Wave File"));
    // The command returns while the song is still being rendered, so the file is read only after
    // this.
    QTRY_VERIFY_WITH_TIMEOUT(!sound.WaveExport().Rendering(), 20000);
    QFile written(base + ".wav");
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(4), QByteArray("RIFF"));
    QVERIFY(written.size() > 44100);
    QVERIFY(sound.Dialogs.Messages.isEmpty());
    // Said where no click is needed.
    QCOMPARE(w.statusBar()->currentMessage(),
             QString("The song was written to \"%1\"").arg(base + ".wav"));

    // The folder "missing" does not exist, so the file cannot be created there.
    sound.Dialogs.FileAnswers.push_back(sound.Files.filePath("missing/song.wav"));
    sound.WaveExport().mExporttoWave->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!sound.WaveExport().Rendering(), 20000);
    // Has its own wait, since the message may come after Rendering() has turned false.
    QTRY_COMPARE_WITH_TIMEOUT(sound.Dialogs.Messages.size(), qsizetype(1), 2000);
    QVERIFY(sound.Dialogs.Messages[0].contains("missing/song.wav"));
    // A failed export must leave the command ready for another try.
    QVERIFY(sound.WaveExport().mExporttoWave->isEnabled());
  }

  void ClosingTheWindowDuringExportToWaveEndsTheRenderAndTheProgram() {
    // Both ways out are tried, the close box first and then the Exit command, each on a new
    // window.
    for (const bool byExit : {false, true}) {
      LockedRecordingOutput output;
      SoundWindow sound(output);
      MainWindow& w = sound.Window();
      // Twelve minutes of sound: the render still runs when the window closes.
      for (int t = 0; t < 8; ++t)
        sound.PutNote({.Track = t, .Row = 60 + t, .First = 0, .Last = 1000});
      w.Ui().HScroll2->setValue(20);
      sound.Dialogs.FileAnswers.push_back(sound.Files.filePath("long"));
      sound.WaveExport().mExporttoWave->trigger();
      auto* progress = w.findChild<QProgressDialog*>();
      QVERIFY(progress);
      // Once the progress dialog shows, the render is under way and the close below interrupts it.
      QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible(), 20000);
      // A modal dialog would take the close box's event and the menu's clicks from the window.
      QCOMPARE(QGuiApplication::modalWindow(), nullptr);

      bool eventLoopEnded = true;
      // Runs only when exec() below processes events, so the window closes inside a running loop,
      // as it would for a user.
      QTimer::singleShot(0, &w, [&] {
        if (byExit)
          w.Ui().mExit->trigger();
        else
          w.windowHandle()->close();
      });
      // Ends the loop after a minute, so that a close that fails to end the program fails the test
      // instead of hanging it. With w as its context, the timer is dropped once the window is
      // destroyed.
      QTimer::singleShot(60000, &w, [&] {
        eventLoopEnded = false;
        QApplication::quit();
      });
      QApplication::exec();  // as the program runs: it ends when its window has closed

      QVERIFY2(eventLoopEnded, byExit ? "Exit left the program running" : "the close box did");
      QVERIFY(!sound.WaveExport().Rendering());
      // An interrupted export may leave neither a partial song nor a temporary file; hidden
      // entries are listed so that one of those would show too.
      QCOMPARE(QDir(sound.Files.path())
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
               QStringList());
    }
  }
};

}  // namespace orvane::composer::test

// Supplies main() with a QApplication and runs the private slots as tests. The .moc include is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(orvane::composer::test::SoundPlaybackTest)
#include "SoundPlaybackTest.moc"
