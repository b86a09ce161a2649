// The settings window: its control table, the Load rules, the option actions, the input boxes
// with their messages and adjustments, the MIDI file chooser and the hidden reload.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include "app/DateTimeText.h"
#include "support/CaptionFit.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;
using std::chrono::minutes;

namespace {

// Drives the settings window from a main window that runs on the rig's media service, store,
// clock, dialogs and source list. A test first fills the store, the sources or the queue of dialog
// answers, then opens the main window and has it load the settings window: SettingsClick shows it,
// Timer2Tick loads it hidden. It then works the controls and reads the outcome from the shared
// recording state, the stored values, the messages or the media commands sent. Order matters:
// stored values must be in place before the step that reads them, and a dialog's answer must be
// queued before the click that asks for it.
QRadioButton* Option(QWidget* window, const char* name) {
  // The callers use the result at once without testing for null, so a name passed here has to be
  // the object name of an existing radio button.
  return window->findChild<QRadioButton*>(name);
}

// The names of the selected options, in the order of the control table.
QStringList Selected(QWidget* window) {
  QStringList names;
  // findChildren walks the tree parent by parent in the order the children were added, so the
  // result follows the creation order: rate, channels, resolution, recording mode, saving mode.
  // The expected lists rely on this. Hidden options count too, which is why Option11 is reported
  // while its frame is hidden.
  for (QRadioButton* option : window->findChildren<QRadioButton*>()) {
    if (option->isChecked()) names << option->objectName();
  }
  return names;
}

// Gives back the whole list, so that a comparison also fails on an extra, missing or misplaced
// entry, not just on a wrong text.
QStringList Entries(const QComboBox* list) {
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
  return entries;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared and takes a slot ending in _data
// as the source of rows for the test of the same name. The class has no members: the tests build
// their own rigs, so that settings, clock and messages do not carry over from one to the next.
class SettingsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the tests. The expected texts, such as 1/2/2005 1:34:23 PM, and the answers
  // typed into the time boxes are in the United States form, so the locale has to be set before a
  // window formats or reads a date.
  void initTestCase() { UseUnitedStatesLocale(); }

  // One row for each control. The row's name is also the object name that controls() looks up, and
  // the place is relative to the parent named in the row, not to the window: optMono at 24, 48
  // lies inside Frame2.
  void controls_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    const struct {
      const char* name;
      const char* caption;
      const char* parent;
      QRect place;
    } rows[] = {
        {"Frame1", "Sample rate (Hz)", "frmSettings", {8, 8, 105, 137}},
        {"optRate44100", "44100", "Frame1", {24, 24, 73, 21}},
        {"optRate22050", "22050", "Frame1", {24, 44, 73, 21}},
        {"optRate11025", "11025", "Frame1", {24, 64, 73, 21}},
        {"optRate8000", "8000", "Frame1", {24, 84, 73, 21}},
        {"optRate6000", "6000", "Frame1", {24, 104, 73, 21}},
        {"optRate48000", "48000", "Frame1", {24, 121, 73, 15}},
        {"Frame2", "Channels", "frmSettings", {8, 160, 105, 73}},
        {"optStereo", "stereo", "Frame2", {24, 24, 57, 17}},
        {"optMono", "mono", "Frame2", {24, 48, 57, 17}},
        {"Frame3", "Resolution", "frmSettings", {8, 248, 105, 73}},
        {"opt8bits", "8 bits", "Frame3", {24, 24, 57, 17}},
        {"opt16bits", "16 bits", "Frame3", {24, 48, 57, 17}},
        {"Frame6", "Recoding options", "frmSettings", {128, 8, 321, 233}},
        {"optRecordImmediate", "Manual recording", "Frame6", {16, 24, 137, 17}},
        {"optRecordProgrammed", "Programmed recording", "Frame6", {16, 48, 137, 17}},
        {"frmTimes", "Enter times", "Frame6", {168, 8, 145, 105}},
        {"cmdStartTime", "Start time", "frmTimes", {16, 24, 113, 25}},
        {"cmdStopTime", "Stop time", "frmTimes", {16, 64, 113, 25}},
        {"frmManualAuto", "Saving file", "Frame6", {168, 112, 145, 113}},
        {"Option10", "Manual", "frmManualAuto", {16, 24, 105, 13}},
        {"Option11", "Automatic", "frmManualAuto", {16, 48, 73, 13}},
        {"cmdFileName", "Filename", "frmManualAuto", {24, 72, 105, 25}},
        {"lblTimes", " ", "Frame6", {16, 80, 137, 81}},
        {"cmdMidi", "Choose midi file to record", "frmSettings", {128, 256, 169, 25}},
        {"cmdOke", "Ok", "frmSettings", {320, 280, 105, 25}},
        {"lblInput", "Input", "frmSettings", {8, 332, 41, 22}},
        {"cboInput", "", "frmSettings", {56, 332, 393, 22}},
        {"lblQuality", "Ogg, Opus, MP3 quality", "frmSettings", {8, 396, 129, 22}},
        {"spnQuality", "", "frmSettings", {145, 396, 49, 22}},
        {"lblFlacLevel", "FLAC level", "frmSettings", {256, 396, 65, 22}},
        {"spnFlacLevel", "", "frmSettings", {329, 396, 49, 22}},
    };
    for (const auto& row : rows) {
      QTest::newRow(row.name) << row.caption << row.parent << row.place;
    }
  }

  void controls() {
    QFETCH(QString, caption);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    WindowRig rig;
    OrvaneQuenlo& main = rig.Open();
    // The tick loads the settings window without showing it, so the places compared below are
    // those set at loading, before any showing could change them.
    main.Timer2Tick();
    FrmSettings* settings = main.Settings();
    QVERIFY(settings && !settings->isVisible());
    QWidget* control = settings->findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), place);
    // Stays empty for a control that is neither frame, button nor label, such as cboInput or
    // spnQuality, and their rows have an empty caption to match.
    QString text;
    if (auto* frame = qobject_cast<QGroupBox*>(control)) text = frame->title();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    // The text of lblTimes depends on the programmed times, so its caption is left out here and
    // compared in okUnloadsAndTheNextTickReloadsHidden. Wrapping the name in a QByteArray makes
    // this compare characters; two plain char pointers would be compared by address.
    if (QTest::currentDataTag() != QByteArray("lblTimes")) QCOMPARE(text, caption);
  }

  // Each caption is drawn whole at its place, as shown and as in the screenshots: the
  // programmed part's frames are shown too.
  void captionsFitTheirControls() {
    WindowRig rig;
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    Option(main.Settings(), "optRecordProgrammed")->click();
    const QStringList clipped = ClippedCaptions(main.Settings());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
  }

  // "Default input" first, then the server's sources by description in its order; the stored
  // choice is selected, and choosing by keyboard changes the input for the next recording and
  // what is stored at closing.
  void inputListShowsTheSourcesAndKeepsTheChoice() {
    WindowRig rig;
    rig.sources.answer = std::vector<SoundSource>{
        {"alsa_input.analog-stereo", "Built-in Audio Analog Stereo"},
        {"alsa_output.analog-stereo.monitor", "Monitor of Built-in Audio Analog Stereo"}};
    // Put in the store before Open, so that the main window starts with this source as its input.
    rig.store.Put("Input", "alsa_output.analog-stereo.monitor");
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    auto* list = main.Settings()->findChild<QComboBox*>("cboInput");
    QCOMPARE(Entries(list), QStringList({"Default input", "Built-in Audio Analog Stereo",
                                         "Monitor of Built-in Audio Analog Stereo"}));
    QCOMPARE(list->currentText(), QString("Monitor of Built-in Audio Analog Stereo"));
    QCOMPARE(main.State().InputSource, std::string("alsa_output.analog-stereo.monitor"));

    list->setFocus();
    // The stored source is entry 2. The first Up goes to entry 1, the second to entry 0, "Default
    // input", which the state holds as an empty name. The state is read after each key, so a
    // change that took effect only on closing the window would fail.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(main.State().InputSource, std::string("alsa_input.analog-stereo"));
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(main.State().InputSource, std::string());

    QTest::keyClick(list, Qt::Key_Down);
    // Marks the length of the command log, so that the search below sees just what RecordClick
    // sends and not the commands from opening the window.
    const std::size_t before = rig.service.Commands().size();
    main.RecordClick();
    const std::vector<std::string> sent = rig.CommandsSince(before);
    const auto chosen = std::find(sent.begin(), sent.end(),
                                  std::string("set capture input \"alsa_input.analog-stereo\""));
    QVERIFY(chosen != sent.end());
    // The search starts at the input command instead of at the beginning, so it succeeds only if
    // recording begins after the input was set. The check before it makes sure there is such a
    // starting point.
    QVERIFY(std::find(chosen, sent.end(), "record capture") != sent.end());
    main.close();
    QCOMPARE(rig.store.Get("Input").value_or(""), std::string("alsa_input.analog-stereo"));
  }

  // The input chosen stays chosen through Reset and Settings, which read the other settings
  // again. One chosen while a take records is the next take's, and a message says so.
  void chosenInputOutlivesResetAndSettingsAndWaitsForTheNextTake() {
    WindowRig rig;
    rig.sources.answer = std::vector<SoundSource>{
        {"alsa_input.analog-stereo", "Built-in Audio Analog Stereo"},
        {"alsa_output.analog-stereo.monitor", "Monitor of Built-in Audio Analog Stereo"}};
    rig.store.Put("Input", "alsa_input.analog-stereo");
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    auto* list = main.Settings()->findChild<QComboBox*>("cboInput");
    list->setFocus();
    // Moves to the monitor in the state alone. The store still holds the microphone, so if Reset
    // or Settings read the input again, the comparisons after them would find the old name.
    QTest::keyClick(list, Qt::Key_Down);
    const std::string monitor = "alsa_output.analog-stereo.monitor";
    QCOMPARE(main.State().InputSource, monitor);
    main.ResetClick();
    QCOMPARE(main.State().InputSource, monitor);
    main.SettingsClick();
    QCOMPARE(main.State().InputSource, monitor);
    QCOMPARE(list->currentText(), QString("Monitor of Built-in Audio Analog Stereo"));
    QVERIFY(rig.dialogs.messages.empty());

    std::size_t before = rig.service.Commands().size();
    main.RecordClick();
    QVERIFY(rig.Sent("set capture input \"" + monitor + "\"", before));
    before = rig.service.Commands().size();
    // Changed while the take records: the state has the new input at once, but no command may
    // reach the device, as the empty list of commands below requires.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(main.State().InputSource, std::string("alsa_input.analog-stereo"));
    QCOMPARE(rig.dialogs.messages,
             std::vector<std::string>{"The recording in progress goes on from the input it "
                                      "started with; the input chosen is used from the next "
                                      "recording on."});
    QVERIFY(rig.CommandsSince(before).empty());
    main.StopClick();
    main.ResetClick();
    before = rig.service.Commands().size();
    // The take has been stopped and reset, so this recording is the next one and takes the input
    // chosen during the last. The message count staying at 1 shows that the notice is not given
    // again.
    main.RecordClick();
    QVERIFY(rig.Sent("set capture input \"alsa_input.analog-stereo\"", before));
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
  }

  // A stored source the server no longer lists keeps its entry, marked, and stays the choice;
  // a recording then comes from the default input and a message says so. Without an answer
  // from the server the list holds only "Default input" and the stored name.
  void inputThatIsGoneIsMarkedAndRecordsFromTheDefault() {
    // Two different situations: a server that answers without naming the stored source, and a
    // server that gives no answer. Only the first tells that the source is gone.
    for (const bool serverAnswers : {true, false}) {
      WindowRig rig;
      if (serverAnswers) {
        rig.sources.answer = std::vector<SoundSource>{{"mic", "Microphone"}};
      } else {
        // No value means that the server did not answer, which is not the same as an empty list.
        // The stored name is then shown unmarked and is still tried for the recording.
        rig.sources.answer = std::nullopt;
      }
      rig.store.Put("Input", "usb.mic");
      OrvaneQuenlo& main = rig.Open();
      main.SettingsClick();
      auto* list = main.Settings()->findChild<QComboBox*>("cboInput");
      const QString gone = "usb.mic (not available: recording from the default input)";
      QCOMPARE(Entries(list), serverAnswers ? QStringList({"Default input", "Microphone", gone})
                                            : QStringList({"Default input", "usb.mic"}));
      QCOMPARE(list->currentText(), serverAnswers ? gone : QString("usb.mic"));
      QCOMPARE(main.State().InputSource, std::string("usb.mic"));

      const std::size_t before = rig.service.Commands().size();
      main.RecordClick();
      // With an answer from the server the missing source must not be sent, so false is expected;
      // without one it is sent as stored, so true is expected. Recording starts in both cases.
      QCOMPARE(rig.Sent("set capture input \"usb.mic\"", before), !serverAnswers);
      QVERIFY(rig.Sent("record capture", before));
      QCOMPARE(rig.dialogs.messages,
               serverAnswers ? std::vector<std::string>{"The input \"usb.mic\" is not available: "
                                                        "recording from the default input."}
                             : std::vector<std::string>{});
    }
  }

  // The list is asked afresh each time the window is shown, and not by the hidden reloads.
  void inputListIsAskedWhenShown() {
    WindowRig rig;
    OrvaneQuenlo& main = rig.Open();
    main.Timer2Tick();
    QCOMPARE(rig.sources.asked, 0);
    main.SettingsClick();
    QCOMPARE(rig.sources.asked, 1);
    rig.sources.answer = std::vector<SoundSource>{{"new.monitor", "Monitor of New Card"}};
    // A QPointer turns null when its object is deleted, which lets the test see the window go.
    // QTRY_VERIFY keeps running the event loop meanwhile, since the deletion need not happen
    // inside close().
    QPointer<FrmSettings> first = main.Settings();
    first->close();
    QTRY_VERIFY(first.isNull());
    // Loads a new hidden window after the first one is gone. The count stays at 1, and it is the
    // showing by the next SettingsClick that raises it to 2 and brings in the new source.
    main.Timer2Tick();
    QCOMPARE(rig.sources.asked, 1);
    main.SettingsClick();
    QCOMPARE(rig.sources.asked, 2);
    QCOMPARE(Entries(main.Settings()->findChild<QComboBox*>("cboInput")),
             QStringList({"Default input", "Monitor of New Card"}));
  }

  // Tab reaches the list after "Choose midi file to record" and goes on through "Stop after" to
  // "Ok"; its label names it for the accessibility tools.
  void inputListIsReachedByKeyboard() {
    WindowRig rig;
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    FrmSettings* settings = main.Settings();
    auto* list = settings->findChild<QComboBox*>("cboInput");
    QCOMPARE(settings->findChild<QLabel*>("lblInput")->buddy(), list);
    QCOMPARE(list->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // The focus chain links widgets whether or not Tab stops at them, so the walk passes over
    // those without the Tab policy. It ends at the starting widget if no other stop is found,
    // which keeps it from going round forever. It looks at the policy alone, not at whether a
    // widget is shown or enabled.
    const auto nextByTab = [](QWidget* from) {
      QWidget* next = from->nextInFocusChain();
      // A spin box's own line edit is part of it, not the next stop.
      while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || from->isAncestorOf(next))) {
        next = next->nextInFocusChain();
      }
      return next;
    };
    QCOMPARE(nextByTab(settings->findChild<QPushButton*>("cmdMidi")), list);
    auto* silence = settings->findChild<QSpinBox*>("spnStopOnSilence");
    QCOMPARE(nextByTab(list), silence);
    // The encoding row below it comes between.
    auto* quality = settings->findChild<QSpinBox*>("spnQuality");
    auto* level = settings->findChild<QSpinBox*>("spnFlacLevel");
    // The spin box's focus goes to its edit field, from which Tab goes on.
    QCOMPARE(nextByTab(silence->findChild<QLineEdit*>()), quality);
    QCOMPARE(nextByTab(quality), level);
    QCOMPARE(nextByTab(level), settings->findChild<QPushButton*>("cmdOke"));
  }

  // The encoding row shows the stored choices (the defaults without them), a change counts at
  // once and is stored at closing; Settings reads the stored ones again, as for the format.
  void qualityRowKeepsTheChoices() {
    WindowRig rig;
    // Only the FLAC level is stored, so one window shows both cases: the quality falls back to its
    // default of 5 and the level comes from the store as 2.
    rig.store.Put("FlacLevel", "2");
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    auto* quality = main.Settings()->findChild<QSpinBox*>("spnQuality");
    auto* level = main.Settings()->findChild<QSpinBox*>("spnFlacLevel");
    QCOMPARE(quality->value(), 5);
    QCOMPARE(level->value(), 2);
    QCOMPARE(quality->maximum(), 10);
    QCOMPARE(level->maximum(), 8);
    quality->setFocus();
    QTest::keyClick(quality, Qt::Key_Up);
    QCOMPARE(main.State().LossyQuality, 6);
    level->setValue(7);
    QCOMPARE(main.State().FlacLevel, 7);
    // The store now says 9 while the state says 6, and the level is 2 in the store but 7 in the
    // state. After SettingsClick both stored values have won, so a change not yet stored by
    // closing is dropped.
    rig.store.Put("LossyQuality", "9");
    main.SettingsClick();
    QCOMPARE(main.Settings()->findChild<QSpinBox*>("spnQuality")->value(), 9);
    QCOMPARE(main.State().FlacLevel, 2);
    // Zero is a valid level and must be stored as "0", not treated as a missing value that would
    // bring back the default.
    main.Settings()->findChild<QSpinBox*>("spnFlacLevel")->setValue(0);
    main.close();
    QCOMPARE(rig.store.Get("LossyQuality"), std::optional<std::string>("9"));
    QCOMPARE(rig.store.Get("FlacLevel"), std::optional<std::string>("0"));
  }

  void windowAndStartStates() {
    WindowRig rig;
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    FrmSettings* settings = main.Settings();
    QCOMPARE(settings->windowTitle(), QString("Settings"));
    QCOMPARE(settings->size(), QSize(457, 424));
    QVERIFY(!(settings->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!settings->isModal());
    // Nothing was stored, so these are the defaults: 11025 Hz, mono, 16 bits, manual recording and
    // automatic saving.
    QCOMPARE(Selected(settings), QStringList({"optRate11025", "optMono", "opt16bits",
                                              "optRecordImmediate", "Option11"}));
    // isHidden asks about the control's own state and does not depend on its parent or window
    // being shown, unlike isVisible. It therefore tells that these parts were hidden on purpose.
    for (const char* hidden : {"frmTimes", "frmManualAuto", "lblTimes"}) {
      QVERIFY2(settings->findChild<QWidget*>(hidden)->isHidden(), hidden);
    }
    // The main window stays usable beside it.
    QVERIFY(rig.Button("cmdRecord")->isEnabled());
  }

  void loadSelectsFromState_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QStringList>("selected");
    QTest::newRow("44100 stereo 8")
        << 44100 << 2 << 8 << true
        << QStringList{"optRate44100", "optStereo", "opt8bits", "optRecordImmediate", "Option11"};
    QTest::newRow("6000 manual save")
        << 6000 << 1 << 16 << false
        << QStringList{"optRate6000", "optMono", "opt16bits", "optRecordImmediate", "Option10"};
    QTest::newRow("48000, the sound server's rate")
        << 48000 << 2 << 16 << true
        << QStringList{"optRate48000", "optStereo", "opt16bits", "optRecordImmediate", "Option11"};
    // A stored rate that has no option leaves the whole rate group unselected, so the list begins
    // with the channels. The state keeps 12345 all the same; it is not replaced by the nearest
    // option.
    QTest::newRow("rate of no option")
        << 12345 << 1 << 16 << true
        << QStringList{"optMono", "opt16bits", "optRecordImmediate", "Option11"};
  }

  void loadSelectsFromState() {
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(bool, automatic);
    QFETCH(QStringList, selected);
    WindowRig rig;
    rig.store.Put("Rate", std::to_string(rate));
    rig.store.Put("Channels", std::to_string(channels));
    rig.store.Put("Resolution", std::to_string(bits));
    rig.store.Put("WaveAutomaticSave", automatic ? "True" : "False");
    OrvaneQuenlo& main = rig.Open();
    main.Timer2Tick();
    QCOMPARE(Selected(main.Settings()), selected);
    QCOMPARE(main.State().SampleRate, rate);
    // A window loaded earlier shows what Settings read again.
    rig.store.Put("Rate", "22050");
    // The window is already loaded, hidden, with the earlier rate, so SettingsClick has to refresh
    // its options as well as the state. The rate comes first in the list because its group is
    // created first.
    main.SettingsClick();
    QCOMPARE(Selected(main.Settings()).first(), QString("optRate22050"));
  }

  // Clicks the options and checks that the state follows at once, without Ok. It then goes to the
  // programmed part and back, where the main window's Record button and the hidden frames must
  // follow the mode.
  void optionActions() {
    WindowRig rig;
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    FrmSettings* settings = main.Settings();
    RecordingState& state = main.State();
    Option(settings, "optRate44100")->click();
    Option(settings, "optStereo")->click();
    Option(settings, "opt8bits")->click();
    Option(settings, "Option10")->click();
    QCOMPARE(state.SampleRate, 44100);
    QCOMPARE(state.ChannelCount, std::int16_t{2});
    QCOMPARE(state.SampleBits, std::int16_t{8});
    QVERIFY(!state.AutomaticSave);
    Option(settings, "Option11")->click();
    QVERIFY(state.AutomaticSave);
    // The sixth rate is one group with the other five.
    Option(settings, "optRate48000")->click();
    QCOMPARE(state.SampleRate, 48000);
    QVERIFY(!Option(settings, "optRate44100")->isChecked());
    Option(settings, "optRate8000")->click();
    QVERIFY(!Option(settings, "optRate48000")->isChecked());

    // Start in the future: the times stay.
    const auto start = state.StartTime;
    Option(settings, "optRecordProgrammed")->click();
    QVERIFY(!state.ManualRecording);
    QCOMPARE(state.StartTime, start);
    // A programmed recording starts by the clock, so the button for starting by hand is off until
    // the manual option is chosen again.
    QVERIFY(!rig.Button("cmdRecord")->isEnabled());
    for (const char* shown : {"frmTimes", "frmManualAuto", "lblTimes"}) {
      QVERIFY2(!settings->findChild<QWidget*>(shown)->isHidden(), shown);
    }
    Option(settings, "optRecordImmediate")->click();
    QVERIFY(state.ManualRecording);
    QVERIFY(rig.Button("cmdRecord")->isEnabled());
    QVERIFY(settings->findChild<QWidget*>("frmTimes")->isHidden());

    // Start in the past: now + 15 and now + 30 minutes.
    rig.clock.Advance(std::chrono::hours(1));
    // The start was 15 minutes after loading. An hour later it lies 45 minutes in the past, so
    // choosing the programmed option again sets new times counted from the present moment.
    Option(settings, "optRecordProgrammed")->click();
    QCOMPARE(state.StartTime, rig.clock.Now() + minutes(15));
    QCOMPARE(state.StopTime, rig.clock.Now() + minutes(30));
  }

  void startTimeBox() {
    // The time at which the rig's clock starts. The window's first times follow from it: 13:34:23
    // for the start and 13:49:23 for the stop.
    const auto now = LocalTime(2005, 1, 2, 13, 19, 23);
    struct Case {
      const char* name;
      std::optional<std::string> answer;
      std::string message;
      std::chrono::sys_seconds start;
      std::chrono::sys_seconds stop;
    };
    const auto before = now + minutes(15);  // the times the window starts with
    const auto after = now + minutes(30);
    // The clock reads 13:20:23 when the box opens. A past answer sets the start 15 minutes on from
    // there, 13:35:23, which is now + 16, and leaves the stop at 13:49:23. A time without a date
    // counts as past even though 11 PM is still to come that day. A start after the stop, such as
    // 9:00 the next day, moves the stop to 9:15; an earlier one leaves it alone.
    const Case cases[] = {
        {"cancel", std::nullopt, "", before, after},
        {"empty", "", "", before, after},
        {"not a date", "soon", "The date/time you entered was not valid!", before, after},
        {"past", "1/1/2005 1:00:00 PM", "Recording events in the past is not possible...",
         now + minutes(16), after},
        {"time without date", "11:00:00 PM", "Recording events in the past is not possible...",
         now + minutes(16), after},
        {"future, before stop", "1/2/2005 1:40:00 PM", "", LocalTime(2005, 1, 2, 13, 40, 0), after},
        {"after the stop", "1/3/2005 9:00:00 AM", "", LocalTime(2005, 1, 3, 9, 0, 0),
         LocalTime(2005, 1, 3, 9, 15, 0)},
        {"short time form", "1/3/2005 9:00 AM", "", LocalTime(2005, 1, 3, 9, 0, 0),
         LocalTime(2005, 1, 3, 9, 15, 0)},
    };
    // A new rig for each case, since an accepted answer changes the times that the next case would
    // start from.
    for (const Case& c : cases) {
      WindowRig rig;
      OrvaneQuenlo& main = rig.Open();
      main.SettingsClick();
      rig.clock.Advance(minutes(1));  // now + 15 minutes is no longer the start
      rig.dialogs.inputAnswers.push_back(c.answer);
      main.Settings()->StartTimeClick();
      const AskedInput& asked = rig.dialogs.inputs.back();
      QCOMPARE(asked.prompt, std::string("Enter start time recording"));
      QCOMPARE(asked.title, std::string("Start time"));
      // The text offered is the start held in the state, 1:34:23, and not one worked out afresh,
      // which would be 1:35:23 after the minute's advance.
      QCOMPARE(asked.defaultText, std::string("1/2/2005 1:34:23 PM"));
      // An empty text here means that no message was shown, so a case that expects none also fails
      // on an unwanted one.
      QCOMPARE(rig.dialogs.messages.empty() ? std::string() : rig.dialogs.messages.back(),
               c.message);
      QVERIFY2(main.State().StartTime == c.start, c.name);
      QVERIFY2(main.State().StopTime == c.stop, c.name);
    }
  }

  void stopTimeBox() {
    const auto start = LocalTime(2005, 1, 2, 13, 34, 23);
    struct Case {
      const char* name;
      std::optional<std::string> answer;
      std::string message;
      std::chrono::sys_seconds stop;
    };
    // A stop before the start is answered with a message and set to the start + 5 minutes,
    // 13:39:23. A stop equal to the start is accepted as it is: just an earlier one is refused.
    // Empty or unreadable answers leave the 13:49:23 from loading.
    const Case cases[] = {
        {"empty", "", "", start + minutes(15)},
        {"not a time", "13:99", "The time you entered was not valid!", start + minutes(15)},
        {"before the start", "1/2/2005 1:30:00 PM",
         "The stop time has to be later then the start time!", start + minutes(5)},
        {"equal to the start", "1/2/2005 1:34:23 PM", "", start},
        {"later", "1/2/2005 3:00:00 PM", "", LocalTime(2005, 1, 2, 15, 0, 0)},
    };
    for (const Case& c : cases) {
      WindowRig rig;
      OrvaneQuenlo& main = rig.Open();
      main.SettingsClick();
      rig.dialogs.inputAnswers.push_back(c.answer);
      main.Settings()->StopTimeClick();
      const AskedInput& asked = rig.dialogs.inputs.back();
      QCOMPARE(asked.prompt, std::string("Enter stop time recording"));
      QCOMPARE(asked.title, std::string("Stop time"));
      QCOMPARE(asked.defaultText, std::string("1/2/2005 1:49:23 PM"));
      QCOMPARE(rig.dialogs.messages.empty() ? std::string() : rig.dialogs.messages.back(),
               c.message);
      QVERIFY2(main.State().StartTime == start, c.name);
      QVERIFY2(main.State().StopTime == c.stop, c.name);
    }
    // A stop before the start is offered as start + 15 minutes.
    WindowRig rig;
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    // Set straight in the state, as the box itself would not accept it: 13:33:23, a minute before
    // the start. The text offered is then 13:49:23, the start + 15 minutes.
    main.State().StopTime = start - minutes(1);
    main.Settings()->StopTimeClick();
    QCOMPARE(rig.dialogs.inputs.back().defaultText, std::string("1/2/2005 1:49:23 PM"));
  }

  void fileNameBox() {
    WindowRig rig;
    rig.store.Put("WaveFileName", "/music/show.wav");
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    // Used up in order by the three clicks. No value stands for Cancel and keeps the name, while a
    // confirmed empty text clears it, unlike in the time boxes, where an empty answer changes
    // nothing.
    rig.dialogs.inputAnswers = {std::string("/music/other.wav"), std::nullopt, std::string()};
    main.Settings()->FileNameClick();
    const AskedInput& asked = rig.dialogs.inputs.back();
    QCOMPARE(asked.prompt, std::string("Filename: "));
    QCOMPARE(asked.title, std::string("Filename for automatic saving"));
    QCOMPARE(asked.defaultText, std::string("/music/show.wav"));
    QCOMPARE(main.State().AutoSaveName, std::string("/music/other.wav"));
    main.Settings()->FileNameClick();  // cancelled: the name stays
    QCOMPARE(main.State().AutoSaveName, std::string("/music/other.wav"));
    main.Settings()->FileNameClick();  // an empty answer confirmed
    QCOMPARE(main.State().AutoSaveName, std::string());
  }

  // A chosen MIDI file is checked while the user is there: one the sequencer cannot play is
  // refused with a message, and the file chosen before stays.
  void midiChooser() {
    QTemporaryDir folder;
    // Writes a file and returns its path, or an empty string if that failed, which is checked once
    // for the three files below. The file is closed when the lambda returns, so its bytes are on
    // disk before the chooser's check reads them.
    const auto write = [&folder](const char* name, const QByteArray& bytes) {
      QFile file(folder.filePath(name));
      if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return std::string();
      }
      return file.fileName().toStdString();
    };
    // Format 0, one track of 96 ticks per quarter that only ends.
    const std::string song = write("my song.mid", QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60"
                                                             "MTrk\0\0\0\x04\0\xff\x2f\0",
                                                             26));
    const std::string text = write("notes.mid", "not a MIDI file");
    // The track header announces 9 bytes but 2 follow, so the file looks right at its start and
    // ends too early. The lengths, 24 here and 26 for the song, are given because the data holds
    // zero bytes, at which a plain C string would end.
    const std::string truncated =
        write("cut.mid", QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x09\0\xff", 24));
    QVERIFY(!song.empty() && !text.empty() && !truncated.empty());
    WindowRig rig;
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    // One answer for each MidiClick: a playable file, Cancel, then four that are refused: plain
    // text, the cut file, a path that does not exist and a folder. The loop below has to run as
    // often as there are refused answers.
    rig.dialogs.openAnswers = {song,
                               std::nullopt,
                               text,
                               truncated,
                               folder.filePath("gone.mid").toStdString(),
                               folder.path().toStdString()};
    main.Settings()->MidiClick();
    QCOMPARE(rig.dialogs.filters.back(), std::string("Midi file (*.mid*)|*.mid"));
    QCOMPARE(main.State().MidiFileName, song);
    QVERIFY(rig.dialogs.messages.empty());
    main.Settings()->MidiClick();  // cancelled
    QCOMPARE(main.State().MidiFileName, song);
    QVERIFY(rig.dialogs.messages.empty());
    for (int refused = 0; refused < 4; ++refused) main.Settings()->MidiClick();
    // Four refusals later the first song is still chosen, so a refused file neither replaces nor
    // clears it. Cancel, by contrast, gave no message.
    QCOMPARE(main.State().MidiFileName, song);
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{4});
    QCOMPARE(rig.dialogs.messages.front(),
             "The file " + text + " is not a MIDI file that can be played.");
  }

  // A playable MIDI file whose path no media command could carry is refused when it is chosen,
  // not at every recording after.
  void midiFileWithAQuoteIsRefused() {
    QTemporaryDir folder;
    QFile file(folder.filePath("say \"hi\".mid"));
    // The same bytes as a song that is accepted elsewhere, so the refusal can come only from the
    // quotes in the name.
    const QByteArray song("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x04\0\xff\x2f\0", 26);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(song) == song.size());
    // This file object lives on to the end of the test, so it is closed by hand: until then the
    // bytes may still sit in its buffer, and the check would read an incomplete file.
    file.close();
    WindowRig rig;
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    const std::string path = file.fileName().toStdString();
    rig.dialogs.openAnswers = {path};
    main.Settings()->MidiClick();
    // No file had been chosen before, so the name stays empty.
    QCOMPARE(main.State().MidiFileName, std::string());
    QCOMPARE(rig.dialogs.messages,
             std::vector<std::string>{"The file name " + path +
                                      " cannot be used: it holds a double quote (\")."});
  }

  // A name that no media command could carry is refused where it is typed.
  void fileNameWithAQuoteIsRefused() {
    WindowRig rig;
    rig.store.Put("WaveFileName", "/music/show.wav");
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    rig.dialogs.inputAnswers = {std::string("/music/take \"1\".wav")};
    main.Settings()->FileNameClick();
    // The refused answer leaves the stored name in use instead of clearing it.
    QCOMPARE(main.State().AutoSaveName, std::string("/music/show.wav"));
    QCOMPARE(rig.dialogs.messages,
             std::vector<std::string>{"The file name /music/take \"1\".wav cannot be used: it "
                                      "holds a double quote (\")."});
  }

  void okUnloadsAndTheNextTickReloadsHidden() {
    WindowRig rig;
    OrvaneQuenlo& main = rig.Open();
    main.SettingsClick();
    QPointer<FrmSettings> first = main.Settings();
    // Both choices go into the state as they are clicked. The window is then destroyed, and the
    // one loaded by the next tick shows them again, so it must take its options from the state.
    Option(first, "optRecordProgrammed")->click();
    Option(first, "optRate44100")->click();
    QTest::mouseClick(first->findChild<QPushButton*>("cmdOke"), Qt::LeftButton);
    QTRY_VERIFY(first.isNull());
    // The main window must not keep a pointer to the deleted window: null here is what lets the
    // next tick load a new one.
    QVERIFY(!main.Settings());
    main.Timer2Tick();
    FrmSettings* again = main.Settings();
    QVERIFY(again && !again->isVisible());
    QCOMPARE(Selected(again), QStringList({"optRate44100", "optMono", "opt16bits",
                                           "optRecordProgrammed", "Option11"}));
    // The start is 15 and the stop 30 minutes after the rig's clock time of 1:19:23 PM. The two
    // lines are separated by a carriage return and a line feed, which the comparison includes.
    QCOMPARE(again->TimesLabelText(),
             QString("Start time:  1/2/2005 1:34:23 PM\r\nStop time:  1/2/2005 1:49:23 PM"));
    // The close box unloads it too.
    QPointer<FrmSettings> third = again;
    again->close();
    QTRY_VERIFY(third.isNull());
  }
};

// Supplies main() with a QApplication, which widgets need before they can be made. The .moc file
// is included after it because the class is declared in this source file and not in a header.
QTEST_MAIN(SettingsWindowTest)
#include "SettingsWindowTest.moc"
