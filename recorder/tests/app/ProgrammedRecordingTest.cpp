// Timer2: the Statistics box with its programmed part, the times label, and programmed
// recordings started and stopped on the first tick after their times.
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include "app/RecordingNames.h"
#include "support/WindowRig.h"

using namespace orvane;
using namespace orvane::test;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

const std::string kTimes =
    "Start time:  1/2/2005 1:34:23 PM\r\nStop time:  1/2/2005 1:49:23 PM";
const std::string kAutomaticName = "Radio_from_1-2-2005_1.34.23_PM_to_1-2-2005_1.49.23_PM.wav";

// The main window in programmed mode, times at load (13:34:23 to 13:49:23), a recording of
// 12.36 s as 16-bit mono at 11025.
struct ProgrammedRig : WindowRig {
  ProgrammedRig() {
    service.Answer("status capture length", 0, "12360");
    service.Answer("status capture channels", 0, "1");
    service.Answer("status capture bitspersample", 0, "16");
    service.Answer("status capture samplespersec", 0, "11025");
    service.Answer("status capture position", 0, "900000");
    Open();
    window->SettingsClick();
    window->Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
    dialogs.messages.clear();
  }
  void TickAt(std::chrono::sys_seconds when) {
    clock.Set(when);
    window->Timer2Tick();
  }
  QString Statistics() const {
    return window->findChild<QLabel*>("StatisticsLabel")->text();
  }
  RecordingState& State() { return window->State(); }
};

}  // namespace

class ProgrammedRecordingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseUnitedStatesLocale(); }

  void statisticsShowTheProgrammedPart() {
    ProgrammedRig rig;
    rig.window->Timer2Tick();
    const QString statistics = "Length recording  12.36 s ( 12360 bytes)\r\n"
                               "Mono -  16 bits -  11025 samples per second \r\n\r\n";
    QCOMPARE(rig.Statistics(), statistics + "Programmed recording (automatic save)\r\n\r\n" +
                                   QString::fromStdString(kTimes));
    rig.window->Settings()->findChild<QRadioButton*>("Option10")->click();
    rig.window->Timer2Tick();
    QVERIFY(rig.Statistics().contains("Programmed recording (manual save)\r\n\r\n"));
    rig.window->Settings()->findChild<QRadioButton*>("optRecordImmediate")->click();
    rig.window->Timer2Tick();
    QCOMPARE(rig.Statistics(), statistics);
  }

  void timesLabelIsWrittenOnlyWhenItChanges() {
    ProgrammedRig rig;
    FrmSettings* settings = rig.window->Settings();
    rig.window->Timer2Tick();
    const int first = settings->TimesLabelWrites();
    QCOMPARE(settings->TimesLabelText(), QString::fromStdString(kTimes));
    for (int i = 0; i < 5; ++i) rig.window->Timer2Tick();
    QCOMPARE(settings->TimesLabelWrites(), first);
    rig.State().StopTime += minutes(1);
    rig.window->Timer2Tick();
    QCOMPARE(settings->TimesLabelWrites(), first + 1);
    QVERIFY(settings->TimesLabelText().endsWith("1:50:23 PM"));
  }

  void startsAndStopsOnTheFirstTickAfterTheirTimes() {
    ProgrammedRig rig;
    const auto start = rig.State().StartTime;
    const auto stop = rig.State().StopTime;
    rig.TickAt(start);
    QVERIFY(!rig.Sent("record capture"));
    QVERIFY(!rig.State().ProgrammedActive);
    QCOMPARE(rig.Buttons(), QString("0000"));

    const std::size_t beforeStart = rig.service.Commands().size();
    rig.TickAt(start + seconds(1));
    QVERIFY(rig.Sent("open new type waveaudio alias capture", beforeStart));
    QVERIFY(rig.Sent("record capture", beforeStart));
    QVERIFY(rig.State().ProgrammedActive);
    QCOMPARE(rig.Buttons(), QString("0100"));

    rig.TickAt(stop);
    QVERIFY(!rig.Sent("stop capture", beforeStart));

    const std::size_t beforeStop = rig.service.Commands().size();
    rig.TickAt(stop + seconds(1));
    QVERIFY(rig.Sent("stop capture", beforeStop));
    QVERIFY(rig.Sent("save capture \"" + kAutomaticName + "\"", beforeStop));
    QCOMPARE(rig.dialogs.messages,
             std::vector<std::string>{"Recording has been saved\r\nFilename: " + kAutomaticName});
    QCOMPARE(rig.State().AutoSaveName, kAutomaticName);
    QCOMPARE(rig.Buttons(), QString("1011"));
    QCOMPARE(rig.window->findChild<QSlider*>("Slider1")->maximum(), 900000);
    QVERIFY(rig.State().ProgrammedDone);
    QVERIFY(!rig.State().ProgrammedActive);
    QVERIFY(rig.State().ManualRecording);
    QVERIFY(rig.window->Settings()->findChild<QRadioButton*>("optRecordImmediate")->isChecked());

    // Later ticks only refresh the display.
    const std::size_t afterStop = rig.service.Commands().size();
    rig.TickAt(stop + seconds(60));
    QVERIFY(!rig.Sent("record capture", afterStop));
  }

  void manualSaveRemindsAndSavesNothing() {
    ProgrammedRig rig;
    rig.window->Settings()->findChild<QRadioButton*>("Option10")->click();
    const std::size_t before = rig.service.Commands().size();
    rig.TickAt(rig.State().StopTime + seconds(1));  // starts and stops in one tick
    QVERIFY(rig.Sent("record capture", before));
    QVERIFY(rig.Sent("stop capture", before));
    for (const std::string& command : rig.CommandsSince(before)) {
      QVERIFY(command.rfind("save capture", 0) != 0);
    }
    QCOMPARE(rig.dialogs.messages,
             std::vector<std::string>{"Recording is ready\r\nDon't forget to save recording..."});
    QCOMPARE(rig.Buttons(), QString("1011"));
  }

  void stopButtonEndsItWithoutAutomaticSave() {
    ProgrammedRig rig;
    rig.TickAt(rig.State().StartTime + seconds(1));
    rig.window->StopClick();
    QCOMPARE(rig.Buttons(), QString("1011"));
    QVERIFY(rig.State().ProgrammedDone);
    QVERIFY(rig.State().ManualRecording);
    QCOMPARE(rig.window->findChild<QSlider*>("Slider1")->maximum(), 900000);
    const std::size_t before = rig.service.Commands().size();
    rig.TickAt(rig.State().StopTime + minutes(20));
    QVERIFY(!rig.Sent("stop capture", before));
    QVERIFY(rig.dialogs.messages.empty());
  }

  void secondProgrammedRecordingNeedsResetOrSettings() {
    for (const bool viaSettings : {false, true}) {
      ProgrammedRig rig;
      rig.TickAt(rig.State().StopTime + seconds(1));
      QVERIFY(rig.State().ProgrammedDone);
      auto* programmed = rig.window->Settings()->findChild<QRadioButton*>("optRecordProgrammed");
      programmed->click();
      QVERIFY(!rig.State().ManualRecording);
      const std::size_t before = rig.service.Commands().size();
      rig.TickAt(rig.State().StopTime + seconds(1));
      QVERIFY(!rig.Sent("record capture", before));

      viaSettings ? rig.window->SettingsClick() : rig.window->ResetClick();
      rig.window->Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
      const std::size_t again = rig.service.Commands().size();
      rig.TickAt(rig.State().StartTime + seconds(1));
      QVERIFY(rig.Sent("record capture", again));
    }
  }

  void resetDuringProgrammedRecordingReturnsToManual() {
    ProgrammedRig rig;
    rig.TickAt(rig.State().StartTime + seconds(1));
    rig.window->ResetClick();
    QVERIFY(rig.State().ManualRecording);
    QVERIFY(!rig.State().ProgrammedActive);
    QCOMPARE(rig.Buttons(), QString("1000"));
    const std::size_t before = rig.service.Commands().size();
    rig.TickAt(rig.State().StopTime + seconds(1));
    QVERIFY(!rig.Sent("stop capture", before));
  }

  void midiFilePlaysWithoutNotice() {
    ProgrammedRig rig;
    rig.State().MidiFileName = "/songs/a.mid";
    const std::size_t before = rig.service.Commands().size();
    rig.TickAt(rig.State().StartTime + seconds(1));
    const std::vector<std::string> start{
        "close all", "open new type waveaudio alias capture", "seek capture to start",
        "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050",
        "open \"/songs/a.mid\" type sequencer alias midi", "play midi", "record capture"};
    const auto sent = rig.CommandsSince(before);
    QVERIFY(std::search(sent.begin(), sent.end(), start.begin(), start.end()) != sent.end());
    QVERIFY(rig.dialogs.messages.empty());
    const std::size_t beforeStop = rig.service.Commands().size();
    rig.TickAt(rig.State().StopTime + seconds(1));
    QVERIFY(rig.Sent("stop midi", beforeStop));
  }

  void failedStartStillCountsAsStarted() {
    ProgrammedRig rig;
    rig.service.Answer("record capture", 1);
    rig.TickAt(rig.State().StartTime + seconds(1));
    QCOMPARE(rig.dialogs.messages,
             std::vector<std::string>{"Recording not possible, please restart your computer..."});
    QVERIFY(rig.State().ProgrammedActive);
  }

  void freeSpaceIsCheckedWhenArmedAndAtTheStart() {
    ProgrammedRig rig;
    QVERIFY(rig.dialogs.messages.empty());  // 15 minutes at 22050 bytes/s fit
    rig.window->Settings()->findChild<QRadioButton*>("optRecordImmediate")->click();
    rig.State().StopTime = rig.State().StartTime + std::chrono::hours(24 * 365 * 100);
    rig.window->Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    const std::string warning = rig.dialogs.messages.front();
    QVERIFY2(warning.rfind("There is not enough free space for the programmed recording in ", 0) == 0,
             warning.c_str());
    QVERIFY(warning.find(" MB free, ") != std::string::npos);
    QVERIFY(warning.find(" MB needed.") != std::string::npos);
    // At the start nobody may be there: the recording starts first, and the warning does not
    // wait for its OK, so that the ticks that stop the recording go on.
    const std::size_t beforeStart = rig.service.Commands().size();
    bool recordingWhenWarned = false;
    rig.dialogs.whenNoticeShown = [&] {
      recordingWhenWarned = rig.Sent("record capture", beforeStart);
    };
    rig.TickAt(rig.State().StartTime + seconds(1));
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(rig.dialogs.notices.size(), std::size_t{1});
    QVERIFY(recordingWhenWarned);
    QVERIFY(rig.State().ProgrammedActive);
    // The free figure moves with the other programs on the machine; the needed one does not.
    const auto needed = [](const std::string& text) { return text.substr(text.rfind(", ")); };
    QCOMPARE(needed(rig.dialogs.notices.back()), needed(warning));
  }

  void tickDuringAMessageOfATickDoesNothing() {
    ProgrammedRig rig;
    rig.service.Answer("record capture", 1);
    rig.dialogs.whileMessageOpen = [&rig] { rig.window->Timer2Tick(); };
    rig.clock.Set(rig.State().StartTime + seconds(1));
    const std::size_t before = rig.service.Commands().size();
    rig.window->Timer2Tick();  // its failed "record capture" shows a message, and a tick comes
    const auto sent = rig.CommandsSince(before);
    QCOMPARE(std::count(sent.begin(), sent.end(), std::string("record capture")), 1);
    QCOMPARE(std::count(sent.begin(), sent.end(), std::string("close all")), 1);
  }
};

QTEST_MAIN(ProgrammedRecordingTest)
#include "ProgrammedRecordingTest.moc"
