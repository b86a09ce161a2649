// "Pause" of the main window on a scripted device and a clock the test moves: a manual take is
// paused and resumed, the elapsed time stands meanwhile and the meter goes on; a refused pause
// changes nothing; a programmed take is never paused.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>

#include "app/LevelBar.h"
#include "service/MediaResult.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;
using std::chrono::seconds;

namespace {

// The constructor opens the window, so a test starts with a finished one and time passes for it
// only through Wait.
struct PauseRig : WindowRig {
  PauseRig() { Open(); }
  QPushButton* Pause() const { return Button("cmdPause"); }
  QString Text(const char* label) const { return window->findChild<QLabel*>(label)->text(); }
  // The clock moves before the tick, so the tick already reads the new time. One tick stands for
  // the whole stretch, however many seconds it covers.
  void Wait(int s) {
    clock.Advance(seconds(s));
    window->Timer2Tick();
  }
  // Counts exact matches from a position in the command log onwards; with the default 0 it counts
  // from the beginning.
  std::size_t Count(const std::string& command, std::size_t from = 0) const {
    const auto sent = CommandsSince(from);
    return static_cast<std::size_t>(std::count(sent.begin(), sent.end(), command));
  }
};

}  // namespace

class PauseButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseUnitedStatesLocale(); }

  void manualTakePausesAndResumesWhileTheMeterGoesOn() {
    PauseRig rig;
    QCOMPARE(rig.Pause()->text(), QString("Pause"));
    QVERIFY(!rig.Pause()->isEnabled());
    rig.window->RecordClick();
    QVERIFY(rig.Pause()->isEnabled());
    rig.Wait(10);

    // The log position is taken just before the click, so the comparison covers what the click
    // itself sends, and one extra command would fail it.
    std::size_t from = rig.service.Commands().size();
    QTest::mouseClick(rig.Pause(), Qt::LeftButton);
    QCOMPARE(rig.CommandsSince(from), std::vector<std::string>{"pause capture"});
    QCOMPARE(rig.Pause()->text(), QString("Resume"));
    QCOMPARE(rig.Buttons(), QString("0100"));  // Stop ends a paused take
    // The clock runs on 30 s while paused, yet the label must stay at the 10 s reached before.
    rig.Wait(30);
    QCOMPARE(rig.Text("lblElapsed"), QString("Elapsed 0:00:10"));
    from = rig.service.Commands().size();
    // 16384 is half of the 16-bit full scale 32768, and 20 * log10(0.5) is about -6.02, hence
    // "Peak -6 dB".
    rig.service.Answer("status capture level", 0, "16384");
    rig.window->Monitor()->MeterTick();
    QCOMPARE(rig.Count("status capture level", from), std::size_t{1});
    QCOMPARE(rig.Text("lblLevel"), QString("Peak -6 dB"));

    from = rig.service.Commands().size();
    QTest::mouseClick(rig.Pause(), Qt::LeftButton);
    QCOMPARE(rig.CommandsSince(from), std::vector<std::string>{"resume capture"});
    QCOMPARE(rig.Pause()->text(), QString("Pause"));
    // 10 s before the pause and 5 s after it give 15; the 30 s between are left out.
    rig.Wait(5);
    QCOMPARE(rig.Text("lblElapsed"), QString("Elapsed 0:00:15"));
    // A second pause adds to the first.
    QTest::mouseClick(rig.Pause(), Qt::LeftButton);
    rig.Wait(20);
    QTest::mouseClick(rig.Pause(), Qt::LeftButton);
    // The clock has now moved 10 + 30 + 5 + 20 + 1 = 66 s, of which 30 + 20 were paused, so 16
    // remain.
    rig.Wait(1);
    QCOMPARE(rig.Text("lblElapsed"), QString("Elapsed 0:00:16"));

    // The take is stopped while still paused: the caption has to fall back to "Pause", or the next
    // take would begin by offering "Resume".
    QTest::mouseClick(rig.Pause(), Qt::LeftButton);
    rig.window->StopClick();
    QCOMPARE(rig.Pause()->text(), QString("Pause"));
    QVERIFY(!rig.Pause()->isEnabled());
    // The next take starts unpaused, with none of the last take's pauses.
    rig.window->RecordClick();
    rig.Wait(3);
    QCOMPARE(rig.Text("lblElapsed"), QString("Elapsed 0:00:03"));
  }

  void refusedPauseOrResumeChangesNothing() {
    PauseRig rig;
    rig.window->RecordClick();
    rig.service.Answer("pause capture", ToCode(MediaResult::kNotRecording));
    QTest::mouseClick(rig.Pause(), Qt::LeftButton);
    QCOMPARE(rig.dialogs.messages.back(), std::string("Pausing recording failed!"));
    QCOMPARE(rig.Pause()->text(), QString("Pause"));
    // All 4 s count, since a refused pause must not begin any paused time.
    rig.Wait(4);
    QCOMPARE(rig.Text("lblElapsed"), QString("Elapsed 0:00:04"));

    // Pausing now succeeds, so the first click below pauses and the second one reaches the refused
    // resume.
    rig.service.Answer("pause capture", 0);
    rig.service.Answer("resume capture", ToCode(MediaResult::kNotRecording));
    QTest::mouseClick(rig.Pause(), Qt::LeftButton);
    QTest::mouseClick(rig.Pause(), Qt::LeftButton);
    QCOMPARE(rig.dialogs.messages.back(), std::string("Resuming recording failed!"));
    // The take is still paused, so the button keeps offering the way out of it.
    QCOMPARE(rig.Pause()->text(), QString("Resume"));
  }

  void resetAndSettingsDropAPausedTake() {
    // The first pass drops the take through Reset, the second through Settings, each on a window
    // of its own.
    for (const bool reset : {true, false}) {
      PauseRig rig;
      rig.window->RecordClick();
      QTest::mouseClick(rig.Pause(), Qt::LeftButton);
      reset ? rig.window->ResetClick() : rig.window->SettingsClick();
      QCOMPARE(rig.Pause()->text(), QString("Pause"));
      QVERIFY(!rig.Pause()->isEnabled());
    }
  }

  // Times at load: start 13:34:23, stop 13:49:23.
  void programmedTakeIsNeverPaused() {
    PauseRig rig;
    rig.window->SettingsClick();
    rig.window->Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
    // One second past the start time, because a tick exactly at that time does not start the
    // recording yet.
    rig.clock.Set(LocalTime(2005, 1, 2, 13, 34, 24));
    rig.window->Timer2Tick();
    QVERIFY(rig.window->State().ProgrammedActive);
    QVERIFY(!rig.Pause()->isEnabled());
    // Nor when "Manual recording" is chosen while it runs on.
    rig.window->Settings()->findChild<QRadioButton*>("optRecordImmediate")->click();
    // The chosen mode and the running take differ here, so a button enabled by the mode alone
    // would fail this check.
    QVERIFY(!rig.Pause()->isEnabled());
  }
};

QTEST_MAIN(PauseButtonTest)
#include "PauseButtonTest.moc"
