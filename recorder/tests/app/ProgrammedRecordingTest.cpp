// Timer2: the Statistics box with its programmed part, the times label, and programmed
// recordings started and stopped on the first tick after their times.
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include <algorithm>

#include "app/ProgrammedNotices.h"
#include "app/RecordingNames.h"
#include "capture/ProgrammedTimes.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

// The dates take this form under the United States locale that initTestCase sets; the two lines
// are joined by CR LF, with none at the end.
const std::string kTimes = "Start time:  1/2/2005 1:34:23 PM\r\nStop time:  1/2/2005 1:49:23 PM";
// The derived figures have to agree with the others: 1 channel of 16 bits gives an alignment of 2
// bytes, and 11025 samples of 2 bytes give 22050 bytes per second.
const std::string kMono11025 =
    "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050";
// The same two times as in kTimes, made fit for a file name: slashes become hyphens, colons become
// dots and spaces become underscores, so "1:34:23 PM" turns into "1.34.23_PM".
const std::string kAutomaticName = "Radio_from_1-2-2005_1.34.23_PM_to_1-2-2005_1.49.23_PM.wav";

// Read when needed, since the test may be run from any folder, and with the platform's own
// separators, as the notices show it.
std::string WorkingFolder() { return QDir::toNativeSeparators(QDir::currentPath()).toStdString(); }

// The main window in programmed mode, times at load (13:34:23 to 13:49:23), a recording of
// 12.36 s as 16-bit mono at 11025.
struct ProgrammedRig : WindowRig {
  // The device's answers are set before the window opens, so whatever it asks while opening
  // already finds them. The position 900000 is the programmed 15 minutes in milliseconds: 15 * 60
  // * 1000.
  ProgrammedRig() {
    service.Answer("status capture length", 0, "12360");
    service.Answer("status capture channels", 0, "1");
    service.Answer("status capture bitspersample", 0, "16");
    service.Answer("status capture samplespersec", 0, "11025");
    service.Answer("status capture position", 0, "900000");
    Open();
    window->SettingsClick();
    window->Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
    // Messages raised on the way here are dropped, so a test that checks them sees only those that
    // come after the setup.
    dialogs.messages.clear();
  }
  // Takes a point in time, not a distance as PauseRig's Wait does, so a test can jump straight to
  // either side of a start or stop time.
  void TickAt(std::chrono::sys_seconds when) {
    clock.Set(when);
    Tick();
  }
  QString Statistics() const { return window->findChild<QLabel*>("StatisticsLabel")->text(); }
  // A reference, so that tests can change times, input or names directly, without going through
  // the dialogs.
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
    const QString statistics =
        "Length recording  12.36 s ( 12360 bytes)\r\n"
        "Mono -  16 bits -  11025 samples per second \r\n\r\n";
    QCOMPARE(rig.Statistics(), statistics + "Programmed recording (automatic save)\r\n\r\n" +
                                   QString::fromStdString(kTimes));
    rig.window->Settings()->findChild<QRadioButton*>("Option10")->click();
    rig.window->Timer2Tick();
    QVERIFY(rig.Statistics().contains("Programmed recording (manual save)\r\n\r\n"));
    // Back in manual mode the next tick must drop the programmed part and leave the device's own
    // lines exactly as they were.
    rig.window->Settings()->findChild<QRadioButton*>("optRecordImmediate")->click();
    rig.window->Timer2Tick();
    QCOMPARE(rig.Statistics(), statistics);
  }

  void timesLabelIsWrittenOnlyWhenItChanges() {
    ProgrammedRig rig;
    FrmSettings* settings = rig.window->Settings();
    rig.window->Timer2Tick();
    // The writes so far are the baseline, whatever their number: opening the window and choosing
    // the mode may have written the label too.
    const int first = settings->TimesLabelWrites();
    QCOMPARE(settings->TimesLabelText(), QString::fromStdString(kTimes));
    for (int i = 0; i < 5; ++i) rig.window->Timer2Tick();
    QCOMPARE(settings->TimesLabelWrites(), first);
    // The state is changed behind the settings window's back, so it is the tick that has to notice
    // it. 1:49:23 plus one minute gives 1:50:23, and that costs one write.
    rig.State().StopTime += minutes(1);
    rig.window->Timer2Tick();
    QCOMPARE(settings->TimesLabelWrites(), first + 1);
    QVERIFY(settings->TimesLabelText().endsWith("1:50:23 PM"));
  }

  void startsAndStopsOnTheFirstTickAfterTheirTimes() {
    ProgrammedRig rig;
    const auto start = rig.State().StartTime;
    const auto stop = rig.State().StopTime;
    // The comparison is strict: at 13:34:23 exactly nothing starts, and one second later it does.
    rig.TickAt(start);
    QVERIFY(!rig.Sent("record capture"));
    QVERIFY(!rig.State().ProgrammedActive);
    // While the recording waits for its start all four digits are 0; once it runs only the second
    // one, Stop, is 1.
    QCOMPARE(rig.Buttons(), QString("0000"));

    const std::size_t beforeStart = rig.service.Commands().size();
    rig.TickAt(start + seconds(1));
    // The start opens a new capture of its own first, so the recording does not go on from a take
    // that was there before.
    QVERIFY(rig.Sent("open new type waveaudio alias capture", beforeStart));
    QVERIFY(rig.Sent("record capture", beforeStart));
    QVERIFY(rig.State().ProgrammedActive);
    QCOMPARE(rig.Buttons(), QString("0100"));

    // The stop follows the same strict rule: at 13:49:23 the recording still runs, at 13:49:24 it
    // is ended.
    rig.TickAt(stop);
    QVERIFY(!rig.Sent("stop capture", beforeStart));

    const std::size_t beforeStop = rig.service.Commands().size();
    rig.TickAt(stop + seconds(1));
    QVERIFY(rig.Sent("stop capture", beforeStop));
    QVERIFY(rig.Sent("save capture \"" + kAutomaticName + "\"", beforeStop));
    // The successful save is told in a notice, which waits for nobody; a message here would mean a
    // box that does.
    QVERIFY(rig.dialogs.messages.empty());
    QCOMPARE(rig.dialogs.notices,
             std::vector<std::string>{"Recording has been saved\r\nFilename: " + kAutomaticName +
                                      "\r\nFolder: " + WorkingFolder()});
    QCOMPARE(rig.State().AutoSaveName, kAutomaticName);
    QCOMPARE(rig.Buttons(), QString("1011"));
    // The range comes from the scripted position, 900000, and not from the scripted length, 12360.
    QCOMPARE(rig.window->findChild<QSlider*>("Slider1")->maximum(), 900000);
    // From here on the clock is past the start time, so it takes these flags and the return to
    // manual mode to keep later ticks from starting the recording again.
    QVERIFY(rig.State().ProgrammedDone);
    QVERIFY(!rig.State().ProgrammedActive);
    QVERIFY(rig.State().ManualRecording);
    QVERIFY(rig.window->Settings()->findChild<QRadioButton*>("optRecordImmediate")->isChecked());

    // Later ticks only refresh the display.
    const std::size_t afterStop = rig.service.Commands().size();
    rig.TickAt(stop + seconds(60));
    QVERIFY(!rig.Sent("record capture", afterStop));
  }

  // The programmed start records from the chosen input like Record does; a source that is gone
  // gives way to the default input, told in a notice that does not hold the recording up.
  void programmedStartUsesTheChosenInput() {
    const std::string chosen = "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor";
    for (const bool listed : {true, false}) {
      ProgrammedRig rig;
      // The microphone is in the list on both passes, so on the second one the list is not empty:
      // it merely lacks the chosen source.
      rig.sources.answer = std::vector<SoundSource>{{"mic", "Microphone"}};
      if (listed) rig.sources.answer->push_back({chosen, "Monitor of Built-in Audio"});
      rig.State().InputSource = chosen;
      const std::size_t before = rig.service.Commands().size();
      rig.TickAt(rig.State().StartTime + seconds(1));
      std::vector<std::string> started = rig.CommandsSince(before);
      // Cuts off everything before the format command, leaving the end of the start sequence for
      // an exact comparison. If the format were never sent, nothing would remain and the
      // comparison would fail.
      started.erase(started.begin(), std::find(started.begin(), started.end(), kMono11025));
      // The input is set between the format and the record command. When the source is gone no
      // input command is sent at all, which leaves the device on its default.
      const std::vector<std::string> expected =
          listed ? std::vector<std::string>{kMono11025, "set capture input \"" + chosen + "\"",
                                            "record capture"}
                 : std::vector<std::string>{kMono11025, "record capture"};
      QCOMPARE(started, expected);
      QVERIFY(rig.dialogs.messages.empty());
      if (listed) {
        QVERIFY(rig.dialogs.notices.empty());
      } else {
        QCOMPARE(
            rig.dialogs.notices,
            std::vector<std::string>{"The input \"" + chosen +
                                     "\" is not available: recording from the default input."});
      }
      // Both passes end with a running recording: a missing source changes where the sound comes
      // from, not whether the take starts.
      QVERIFY(rig.State().ProgrammedActive);
    }
  }

  void manualSaveRemindsAndSavesNothing() {
    ProgrammedRig rig;
    rig.window->Settings()->findChild<QRadioButton*>("Option10")->click();
    const std::size_t before = rig.service.Commands().size();
    // The tick finds both times already past. The start comes first and the stop check follows
    // within the same tick, so both commands are in the log.
    rig.TickAt(rig.State().StopTime + seconds(1));  // starts and stops in one tick
    QVERIFY(rig.Sent("record capture", before));
    QVERIFY(rig.Sent("stop capture", before));
    for (const std::string& command : rig.CommandsSince(before)) {
      // rfind with position 0 can match only at the very beginning, so this is a prefix test that
      // catches a save under whatever name.
      QVERIFY(command.rfind("save capture", 0) != 0);
    }
    QVERIFY(rig.dialogs.messages.empty());
    QCOMPARE(rig.dialogs.notices,
             std::vector<std::string>{"Recording is ready\r\nDon't forget to save recording..."});
    QCOMPARE(rig.Buttons(), QString("1011"));
  }

  void stopButtonEndsItWithoutAutomaticSave() {
    ProgrammedRig rig;
    rig.TickAt(rig.State().StartTime + seconds(1));
    // Ending the take by hand sets the same flags as the timed stop does, but no save follows.
    rig.window->StopClick();
    QCOMPARE(rig.Buttons(), QString("1011"));
    QVERIFY(rig.State().ProgrammedDone);
    QVERIFY(rig.State().ManualRecording);
    QCOMPARE(rig.window->findChild<QSlider*>("Slider1")->maximum(), 900000);
    const std::size_t before = rig.service.Commands().size();
    // Long after the stop time the tick must find no active recording: no second stop is sent and
    // nothing is announced.
    rig.TickAt(rig.State().StopTime + minutes(20));
    QVERIFY(!rig.Sent("stop capture", before));
    QVERIFY(rig.dialogs.messages.empty());
    QVERIFY(rig.dialogs.notices.empty());
  }

  void secondProgrammedRecordingNeedsResetOrSettings() {
    // Each pass clears the finished recording in one of two ways, Reset first and then the
    // settings window, on a fresh rig.
    for (const bool viaSettings : {false, true}) {
      ProgrammedRig rig;
      rig.TickAt(rig.State().StopTime + seconds(1));
      QVERIFY(rig.State().ProgrammedDone);
      auto* programmed = rig.window->Settings()->findChild<QRadioButton*>("optRecordProgrammed");
      // The mode can be chosen again at once, but ProgrammedDone still stands, so the times that
      // are already past start nothing.
      programmed->click();
      QVERIFY(!rig.State().ManualRecording);
      const std::size_t before = rig.service.Commands().size();
      rig.TickAt(rig.State().StopTime + seconds(1));
      QVERIFY(!rig.Sent("record capture", before));

      viaSettings ? rig.window->SettingsClick() : rig.window->ResetClick();
      rig.window->Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
      const std::size_t again = rig.service.Commands().size();
      // The times are read from the state after the click instead of being kept from before it, so
      // the test holds whatever the click does to them.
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
    // The stop time passes in manual mode with nothing active, so the tick must leave the device
    // alone.
    rig.TickAt(rig.State().StopTime + seconds(1));
    QVERIFY(!rig.Sent("stop capture", before));
  }

  void midiFilePlaysWithoutNotice() {
    ProgrammedRig rig;
    // A name in the state is enough for the start to play the file along with the recording.
    rig.State().MidiFileName = "/songs/a.mid";
    const std::size_t before = rig.service.Commands().size();
    rig.TickAt(rig.State().StartTime + seconds(1));
    // The order counts: the old devices are closed before the new capture opens, the format is set
    // before anything records, and the MIDI file is already playing when the recording begins.
    const std::vector<std::string> start{
        "close all",
        "open new type waveaudio alias capture",
        "seek capture to start",
        "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050",
        "open \"/songs/a.mid\" type sequencer alias midi",
        "play midi",
        "record capture"};
    const auto sent = rig.CommandsSince(before);
    // Looks for the seven commands as one unbroken run. The tick's status commands may stand
    // before or after it, but not in between.
    QVERIFY(std::search(sent.begin(), sent.end(), start.begin(), start.end()) != sent.end());
    QVERIFY(rig.dialogs.messages.empty());
    const std::size_t beforeStop = rig.service.Commands().size();
    rig.TickAt(rig.State().StopTime + seconds(1));
    // The MIDI file ends together with the recording.
    QVERIFY(rig.Sent("stop midi", beforeStop));
  }

  // Nobody may be at the window: what fails at the start waits for no OK. The recording
  // starts, still counts as started, and the failures stand in one notice after it.
  void failuresAtTheStartAreNoticesAfterIt_data() {
    // "failing" is the exact command that gets an error, "midi" the file name put into the state,
    // left empty where none is to play, and "notice" the whole text expected.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("midi");
    QTest::addColumn<QString>("notice");
    QTest::newRow("MIDI file that cannot be opened")
        << "open \"/songs/gone.mid\" type sequencer alias midi"
        << "/songs/gone.mid"
        << "Opening midi file failed!";
    QTest::newRow("recording") << "record capture"
                               << ""
                               << "Recording not possible, please restart your computer...";
    // Even without a device the record command still goes out before the notice and the take
    // counts as active, just as in the other rows.
    QTest::newRow("no device") << "open new type waveaudio alias capture"
                               << ""
                               << "Opening new wave failed!";
  }

  void failuresAtTheStartAreNoticesAfterIt() {
    QFETCH(QString, failing);
    QFETCH(QString, midi);
    QFETCH(QString, notice);
    ProgrammedRig rig;
    rig.service.Answer(failing.toStdString(), 1);
    rig.State().MidiFileName = midi.toStdString();
    const std::size_t before = rig.service.Commands().size();
    bool recordSentFirst = false;
    // The log is looked at while the notice is being shown. A check after the tick could tell that
    // both happened, but not which came first.
    rig.dialogs.whenNoticeShown = [&] { recordSentFirst = rig.Sent("record capture", before); };
    // The count is compared with its value before the tick and not with 0, as the setup may have
    // shown modal boxes of its own.
    const int modal = rig.dialogs.modalCount;
    rig.TickAt(rig.State().StartTime + seconds(1));
    QCOMPARE(rig.dialogs.modalCount, modal);
    // Exactly one notice: the failure is not told a second time by a later step of the start.
    QCOMPARE(rig.dialogs.notices, std::vector<std::string>{notice.toStdString()});
    QVERIFY(recordSentFirst);
    QVERIFY(rig.State().ProgrammedActive);
    QCOMPARE(rig.Buttons(), QString("0100"));
  }

  // A failed status command of the tick stands once in a notice, not five times a second, and
  // never in a box that would hold the programmed start up.
  void statusFailuresAreNoticedOnce() {
    ProgrammedRig rig;
    rig.service.Answer("status capture channels", 1);
    const int modal = rig.dialogs.modalCount;
    // Three ticks meet the same failure, and only the first of them tells it.
    for (int i = 0; i < 3; ++i) rig.window->Timer2Tick();
    QCOMPARE(rig.dialogs.notices, std::vector<std::string>{"Finding number of channels failed!"});
    // The status command still fails at the start, which neither keeps the recording from starting
    // nor opens a modal box.
    rig.TickAt(rig.State().StartTime + seconds(1));
    QVERIFY(rig.State().ProgrammedActive);
    QCOMPARE(rig.dialogs.modalCount, modal);
    // One good answer ends the run of failures, so the next failure counts as new. That makes two
    // notices in all: one from the first run and one from this.
    rig.service.Answer("status capture channels", 0, "1");
    rig.window->Timer2Tick();
    rig.service.Answer("status capture channels", 1);
    rig.window->Timer2Tick();
    QCOMPARE(rig.dialogs.notices.size(), std::size_t{2});
  }

  // A dialog left open does not hold the programmed recording up: it starts and stops on time,
  // and is saved, while the dialog waits. A Save dialog that outlived its recording does not
  // write the programmed one under the name given.
  void startAndStopWhileADialogIsOpen_data() {
    QTest::addColumn<QString>("dialog");
    // The values pick the branch in the test below: a Save dialog, an input box, or the message
    // box that follows a refused input.
    QTest::newRow("save dialog") << "save";
    QTest::newRow("input box") << "input";
    QTest::newRow("message box") << "message";
  }

  void startAndStopWhileADialogIsOpen() {
    QFETCH(QString, dialog);
    ProgrammedRig rig;
    const auto start = rig.State().StartTime;
    const auto stop = rig.State().StopTime;
    bool started = false;
    bool saved = false;
    // -1 shows that the ticks never ran; the comparison with 0 at the end would then fail.
    int modalDuringTicks = -1;
    // Plays the whole programmed recording, start and stop, in two ticks while the dialog is still
    // waiting for its answer.
    const auto ticks = [&] {
      const int modal = rig.dialogs.modalCount;
      rig.TickAt(start + seconds(1));
      // Read between the two ticks, because the second one ends the recording and clears
      // ProgrammedActive.
      started = rig.State().ProgrammedActive && rig.Sent("record capture");
      rig.TickAt(stop + seconds(1));
      saved = rig.Sent("save capture \"" + kAutomaticName + "\"");
      // The dialog that is already open was counted before, so the difference holds only boxes
      // raised by the ticks themselves.
      modalDuringTicks = rig.dialogs.modalCount - modal;
    };
    FrmSettings* settings = rig.window->Settings();
    if (dialog == "save") {
      rig.dialogs.whileModalOpen = ticks;
      // The name is given for the earlier take, but by the time the dialog returns the programmed
      // recording has replaced that take.
      rig.dialogs.saveAnswers = {std::string("/tmp/orvane-earlier-take.wav")};
      rig.window->SaveClick();
    } else if (dialog == "input") {
      rig.dialogs.whileModalOpen = ticks;
      settings->StopTimeClick();
    } else {
      // The ticks hang on the message box here: "nonsense" is refused as a time, and the box that
      // says so is the one left open.
      rig.dialogs.whileMessageOpen = ticks;
      rig.dialogs.inputAnswers = {std::string("nonsense")};
      settings->StartTimeClick();
    }
    QVERIFY(started);
    QVERIFY(saved);
    QCOMPARE(modalDuringTicks, 0);
    QCOMPARE(rig.dialogs.notices,
             std::vector<std::string>{"Recording has been saved\r\nFilename: " + kAutomaticName +
                                      "\r\nFolder: " + WorkingFolder()});
    QVERIFY(rig.State().ProgrammedDone);
    // The earlier name must never reach the device, or the programmed recording would be written
    // into a file meant for another take.
    QVERIFY(!rig.Sent("save capture \"/tmp/orvane-earlier-take.wav\""));
    if (dialog == "save") {
      QCOMPARE(rig.dialogs.messages.back(),
               std::string("The recording was not saved: a programmed recording has started in "
                           "its place."));
    }
  }

  // A failed automatic save is told once, truthfully, with the file and the folder; nothing
  // says it was saved.
  void failedAutomaticSaveIsToldOnce() {
    ProgrammedRig rig;
    // Only the save under the automatic name fails; start and stop work as usual, so the take
    // itself exists.
    rig.service.Answer("save capture \"" + kAutomaticName + "\"", 1);
    rig.TickAt(rig.State().StartTime + seconds(1));
    rig.TickAt(rig.State().StopTime + seconds(1));
    QVERIFY(rig.dialogs.messages.empty());
    // The whole text is compared, so the notice has to carry both the failure's own words and the
    // way to keep the take by hand.
    QCOMPARE(rig.dialogs.notices,
             std::vector<std::string>{"Recording has not been saved\r\nFilename: " +
                                      kAutomaticName + "\r\nFolder: " + WorkingFolder() +
                                      "\r\nIt can still be saved with the Save button.\r\n\r\n"
                                      "Saving file failed, file name was: " +
                                      kAutomaticName});
    // The same digits as after a successful save: the take is still loaded, and the Save button
    // the notice speaks of can be used.
    QCOMPARE(rig.Buttons(), QString("1011"));
  }

  // A take that started late (here: start and stop on one tick, the machine having slept) is
  // announced with its real length, never as the whole interval.
  void lateTakeIsAnnouncedWithItsLength() {
    for (const bool automatic : {true, false}) {
      ProgrammedRig rig;
      if (!automatic) rig.window->Settings()->findChild<QRadioButton*>("Option10")->click();
      // 150 ms recorded shows as 0.15 s, against 900 s from 13:34:23 to 13:49:23.
      rig.service.Answer("status capture position", 0, "150");
      rig.TickAt(rig.State().StopTime + seconds(1));
      QCOMPARE(rig.dialogs.notices.size(), std::size_t{1});
      const std::string& notice = rig.dialogs.notices.front();
      // The length is added to either kind of notice; its opening words still depend on who is to
      // save.
      QVERIFY2(notice.rfind(automatic ? "Recording has been saved" : "Recording is ready", 0) == 0,
               notice.c_str());
      QVERIFY2(notice.find("\r\nLength: 0.15 s of the 900 s programmed") != std::string::npos,
               notice.c_str());
    }
  }

  void lengthNoteTolerance() {
    struct Case {
      std::int64_t recordedMs;
      std::string note;
    };
    // The programmed 900 s are 900000 ms, and a difference of up to 2000 ms either way is passed
    // over. 897999 is 2001 ms short and gets a note, where rounding to two decimals shows it as
    // 898.00; 1234 becomes 1.23.
    const Case cases[] = {
        {900000, ""},
        {902000, ""},
        {898000, ""},
        {897999, "\r\nLength: 898.00 s of the 900 s programmed"},
        {902001, "\r\nLength: 902.00 s of the 900 s programmed"},
        {0, "\r\nLength: 0.00 s of the 900 s programmed"},
        {1234, "\r\nLength: 1.23 s of the 900 s programmed"},
    };
    for (const Case& c : cases) {
      QCOMPARE(LengthNote(c.recordedMs, seconds(900)), c.note);
    }
  }

  void freeSpaceIsCheckedWhenArmedAndAtTheStart() {
    ProgrammedRig rig;
    QVERIFY(rig.dialogs.messages.empty());  // 15 minutes at 22050 bytes/s fit
    // Manual mode is chosen first so that the click on the programmed mode below is a real change
    // and arms the recording anew with the longer time.
    rig.window->Settings()->findChild<QRadioButton*>("optRecordImmediate")->click();
    // 100 years of 365 days at 22050 bytes per second come to about 70 million MB, while the 15
    // minutes at load need less than 20 MB.
    rig.State().StopTime = rig.State().StartTime + std::chrono::hours(24 * 365 * 100);
    rig.window->Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    // Kept as a copy, to be compared with the notice that the start raises later.
    const std::string warning = rig.dialogs.messages.front();
    QVERIFY2(
        warning.rfind("There is not enough free space for the programmed recording in ", 0) == 0,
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
    // The message count stays at the one from arming: at the start the same warning comes as a
    // notice.
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(rig.dialogs.notices.size(), std::size_t{1});
    QVERIFY(recordingWhenWarned);
    QVERIFY(rig.State().ProgrammedActive);
    // The free figure moves with the other programs on the machine; the needed one does not.
    const auto needed = [](const std::string& text) { return text.substr(text.rfind(", ")); };
    QCOMPARE(needed(rig.dialogs.notices.back()), needed(warning));
  }

  // The stored WaveFileName's extension (in any letter case) chooses the automatic saves'
  // format; the notice tells what the save converted for it.
  void automaticSaveTakesTheFormatOfTheStoredName() {
    struct Case {
      const char* stored;
      const char* extension;
    };
    // Only the extension counts: folders are ignored, capitals are lowered, and a name without an
    // extension falls back to ".wav".
    const Case cases[] = {{"Radio.flac", ".flac"},
                          {"/music/Radio.MP3", ".mp3"},
                          {"C:\\Radio.wav", ".wav"},
                          {"Radio.ogg", ".ogg"},
                          {"Radio.opus", ".opus"},
                          {"Radio", ".wav"},
                          {"", ".wav"}};
    for (const Case& c : cases) {
      ProgrammedRig rig;
      rig.State().AutoSaveName = c.stored;
      rig.State().AutomaticSave = true;
      // Cuts the four characters of ".wav" off the automatic name and puts the expected extension
      // in their place.
      const std::string name = kAutomaticName.substr(0, kAutomaticName.size() - 4) + c.extension;
      const std::string note =
          "Opus cannot hold 11025 Hz sound: the recording was converted to "
          "12000 Hz.";
      // The device gives the same note for every format, which shows that the window passes the
      // device's words on and does not make them up from the extension.
      rig.service.Answer("save capture \"" + name + "\"", 0, note);
      rig.TickAt(rig.State().StartTime + seconds(1));
      const std::size_t beforeStop = rig.service.Commands().size();
      rig.TickAt(rig.State().StopTime + seconds(1));
      QVERIFY2(rig.Sent("save capture \"" + name + "\"", beforeStop), c.stored);
      // The new name replaces the stored one but keeps its extension, so the choice of format
      // survives the save.
      QCOMPARE(rig.State().AutoSaveName, name);
      QCOMPARE(rig.dialogs.notices.back(), "Recording has been saved\r\nFilename: " + name +
                                               "\r\nFolder: " + WorkingFolder() + "\r\n" + note);
    }
  }

  // A tick that comes while the tick itself is inside its work (its save's wait) does nothing,
  // not even the status commands.
  void tickInsideATickDoesNothing() {
    ProgrammedRig rig;
    // A failing record command makes the start raise a notice, and that gives the test a moment
    // inside the tick at which to call it again.
    rig.service.Answer("record capture", 1);
    // 99 stands until the inner tick has run, so a notice that never came cannot pass for an inner
    // tick that sent nothing.
    std::size_t sentByInnerTick = 99;
    rig.dialogs.whenNoticeShown = [&rig, &sentByInnerTick] {
      const std::size_t before = rig.service.Commands().size();
      rig.window->Timer2Tick();
      sentByInnerTick = rig.service.Commands().size() - before;
    };
    rig.clock.Set(rig.State().StartTime + seconds(1));
    const std::size_t before = rig.service.Commands().size();
    rig.window->Timer2Tick();
    QCOMPARE(sentByInnerTick, std::size_t{0});
    const auto sent = rig.CommandsSince(before);
    // The inner tick meets the same past start time, yet the recording must be started just once.
    QCOMPARE(std::count(sent.begin(), sent.end(), std::string("record capture")), 1);
  }
};

QTEST_MAIN(ProgrammedRecordingTest)
#include "ProgrammedRecordingTest.moc"
