// The main window's view of a take as it arrives: the level meter read from a scripted device,
// the silence mark, and the take's times as the clock moves.
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include "app/LevelBar.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;
using std::chrono::seconds;

namespace {

// A main window already opened on scripted parts. Time passes only when a test moves the clock,
// and the tests call the ticks themselves, so the results do not hang on real timers.
struct MonitorRig : WindowRig {
  MonitorRig() { Open(); }
  // `label` is the object name of a QLabel, which must exist in the window, as the result of the
  // search is used directly.
  QString Text(const char* label) const { return window->findChild<QLabel*>(label)->text(); }
  QColor TextColour(const char* label) const {
    return window->findChild<QLabel*>(label)->palette().color(QPalette::WindowText);
  }
  LevelBar* Bar() const { return window->findChild<LevelBar*>("picLevel"); }
  // One reading of `peak`, `ms` after the last.
  void Read(const char* peak, int ms) {
    // The clock and the device's answer must both be set before the tick, which works from the
    // two.
    clock.AdvanceMs(ms);
    service.Answer("status capture level", 0, peak);
    window->Monitor()->MeterTick();
  }
  // Readings of `peak` every 100 ms for `ms` milliseconds.
  void ReadFor(const char* peak, int ms) {
    // Each reading first moves the clock by 100 ms, so 9900 gives 99 readings and ends exactly 9.9
    // s later.
    for (int t = 0; t < ms; t += 100) Read(peak, 100);
  }
  // `from` is the number of commands noted earlier, so only those sent after that point are
  // counted.
  std::size_t LevelReadsSince(std::size_t from) const {
    std::size_t reads = 0;
    for (const std::string& command : CommandsSince(from))
      reads += command == "status capture level";
    return reads;
  }
};

const QColor kRed(192, 0, 0);

}  // namespace

// Each test builds its own rig, so the clock, the list of commands and the window start afresh.
class TakeMonitorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseUnitedStatesLocale(); }

  void meterRunsOnItsOwnTimerTenTimesASecondOrMore() {
    // A plain WindowRig is enough here: it lends its service, dialogs, store and clock to a window
    // built by the test, whose own timer is examined without waiting for it to fire.
    WindowRig rig;
    OrvaneQuenlo running(rig.service, rig.dialogs, rig.store, rig.clock);
    QTimer* timer = running.Monitor()->MeterTimer();
    QVERIFY(timer->isActive());
    QVERIFY(timer->interval() <= 100);
    // As a child of the monitor, the timer is deleted together with it.
    QCOMPARE(timer->parent(), running.Monitor());
    running.close();
    QVERIFY(!timer->isActive());
  }

  void levelIsReadOnlyWhileATakeRecords() {
    MonitorRig rig;
    // Counting from here leaves out what the window sent while it was opening.
    std::size_t from = rig.service.Commands().size();
    rig.Read("20000", 50);
    QCOMPARE(rig.LevelReadsSince(from), std::size_t{0});
    QCOMPARE(rig.Text("lblLevel"), QString());

    rig.window->RecordClick();
    from = rig.service.Commands().size();
    rig.Read("16384", 50);
    // The whole list is compared, so a tick during a take may send this one command and nothing
    // more.
    QCOMPARE(rig.CommandsSince(from), std::vector<std::string>{"status capture level"});
    // 16384 is half of full scale 32768, and 20 * log10(0.5) is about -6.02.
    QVERIFY(std::abs(rig.Bar()->LevelDb() - -6.02) < 0.01);
    QCOMPARE(rig.Text("lblLevel"), QString("Peak -6 dB"));

    rig.window->StopClick();
    from = rig.service.Commands().size();
    rig.Read("20000", 50);
    QCOMPARE(rig.LevelReadsSince(from), std::size_t{0});
    QCOMPARE(rig.Text("lblLevel"), QString());
    // Stopping drops the bar and the hold mark to the floor at once, with no slow fall from the
    // last peak.
    QCOMPARE(rig.Bar()->LevelDb(), kMeterFloorDb);
    QCOMPARE(rig.Bar()->HoldDb(), kMeterFloorDb);
  }

  void barFallsBackWhileThePeakIsHeld() {
    MonitorRig rig;
    rig.window->RecordClick();
    rig.Read("32768", 50);
    // The bar falls 24 dB a second, so after 250 ms of silence it stands at -6 dB. The text still
    // says 0 dB because it follows the held peak, not the bar.
    rig.Read("0", 250);
    QVERIFY(std::abs(rig.Bar()->LevelDb() - -6.0) < 0.01);
    QCOMPARE(rig.Bar()->HoldDb(), 0.0);
    QCOMPARE(rig.Text("lblLevel"), QString("Peak 0 dB"));
    // The bar needs 54 / 24 = 2.25 s for the rest of the way to -60 dB, and the hold has run out
    // by then too, so 3 s is enough for both.
    rig.ReadFor("0", 3000);
    QCOMPARE(rig.Bar()->HoldDb(), kMeterFloorDb);
    QCOMPARE(rig.Text("lblLevel"), QString("Peak < -60 dB"));
  }

  void takeSilentForTenSecondsIsMarkedUntilSoundComes() {
    MonitorRig rig;
    rig.window->RecordClick();
    // -60 dB and below is silence: hiss of 32 does not count as sound.
    rig.ReadFor("32", 9900);
    QCOMPARE(rig.Text("lblLevel"), QString("Peak < -60 dB"));
    QCOMPARE(rig.TextColour("lblLevel"), QColor(Qt::black));
    // This reading completes the ten seconds: 9900 + 100 = 10000 ms. The mark appears at exactly
    // ten, not after.
    rig.Read("0", 100);
    QCOMPARE(rig.Text("lblLevel"), QString("Silent for 0:00:10"));
    QCOMPARE(rig.TextColour("lblLevel"), kRed);
    // The count includes the time before the mark: 10 s + 65 s = 75 s, shown as 0:01:15.
    rig.ReadFor("0", 65000);
    QCOMPARE(rig.Text("lblLevel"), QString("Silent for 0:01:15"));

    // 1000 of 32768 is about -30.3 dB, shown as -30. A single loud reading clears both the text
    // and the red.
    rig.Read("1000", 100);
    QCOMPARE(rig.Text("lblLevel"), QString("Peak -30 dB"));
    QCOMPARE(rig.TextColour("lblLevel"), QColor(Qt::black));
    // Silence is counted again from the last sound, so 9.9 s is still too short.
    rig.ReadFor("0", 9900);
    QVERIFY(!rig.Text("lblLevel").startsWith("Silent"));
    rig.Read("0", 100);
    QCOMPARE(rig.Text("lblLevel"), QString("Silent for 0:00:10"));

    // A new take starts with no silence behind it.
    rig.window->StopClick();
    QCOMPARE(rig.Text("lblLevel"), QString());
    QCOMPARE(rig.TextColour("lblLevel"), QColor(Qt::black));
    // More than ten silent seconds lie before this take, so a count carried over would show the
    // mark on the first reading.
    rig.window->RecordClick();
    rig.Read("0", 100);
    QCOMPARE(rig.Text("lblLevel"), QString("Peak < -60 dB"));
  }

  void resetAndSettingsEndTheTakeOnScreen() {
    // Each way of ending the take gets a rig of its own, since the first would leave the window
    // changed for the second.
    for (const bool reset : {true, false}) {
      MonitorRig rig;
      rig.window->RecordClick();
      rig.Read("16384", 50);
      reset ? rig.window->ResetClick() : rig.window->SettingsClick();
      QCOMPARE(rig.Text("lblLevel"), QString());
      QCOMPARE(rig.Text("lblElapsed"), QString());
      const std::size_t from = rig.service.Commands().size();
      rig.Read("16384", 50);
      QCOMPARE(rig.LevelReadsSince(from), std::size_t{0});
    }
  }

  // The text appears with the click itself and moves on with Timer2Tick. A manual take has no
  // planned end, so time left and countdown stay empty.
  void elapsedTimeOfAManualTake() {
    MonitorRig rig;
    rig.window->Timer2Tick();
    QCOMPARE(rig.Text("lblElapsed"), QString());
    rig.window->RecordClick();
    QCOMPARE(rig.Text("lblElapsed"), QString("Elapsed 0:00:00"));
    rig.clock.Advance(seconds(59));
    rig.window->Timer2Tick();
    QCOMPARE(rig.Text("lblElapsed"), QString("Elapsed 0:00:59"));
    // 59 s + 36001 s = 36060 s, which is 10:01:00.
    rig.clock.Advance(seconds(3600 * 10 + 1));
    rig.window->Timer2Tick();
    QCOMPARE(rig.Text("lblElapsed"), QString("Elapsed 10:01:00"));
    QCOMPARE(rig.Text("lblTimeLeft"), QString());
    QCOMPARE(rig.Text("lblCountdown"), QString());
    rig.window->StopClick();
    QCOMPARE(rig.Text("lblElapsed"), QString());
  }

  // Times at load: start 13:34:23, stop 13:49:23; the clock stands at 13:19:23.
  void countdownThenElapsedAndTimeLeftOfAProgrammedTake() {
    MonitorRig rig;
    rig.window->SettingsClick();
    rig.window->Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
    rig.window->Timer2Tick();
    QCOMPARE(rig.Text("lblCountdown"), QString("Starts in 0:15:00"));
    QCOMPARE(rig.Text("lblElapsed"), QString());
    // At exactly the start time the countdown reads zero but the take has not begun; it begins on
    // a tick after that time.
    rig.clock.Set(LocalTime(2005, 1, 2, 13, 34, 23));
    rig.window->Timer2Tick();
    QCOMPARE(rig.Text("lblCountdown"), QString("Starts in 0:00:00"));
    QVERIFY(!rig.window->State().ProgrammedActive);

    rig.clock.Set(LocalTime(2005, 1, 2, 13, 34, 24));
    rig.window->Timer2Tick();
    QVERIFY(rig.window->State().ProgrammedActive);
    QCOMPARE(rig.Text("lblCountdown"), QString());
    // Elapsed time runs from the actual beginning at 13:34:24, while time left runs to the
    // programmed stop: 13:49:23 less 13:34:24 is 14:59.
    QCOMPARE(rig.Text("lblElapsed"), QString("Elapsed 0:00:00"));
    QCOMPARE(rig.Text("lblTimeLeft"), QString("Time left 0:14:59"));
    const std::size_t from = rig.service.Commands().size();
    rig.Read("16384", 50);
    QCOMPARE(rig.LevelReadsSince(from), std::size_t{1});

    // From 13:34:24 to 13:48:23 is 13:59. Counting from the programmed start would give 14:00.
    rig.clock.Set(LocalTime(2005, 1, 2, 13, 48, 23));
    rig.window->Timer2Tick();
    QCOMPARE(rig.Text("lblElapsed"), QString("Elapsed 0:13:59"));
    QCOMPARE(rig.Text("lblTimeLeft"), QString("Time left 0:01:00"));

    // One second past the stop time, the tick ends the take and clears the three time texts and
    // the level.
    rig.clock.Set(LocalTime(2005, 1, 2, 13, 49, 24));
    rig.window->Timer2Tick();
    QVERIFY(rig.window->State().ProgrammedDone);
    QCOMPARE(rig.Text("lblElapsed"), QString());
    QCOMPARE(rig.Text("lblTimeLeft"), QString());
    QCOMPARE(rig.Text("lblCountdown"), QString());
    QCOMPARE(rig.Text("lblLevel"), QString());
  }
};

QTEST_MAIN(TakeMonitorTest)
#include "TakeMonitorTest.moc"
