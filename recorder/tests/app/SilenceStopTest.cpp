// Stop on silence with a clock the test moves and a device whose level the test scripts: the
// settings row and its stored key; a manual take stops as Stop would; a programmed take stops
// and is saved as at its stop time, and its notice says why.
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;
using std::chrono::seconds;

namespace {

const std::string kAutomaticName = "Radio_from_1-2-2005_1.34.23_PM_to_1-2-2005_1.49.23_PM.wav";
const std::string kSilenceNote = "\r\nStopped on silence: no sound for 5 s.";

struct SilenceRig : WindowRig {
  explicit SilenceRig(const char* stored = "5") {
    if (stored != nullptr) store.Put("StopOnSilence", stored);
    service.Answer("status capture position", 0, "7000");
    Open();
  }
  // Meter readings of `peak` every 100 ms for `ms` milliseconds, each followed by a tick of
  // Timer2 as the event loop would interleave them.
  void ReadFor(const char* peak, int ms) {
    service.Answer("status capture level", 0, peak);
    for (int t = 0; t < ms; t += 100) {
      clock.AdvanceMs(100);
      window->Monitor()->MeterTick();
      Tick();
    }
  }
  bool Recording() const { return window->Monitor()->Recording(); }
  QSpinBox* SpinBox() const { return window->Settings()->findChild<QSpinBox*>("spnStopOnSilence"); }
};

}  // namespace

class SilenceStopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseUnitedStatesLocale(); }

  void rowShowsAndChangesTheStoredSeconds_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("seconds");
    QTest::newRow("missing: never") << QString() << 0;
    QTest::newRow("seconds") << "30" << 30;
    QTest::newRow("not a number") << "soon" << 0;
    QTest::newRow("negative") << "-5" << 0;
  }
  void rowShowsAndChangesTheStoredSeconds() {
    QFETCH(QString, stored);
    QFETCH(int, seconds);
    const std::string text = stored.toStdString();
    SilenceRig rig(stored.isNull() ? nullptr : text.c_str());
    QCOMPARE(rig.window->State().StopOnSilence, seconds);
    rig.window->SettingsClick();
    QCOMPARE(rig.SpinBox()->value(), seconds);
    QCOMPARE(rig.window->Settings()->findChild<QLabel*>("lblStopAfter")->text(),
             QString("Stop after"));
    QCOMPARE(rig.window->Settings()->findChild<QLabel*>("lblSilence")->text(),
             QString("s of silence"));
    rig.SpinBox()->setValue(12);
    QCOMPARE(rig.window->State().StopOnSilence, 12);
    // Kept over Settings and Reset, like the input, and stored at closing.
    rig.window->SettingsClick();
    rig.window->ResetClick();
    QCOMPARE(rig.SpinBox()->value(), 12);
    rig.window->close();
    QCOMPARE(rig.store.Get("StopOnSilence"), std::optional<std::string>("12"));
  }

  void manualTakeStopsAsStopWouldAfterTheSecondsOfSilence() {
    SilenceRig rig;
    rig.window->RecordClick();
    rig.ReadFor("0", 3000);
    // Sound starts the silence afresh; hiss at -60 dB is no sound.
    rig.ReadFor("1000", 100);
    rig.ReadFor("32", 4900);
    QVERIFY(rig.Recording());
    const std::size_t from = rig.service.Commands().size();
    rig.ReadFor("0", 100);
    QVERIFY(!rig.Recording());
    QVERIFY(rig.Sent("stop capture", from));
    QCOMPARE(rig.Buttons(), QString("0011"));
    QCOMPARE(rig.window->findChild<QSlider*>("Slider1")->maximum(), 7000);
    QVERIFY(rig.dialogs.messages.empty());
    QVERIFY(rig.dialogs.notices.empty());
  }

  void pausedTimeIsNoSilenceAndNeverStops() {
    {
      SilenceRig rig;
      rig.window->RecordClick();
      rig.ReadFor("0", 3000);
      rig.Button("cmdPause")->click();
      rig.ReadFor("0", 60000);
      rig.Button("cmdPause")->click();
      rig.ReadFor("0", 4900);
      QVERIFY(rig.Recording());
      rig.ReadFor("0", 100);
      QVERIFY(!rig.Recording());
    }
    SilenceRig never("0");
    never.window->RecordClick();
    never.ReadFor("0", 600000);
    QVERIFY(never.Recording());
  }

  // Times at load: start 13:34:23, stop 13:49:23.
  void programmedTakeStopsAndIsSavedAsAtItsStopTime_data() {
    QTest::addColumn<bool>("automatic");
    QTest::newRow("automatic save") << true;
    QTest::newRow("manual save") << false;
  }
  void programmedTakeStopsAndIsSavedAsAtItsStopTime() {
    QFETCH(bool, automatic);
    SilenceRig rig;
    rig.window->SettingsClick();
    auto* settings = rig.window->Settings();
    settings->findChild<QRadioButton*>(automatic ? "Option11" : "Option10")->click();
    settings->findChild<QRadioButton*>("optRecordProgrammed")->click();
    rig.clock.Set(LocalTime(2005, 1, 2, 13, 34, 24));
    rig.Tick();
    QVERIFY(rig.window->State().ProgrammedActive);
    rig.ReadFor("0", 4900);
    QVERIFY(rig.Recording());
    const std::size_t from = rig.service.Commands().size();
    rig.ReadFor("0", 100);
    QVERIFY(!rig.Recording());
    QVERIFY(rig.Sent("stop capture", from));
    QCOMPARE(rig.Sent("save capture \"" + kAutomaticName + "\"", from), automatic);
    const std::string told =
        automatic ? "Recording has been saved\r\nFilename: " + kAutomaticName +
                        "\r\nFolder: " + QDir::toNativeSeparators(QDir::currentPath()).toStdString()
                  : "Recording is ready\r\nDon't forget to save recording...";
    QCOMPARE(rig.dialogs.notices,
             std::vector<std::string>{told + kSilenceNote +
                                      "\r\nLength: 7.00 s of the 900 s programmed"});
    QVERIFY(rig.window->State().ProgrammedDone);
    // Its stop time passes without a second stop.
    const std::size_t after = rig.service.Commands().size();
    rig.clock.Set(LocalTime(2005, 1, 2, 13, 49, 24));
    rig.Tick();
    QVERIFY(!rig.Sent("stop capture", after));
    QCOMPARE(rig.dialogs.notices.size(), std::size_t{1});
  }
};

QTEST_MAIN(SilenceStopTest)
#include "SilenceStopTest.moc"
