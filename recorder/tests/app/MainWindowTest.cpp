// The main window: its control table, its events and the button states they leave, the
// stored settings.
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "app/QuitLabel.h"
#include "support/CaptionFit.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {

// Sent in this order whenever the window loads, is reset or opens its settings. The tests compare
// whole command lists, so a further command or a changed order fails them.
const std::string kOpen[] = {"close all", "open new type waveaudio alias capture"};
const std::string kFormat11025 =
    "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 bytespersec 22050";
// One filter a line, label and pattern parted by a bar. The line's position is the index that
// filterChoices takes (0 is WAV, 4 is MP3), while saveFilters holds just the label, such as "WAV
// file (*.wav)".
const std::string kSaveFilters =
    "WAV file (*.wav)|*.wav\nFLAC file (*.flac)|*.flac\nOgg Vorbis file (*.ogg)|*.ogg\n"
    "Opus file (*.opus)|*.opus\nMP3 file (*.mp3)|*.mp3";

// A media service whose "save" goes on until a command that begins with `release` comes (or
// the sound deadline has passed), answering "status capture saving" as the real one does
// meanwhile; a save ended by "stop save" answers 25, as a stopped save does.
class HeldSaveService : public MediaService {
 public:
  // The text given is matched as a prefix, so "stop save" also matches a command that goes on with
  // a quoted file name.
  explicit HeldSaveService(std::string release) : release_(std::move(release)) {}

  // Entered from two threads during a save: one call waits in the save branch while others come
  // in, which works because the wait gives up the mutex. The save itself is answered here and does
  // not reach inner_.
  int SendString(const std::string& command, std::string* reply) override {
    std::unique_lock lock(mutex_);
    if (command.rfind("save capture", 0) == 0) {
      saving_ = true;
      // The predicate is checked under the lock, so a release that comes just before the wait is
      // not lost. The 20 seconds keep a failing test from hanging. As releasedBy_ is not cleared,
      // a second save on the same object would return at once.
      released_.wait_for(lock, std::chrono::seconds(20),
                         [this] { return releasedBy_.has_value(); });
      saving_ = false;
      if (reply != nullptr) reply->clear();
      return releasedBy_ && releasedBy_->rfind("stop save", 0) == 0 ? 25 : 0;
    }
    // The saving_ check matters because the same command may also be sent before the save, for
    // instance the "record capture" of an earlier take, and must not release a save that has not
    // begun. The releasing command is not swallowed: it goes on to inner_ below and gets its
    // normal answer.
    if (saving_ && command.rfind(release_, 0) == 0) {
      releasedBy_ = command;
      released_.notify_all();
    }
    // Must stand before the forwarding line, since inner_ knows nothing of the held save.
    if (command == "status capture saving") {
      if (reply != nullptr) *reply = saving_ ? "true" : "false";
      return 0;
    }
    return inner_.SendString(command, reply);
  }
  // Answers to the other commands.
  ScriptedMediaService& Others() { return inner_; }
  // The command that ended the save; none when the deadline did.
  std::optional<std::string> ReleasedBy() {
    // The worker thread may still be inside SendString, so the value is read under the lock and
    // handed out as a copy.
    std::lock_guard lock(mutex_);
    return releasedBy_;
  }

 private:
  const std::string release_;
  // Guards saving_ and releasedBy_, and keeps commands forwarded by SendString from entering
  // inner_ at the same time. Access through Others() does not take it.
  std::mutex mutex_;
  std::condition_variable released_;
  bool saving_ = false;
  std::optional<std::string> releasedBy_;
  ScriptedMediaService inner_;
};

}  // namespace

// Qt Test runs each private slot as a test, except initTestCase, which runs once before them, and
// the slots ending in _data, which supply the rows for the test of the same name. The tests build
// their own window and fakes, so none depends on what another left behind.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The expected file names hold dates and times in United States form: 13:19:23 on 2 January 2005
  // becomes 1-2-2005 and 1-19-23 PM. Under another locale those comparisons could fail.
  void initTestCase() { UseUnitedStatesLocale(); }

  void windowFrame() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    QCOMPARE(window.windowTitle(), QString("Orvane Quenlo"));
    QCOMPARE(window.size(), QSize(472, 326));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(224, 224, 224));
    QVERIFY(window.autoFillBackground());
    QCOMPARE(window.Timer2()->interval(), 200);
    // Built directly rather than through rig.Open(), so that the timer is seen as the constructor
    // leaves it.
    OrvaneQuenlo running(rig.service, rig.dialogs, rig.store, rig.clock);
    QVERIFY(running.Timer2()->isActive());
  }

  // The row names are the object names of the buttons: the test finds its button by the current
  // row's name, so renaming a row breaks the lookup.
  void buttons_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("cmdReset") << "Reset" << QRect(8, 8, 65, 33)
                              << "To start a new recording and adjusting all settings" << true;
    QTest::newRow("cmdRecord") << "Record" << QRect(73, 8, 65, 33) << "Start recording immediate"
                               << true;
    QTest::newRow("cmdStop") << "Stop" << QRect(138, 8, 65, 33) << "Stop recording or playing"
                             << false;
    QTest::newRow("cmdPlay") << "Play" << QRect(203, 8, 65, 33) << "Play the recording" << false;
    QTest::newRow("cmdSave") << "Save" << QRect(268, 8, 65, 33)
                             << "Save the recording as as WAV file" << false;
    QTest::newRow("cmdSettings")
        << "Settings" << QRect(336, 8, 65, 33)
        << "Change rate, stereo/mono, 8/16 bits and program an automatic recording" << true;
  }

  void buttons() {
    QFETCH(QString, caption);
    QFETCH(QRect, place);
    QFETCH(QString, tooltip);
    QFETCH(bool, enabled);
    WindowRig rig;
    rig.Open();
    const QPushButton* button = rig.Button(QTest::currentDataTag());
    // Ends the test with a clear failure when no button has that name, before the pointer is used.
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), place);
    QCOMPARE(button->toolTip(), tooltip);
    QCOMPARE(button->isEnabled(), enabled);
  }

  void otherControls() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    const auto* frame5 = window.findChild<QGroupBox*>("Frame5");
    QCOMPARE(frame5->title(), QString("Starting position for play (in milliseconds)"));
    QCOMPARE(frame5->geometry(), QRect(8, 48, 321, 57));
    const auto* slider = window.findChild<QSlider*>("Slider1");
    // The slider is a child of the window, not of Frame5, so its place is in window coordinates.
    // At 16,64 with size 305 by 25 it still lies inside the frame's 8,48 with size 321 by 57.
    QCOMPARE(slider->parentWidget(), &window);
    QCOMPARE(slider->geometry(), QRect(16, 64, 305, 25));
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->toolTip(), QString("You can choose a beginning for playing the recording"));
    QCOMPARE(slider->minimum(), 0);
    // With nothing recorded the range is 0 to 10, the same as after a Reset.
    QCOMPARE(slider->maximum(), 10);
    QCOMPARE(slider->value(), 0);
    const auto* frame4 = window.findChild<QGroupBox*>("Frame4");
    QCOMPARE(frame4->title(), QString("Statistics"));
    QCOMPARE(frame4->geometry(), QRect(8, 112, 321, 121));
    const auto* statistics = window.findChild<QLabel*>("StatisticsLabel");
    // This label does belong to its frame, so 8,16 counts from the frame's corner and is 16,128 in
    // the window.
    QCOMPARE(statistics->parentWidget(), frame4);
    QCOMPARE(statistics->geometry(), QRect(8, 16, 305, 97));
    QCOMPARE(statistics->toolTip(), QString("Information about the recording"));
    QCOMPARE(statistics->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(statistics->palette().color(QPalette::WindowText), QColor(Qt::black));
    const auto* quit = window.findChild<QuitLabel*>("Label1");
    QCOMPARE(quit->Caption(), QString("&Quit"));
    QCOMPARE(quit->geometry(), QRect(416, 224, 49, 17));
  }

  // The level meter and the take's times sit in the free column right of the two frames.
  void arrivalControls_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    // Places are relative to the parent named in the row. The two frames start at x 336, just past
    // the older frames' right edge at 329, and end at 465 in a window 472 wide. frmTakeTime ends
    // at y 217, above Label1 at 224.
    QTest::newRow("frmLevel") << "OrvaneQuenlo" << QRect(336, 48, 129, 57) << "Input level";
    QTest::newRow("picLevel") << "frmLevel" << QRect(8, 20, 113, 12) << "";
    QTest::newRow("lblLevel") << "frmLevel" << QRect(8, 35, 113, 17) << "";
    QTest::newRow("frmTakeTime") << "OrvaneQuenlo" << QRect(336, 112, 129, 105) << "Take";
    QTest::newRow("lblElapsed") << "frmTakeTime" << QRect(8, 20, 113, 17) << "";
    QTest::newRow("lblTimeLeft") << "frmTakeTime" << QRect(8, 40, 113, 17) << "";
    QTest::newRow("lblCountdown") << "frmTakeTime" << QRect(8, 60, 113, 17) << "";
  }

  void arrivalControls() {
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    const auto* control = window.findChild<QWidget*>(QTest::currentDataTag());
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), place);
    // Only the two group boxes have a title to compare; for the other rows the caption column
    // stays empty and is not looked at.
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
      QCOMPARE(frame->title(), caption);
    }
    // Inside the window, clear of every control of the table.
    const QRect onWindow(control->mapTo(&window, QPoint(0, 0)), control->size());
    // The place was mapped to window coordinates first: picLevel at 8,20 in a frame at 336,48 is
    // 344,68 in the window. Without that a nested control would be compared at the wrong spot.
    QVERIFY(window.rect().contains(onWindow));
    for (const char* other : {"cmdReset", "cmdRecord", "cmdStop", "cmdPlay", "cmdSave",
                              "cmdSettings", "Frame5", "Slider1", "Frame4", "Label1"}) {
      const auto* table = window.findChild<QWidget*>(other);
      // geometry() counts from the parent, so a control can be added to this list only if it is a
      // direct child of the window. The name is passed along so that a failure tells which control
      // is in the way.
      QVERIFY2(!table->geometry().intersects(onWindow), other);
    }
  }

  // The longest texts they show: a take of over ten hours, silent for as long.
  void arrivalTextsFitTheirControls() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    const std::pair<const char*, const char*> texts[] = {{"lblLevel", "Silent for 10:00:00"},
                                                         {"lblElapsed", "Elapsed 10:00:00"},
                                                         {"lblTimeLeft", "Time left 10:00:00"},
                                                         {"lblCountdown", "Starts in 10:00:00"}};
    // The texts are set straight on the labels, which tests the room they have without playing
    // through a take of ten hours.
    for (const auto& [name, text] : texts) window.findChild<QLabel*>(name)->setText(text);
    const QStringList clipped = ClippedCaptions(&window);
    // The clipped captions are joined into one message, so a single run shows all that were found.
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
  }

  void captionsFitTheirControls() {
    WindowRig rig;
    const QStringList clipped = ClippedCaptions(&rig.Open());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("; ")));
  }

  void loadOpensReadsAndSetsTimes() {
    WindowRig rig;
    // The store must be filled before rig.Open(), because loading the window is what reads it.
    rig.store.Put("Rate", "22050");
    rig.store.Put("Channels", "2");
    rig.store.Put("Resolution", "8");
    rig.store.Put("WaveFileName", "/music/show.wav");
    rig.store.Put("WaveAutomaticSave", "false");
    OrvaneQuenlo& window = rig.Open();
    // The derived numbers follow from the stored ones: 2 channels of 8 bits give an alignment of 2
    // bytes, and 22050 times 2 gives 44100 bytes per second.
    const std::vector<std::string> expected{
        kOpen[0], kOpen[1], "seek capture to start",
        "set capture alignment 2 bitspersample 8 samplespersec 22050 channels 2 bytespersec 44100"};
    QCOMPARE(rig.service.Commands(), expected);
    const RecordingState& state = window.State();
    QCOMPARE(state.AutoSaveName, std::string("/music/show.wav"));
    QVERIFY(!state.AutomaticSave);
    QVERIFY(state.ManualRecording);
    // Without a programmed time the window proposes a start 15 minutes and a stop 30 minutes after
    // the present. The fake clock stands still, so exact comparison is possible.
    QCOMPARE(state.StartTime, rig.clock.Now() + minutes(15));
    QCOMPARE(state.StopTime, rig.clock.Now() + minutes(30));
    QVERIFY(state.MidiFileName.empty());
    // One digit for each of Record, Stop, Play and Save, in that order, with 1 for enabled. "1000"
    // therefore means that only Record can be pressed out of these four.
    QCOMPARE(rig.Buttons(), QString("1000"));
  }

  // Each step: the event, the position the service reports, then the buttons it leaves and
  // the slider maximum.
  void buttonStatesAfterEvents() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    auto* slider = window.findChild<QSlider*>("Slider1");
    // The answer stays in force until another is set for the same command. Here it is the length
    // reached by the take, in milliseconds.
    rig.service.Answer("status capture position", 0, "12360");

    QTest::mouseClick(rig.Button("cmdRecord"), Qt::LeftButton);
    QCOMPARE(rig.Buttons(), QString("0100"));
    // Record replaces the proposed start, 15 minutes ahead, with the present time.
    QCOMPARE(window.State().StartTime, rig.clock.Now());
    QVERIFY(rig.Sent("record capture"));

    rig.clock.Advance(seconds(12));
    QTest::mouseClick(rig.Button("cmdStop"), Qt::LeftButton);
    QCOMPARE(rig.Buttons(), QString("0011"));
    // The maximum comes from the position the service reports, 12360, and not from the 12 seconds
    // the clock moved on.
    QCOMPARE(slider->maximum(), 12360);
    QCOMPARE(window.State().StopTime, rig.clock.Now());

    slider->setValue(5000);
    // Marks the end of the commands so far, so that the check below looks only at what Play sent.
    std::size_t before = rig.service.Commands().size();
    QTest::mouseClick(rig.Button("cmdPlay"), Qt::LeftButton);
    // Stop and Save are both enabled while a playback runs; Record and Play are not.
    QCOMPARE(rig.Buttons(), QString("0101"));
    QVERIFY(rig.Sent("play capture from 5000", before));
    QVERIFY(window.State().PlaybackActive);

    // A Stop that ends a playback keeps the slider's maximum but moves StopTime.
    rig.service.Answer("status capture position", 0, "7000");
    rig.clock.Advance(seconds(30));
    QTest::mouseClick(rig.Button("cmdStop"), Qt::LeftButton);
    QCOMPARE(rig.Buttons(), QString("0011"));
    // The service now reports 7000, the place where the playback was stopped. Taking that as the
    // maximum would cut off the rest of the take, so the 12360 from the recording has to stay.
    QCOMPARE(slider->maximum(), 12360);
    QCOMPARE(window.State().StopTime, rig.clock.Now());
    QVERIFY(!window.State().PlaybackActive);

    QTest::mouseClick(rig.Button("cmdReset"), Qt::LeftButton);
    QCOMPARE(rig.Buttons(), QString("1000"));
    QCOMPARE(slider->maximum(), 10);
    QCOMPARE(slider->value(), 0);

    QTest::mouseClick(rig.Button("cmdRecord"), Qt::LeftButton);
    // Opening the settings in the middle of a take leaves the buttons as after loading, not as
    // after Stop.
    QTest::mouseClick(rig.Button("cmdSettings"), Qt::LeftButton);
    QCOMPARE(rig.Buttons(), QString("1000"));
    QVERIFY(window.Settings() && window.Settings()->isVisible());
  }

  // Space after Space goes on with the take: Record, Stop, Save; Play, Stop, Play. Never to
  // Reset or Settings, which would drop a running take.
  void keyboardFollowsTheTake() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    window.show();
    // Without an active window there is no focus widget, and the key presses below would have
    // nowhere to go.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    rig.service.Answer("status capture position", 0, "12360");
    rig.Button("cmdRecord")->setFocus();
    // The key goes to whichever control holds the focus, so a wrong focus after one step also
    // sends the next Space to the wrong button.
    const auto space = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); };
    const struct {
      const char* focusAfter;
      const char* sent;
      const char* buttons;
    } steps[] = {
        {"cmdStop", "record capture", "0100"},
        {"cmdSave", "stop capture", "0011"},
        {"cmdSave", "", "0011"} /* the save dialog, cancelled */,
    };
    // Taken before the first Space, so that the count of "close all" below covers the whole run of
    // steps.
    const std::size_t start = rig.service.Commands().size();
    for (const auto& step : steps) {
      const std::size_t before = rig.service.Commands().size();
      space();
      QCOMPARE(QApplication::focusWidget(), rig.Button(step.focusAfter));
      // An empty text means that the step has no command to check, as with the cancelled dialog.
      if (*step.sent != 0) QVERIFY2(rig.Sent(step.sent, before), step.sent);
      QCOMPARE(rig.Buttons(), QString(step.buttons));
    }
    // Only the take's own fresh device: nothing dropped it.
    const auto sent = rig.CommandsSince(start);
    // Record opens the device anew and so accounts for one "close all". A Reset or Settings
    // reached by mistake would add another.
    QCOMPARE(std::count(sent.begin(), sent.end(), "close all"), 1);
    QCOMPARE(rig.dialogs.saveDefaults.size(), std::size_t{1});

    rig.Button("cmdPlay")->setFocus();
    space();
    QCOMPARE(QApplication::focusWidget(), rig.Button("cmdStop"));
    space();
    // After a playback Stop hands the focus to Play, whereas after a recording it went to Save.
    QCOMPARE(QApplication::focusWidget(), rig.Button("cmdPlay"));
    // A playback that ends by itself hands the keyboard back to Play too.
    space();
    // The window learns that a playback has ended by asking for the mode on a tick, so the answer
    // is changed first and the tick is then called by hand.
    rig.service.Answer("status capture mode", 0, "stopped");
    window.Timer2Tick();
    QCOMPARE(QApplication::focusWidget(), rig.Button("cmdPlay"));
  }

  void stopWithNothingRecordedGivesSliderTen() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    rig.service.Answer("status capture position", 0, "0");
    window.RecordClick();
    window.StopClick();
    // A take of length 0 falls back to 10, so the slider is not left with an empty range.
    QCOMPARE(window.findChild<QSlider*>("Slider1")->maximum(), 10);
    QCOMPARE(rig.Buttons(), QString("0011"));
  }

  void resetAndSettingsReopenAndReread() {
    // Both buttons go through the same reopening and rereading; the one difference checked is what
    // becomes of the MIDI file name.
    for (const bool viaSettings : {false, true}) {
      WindowRig rig;
      OrvaneQuenlo& window = rig.Open();
      window.State().MidiFileName = "/songs/a.mid";
      // Differs from the stored 8000 on purpose: the result shows that the store wins over the
      // value in memory.
      window.State().SampleRate = 44100;
      rig.store.Put("Rate", "8000");
      const std::size_t before = rig.service.Commands().size();
      viaSettings ? window.SettingsClick() : window.ResetClick();
      const std::vector<std::string> expected{
          kOpen[0], kOpen[1], "seek capture to start",
          "set capture alignment 2 bitspersample 16 samplespersec 8000 channels 1 bytespersec "
          "16000"};
      QCOMPARE(rig.CommandsSince(before), expected);
      // The store holds only a rate, so the format falls back to 16 bits and 1 channel, which at
      // 8000 Hz gives 16000 bytes per second.
      QCOMPARE(window.State().SampleRate, 8000);
      // Settings keeps the MIDI file; Reset forgets it.
      QCOMPARE(window.State().MidiFileName.empty(), !viaSettings);
      QVERIFY(window.State().ManualRecording);
    }
  }

  // The name offered never names the MIDI file the take was made from, and every name offered
  // or typed carries a format's extension.
  void saveOffersDefaultNameAndFilter() {
    struct Case {
      std::string midi;
      std::string expected;
    };
    // A MIDI extension is replaced in any letter case, and a WAV one is left as it is. An unknown
    // ending such as ".1" counts as part of the name, so ".wav" is added after it. Only the last
    // path component is looked at (dir.mid/x becomes dir.mid/x.wav), and a name that is nothing
    // but ".mid" has no extension to replace.
    const Case cases[] = {
        {"", "Radio_from_1-2-2005_1-19-23_PM_to_1-2-2005_1-34-23_PM.wav"},
        {"/home/me/tune.mid", "/home/me/tune.wav"},
        {"TUNE.MID", "TUNE.wav"},
        {"a.Midi", "a.wav"},
        {"C:\\MIDI\\A.MID", "C:\\MIDI\\A.wav"},
        {"/music/song", "/music/song.wav"},
        {"song.wav", "song.wav"},
        {"SONG.WAV", "SONG.WAV"},
        {"dir.mid/x", "dir.mid/x.wav"},
        {"take.1", "take.1.wav"},
        {".mid", ".mid.wav"},
    };
    for (const Case& c : cases) {
      WindowRig rig;
      OrvaneQuenlo& window = rig.Open();
      // Both times are set by hand, since the name offered without a MIDI file is made from them.
      window.State().StartTime = LocalTime(2005, 1, 2, 13, 19, 23);
      window.State().StopTime = LocalTime(2005, 1, 2, 13, 34, 23);
      window.State().MidiFileName = c.midi;
      window.SaveClick();
      // No answer is scripted, so the dialog counts as cancelled and only what it was offered
      // matters.
      QVERIFY2(rig.dialogs.saveDefaults.back() == c.expected, c.midi.c_str());
      QCOMPARE(rig.dialogs.filters.back(), kSaveFilters);
      QCOMPARE(rig.dialogs.saveFilters.back(), std::string("WAV file (*.wav)"));
    }
  }

  // A typed name keeps a format's extension of its own, in any letter case; any other name
  // gets the extension of the filter chosen in the dialog (a MIDI file's in its place).
  void typedNameGetsTheChosenFiltersExtension() {
    struct Case {
      std::string typed;
      std::size_t filter;  // index into kSaveFilters; 0 (WAV) is the one offered
      std::string expected;
    };
    // The typed extension wins over the filter: "/m/take.wav" with the MP3 filter stays a WAV
    // name. A format's extension on a folder does not count, so "/m/take.flac/x" still gets
    // ".flac" at its end.
    const Case cases[] = {
        {"/m/take", 1, "/m/take.flac"},
        {"/m/take", 2, "/m/take.ogg"},
        {"/m/take", 3, "/m/take.opus"},
        {"/m/take", 4, "/m/take.mp3"},
        {"/m/take", 0, "/m/take.wav"},
        {"/m/take.MP3", 1, "/m/take.MP3"},
        {"/m/take.wav", 4, "/m/take.wav"},
        {"/m/tune.MID", 3, "/m/tune.opus"},
        {"/m/take.1", 2, "/m/take.1.ogg"},
        {"/m/take.Flac", 0, "/m/take.Flac"},
        {"/m/take.flac/x", 1, "/m/take.flac/x.flac"},
    };
    for (const Case& c : cases) {
      WindowRig rig;
      OrvaneQuenlo& window = rig.Open();
      rig.dialogs.saveAnswers = {c.typed};
      rig.dialogs.filterChoices = {c.filter};
      const std::size_t before = rig.service.Commands().size();
      window.SaveClick();
      // The path stands between double quotes in the command, and the closing quote makes sure
      // that nothing was added after the expected extension.
      QVERIFY2(rig.Sent("save capture \"" + c.expected + "\"", before), c.typed.c_str());
    }
  }

  // When the chosen filter's extension names a file that exists, the dialog asks again at that
  // name, with that filter.
  void anExistingFileOfTheChosenFormatIsAskedAgain() {
    QTemporaryDir folder;
    const std::string take = folder.filePath("take").toStdString();
    // The file is there only under the completed name. The typed name "take" itself does not
    // exist, so a check made before the extension is added would miss the clash.
    QFile existing(QString::fromStdString(take + ".flac"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    // The second answer cancels the repeated dialog, which ends the asking.
    rig.dialogs.saveAnswers = {take, std::nullopt};
    rig.dialogs.filterChoices = {1};
    const std::size_t before = rig.service.Commands().size();
    window.SaveClick();
    QCOMPARE(rig.dialogs.saveDefaults.back(), take + ".flac");
    QCOMPARE(rig.dialogs.saveFilters.back(), std::string("FLAC file (*.flac)"));
    // Nothing may reach the service before the user has agreed to the completed name.
    QVERIFY(rig.CommandsSince(before).empty());
  }

  // A save that converted the take for its format says so; one that did not says nothing.
  void saveTellsWhatItConverted() {
    const std::string note =
        "MP3 cannot hold 6000 Hz sound: the recording was converted to 8000 Hz.";
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    // The note travels in the reply to a save that succeeded (code 0). The answer is tied to the
    // full command, so the FLAC save that comes first gets none.
    rig.service.Answer("save capture \"/m/take.mp3\"", 0, note);
    rig.dialogs.saveAnswers = {std::string("/m/take.flac"), std::string("/m/take.mp3")};
    window.SaveClick();
    QVERIFY(rig.dialogs.messages.empty());
    window.SaveClick();
    QCOMPARE(
        rig.dialogs.messages,
        std::vector<std::string>{"Recording has been saved\r\nFilename: /m/take.mp3\r\n" + note});
  }

  // A save runs on a worker thread while the ticks go on: a programmed start that falls due
  // meanwhile comes on its tick (the save ends here only when the start has recorded).
  void aProgrammedStartComesDuringASave() {
    HeldSaveService service("record capture");
    ScriptedDialogs dialogs;
    MemorySettingsStore store;
    FakeClock clock(LocalTime(2005, 1, 2, 13, 19, 23));
    OrvaneQuenlo window(service, dialogs, store, clock);
    window.SettingsClick();
    window.Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
    // Drops whatever choosing the programmed recording showed, so that the later check sees only
    // messages from the save.
    dialogs.messages.clear();
    // One second past the start makes the recording due on the next tick. The timer of this window
    // has not been stopped, so that tick comes by itself.
    clock.Set(window.State().StartTime + seconds(1));
    dialogs.saveAnswers = {std::string("/m/take.flac")};
    // Returns only after the save has ended, and the save ends only on the tick's "record
    // capture". The window must therefore go on handling its timer while it waits; otherwise the
    // 20 seconds would pass and ReleasedBy() would be empty.
    window.SaveClick();
    QCOMPARE(service.ReleasedBy(), std::optional<std::string>("record capture"));
    QVERIFY(window.State().ProgrammedActive);
    QVERIFY(dialogs.messages.empty());
    // The save that ended well wrote the earlier take, not the programmed one, which a Reset
    // therefore keeps.
    service.Others().Answer("status capture length", 0, "4000");
    window.ResetClick();
    QCOMPARE(dialogs.notices,
             std::vector<std::string>{"The recording of 4 s was not saved: it is kept, and "
                                      "offered when the recorder starts next."});
  }

  // The automatic save at a programmed stop goes on after its tick, while the ticks go on:
  // here it ends only once a later tick has refreshed the Statistics box. Its notice comes
  // when it ends, and the take is then no longer one to keep; a take recorded meanwhile (a
  // Record that came before the save was waited for) stays one to ask about.
  void ticksGoOnDuringTheAutomaticSave_data() {
    QTest::addColumn<bool>("recordMeanwhile");
    QTest::newRow("nothing meanwhile") << false;
    QTest::newRow("record meanwhile") << true;
  }

  void ticksGoOnDuringTheAutomaticSave() {
    QFETCH(bool, recordMeanwhile);
    HeldSaveService service("set capture time format bytes");
    ScriptedDialogs dialogs;
    MemorySettingsStore store;
    FakeClock clock(LocalTime(2005, 1, 2, 13, 19, 23));
    OrvaneQuenlo window(service, dialogs, store, clock);
    // From here ticks come only when the test calls them, so no tick can release the save before
    // the checks that it is still running.
    window.Timer2()->stop();
    window.SettingsClick();
    window.Settings()->findChild<QRadioButton*>("optRecordProgrammed")->click();
    dialogs.messages.clear();
    clock.Set(window.State().StartTime + seconds(1));
    window.Timer2Tick();
    QVERIFY(window.State().ProgrammedActive);
    service.Others().Answer("status capture length", 0, "4000");
    // One second past the programmed stop, so that the next tick ends the recording and begins the
    // automatic save.
    clock.Set(window.State().StopTime + seconds(1));
    window.Timer2Tick();
    QVERIFY(window.AutomaticSaveRunning());
    QVERIFY(dialogs.notices.empty());
    if (recordMeanwhile) {
      window.RecordClick();
      // This Record brings one notice. It is cleared so that the wait below cannot be satisfied by
      // it and has to see the one from the save.
      QCOMPARE(dialogs.notices.size(), std::size_t{1});
      dialogs.notices.clear();
    }
    window.Timer2()->start();
    // Handles events while waiting, so that ticks and the end of the worker's save get through.
    // The limit is longer than the 20 seconds a save is held: a save that nothing released would
    // still end in time, and the ReleasedBy() check would then show why.
    QVERIFY(QTest::qWaitFor([&] { return !dialogs.notices.empty(); }, 60000));
    QCOMPARE(service.ReleasedBy(), std::optional<std::string>("set capture time format bytes"));
    QVERIFY(!window.AutomaticSaveRunning());
    QCOMPARE(dialogs.notices.size(), std::size_t{1});
    // The fake clock opened at 13:19:23, so the programmed times are 13:34:23 and 13:49:23. The
    // automatic name writes them with dots, unlike the name offered in the save dialog, which has
    // hyphens.
    const std::string saved =
        "Recording has been saved\r\nFilename: "
        "Radio_from_1-2-2005_1.34.23_PM_to_1-2-2005_1.49.23_PM.wav\r\nFolder: " +
        QDir::toNativeSeparators(QDir::currentPath()).toStdString();
    // Only the beginning is compared, so text that follows the folder does not matter.
    QCOMPARE(dialogs.notices[0].substr(0, saved.size()), saved);
    QVERIFY(window.findChild<QLabel*>("StatisticsLabel")->text().startsWith("Length recording"));
    // Shows what the window thinks of the take: one that was saved is dropped without a word,
    // while one recorded meanwhile brings the question about discarding it.
    window.ResetClick();
    QCOMPARE(dialogs.notices.size(), std::size_t{1});
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(dialogs.discardQuestions,
             recordMeanwhile ? std::vector<std::string>{"Discard the recording of 4 s?"}
                             : std::vector<std::string>{});
  }

  // The progress box's Cancel stops the save, which then writes nothing; the user asked for
  // it, so nothing is said.
  void cancelStopsTheSave() {
    HeldSaveService service("stop save");
    ScriptedDialogs dialogs;
    MemorySettingsStore store;
    FakeClock clock(LocalTime(2005, 1, 2, 13, 19, 23));
    OrvaneQuenlo window(service, dialogs, store, clock);
    window.show();
    dialogs.saveAnswers = {std::string("/m/take.flac")};
    // SaveClick does not return until the save is over, so the click on Cancel has to come from a
    // timer that is started before it and runs inside it.
    QTimer cancel;
    cancel.setInterval(20);
    QObject::connect(&cancel, &QTimer::timeout, &window, [&] {
      auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      // The progress box may not be up yet when the timer first fires; the next try comes 20
      // milliseconds later.
      if (box == nullptr || !box->isVisible()) return;
      cancel.stop();
      QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
    });
    cancel.start();
    window.SaveClick();
    // The command that stops a save names the file being saved.
    QCOMPARE(service.ReleasedBy(), std::optional<std::string>("stop save \"/m/take.flac\""));
    QVERIFY(dialogs.messages.empty());
    // The timer is stopped only when the box was found, so this proves that the click took place.
    QVERIFY(!cancel.isActive());
  }

  void saveSendsChosenPathAndCancelSendsNothing() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    std::size_t before = rig.service.Commands().size();
    window.SaveClick();
    // With no scripted answer the dialog is cancelled, and then neither a command nor a message
    // may follow.
    QVERIFY(rig.CommandsSince(before).empty());
    QVERIFY(rig.dialogs.messages.empty());
    rig.dialogs.saveAnswers.push_back("/tmp/orvane-take.wav");
    window.SaveClick();
    QVERIFY(rig.Sent("save capture \"/tmp/orvane-take.wav\"", before));
  }

  // A typed name without a format's extension gets ".wav"; when a file of that name exists,
  // the dialog asks again at it, so that it can ask before replacing that file.
  void typedNameGetsWavAndAnExistingOneIsAskedAgain() {
    QTemporaryDir folder;
    const std::string take = folder.filePath("take").toStdString();
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    rig.dialogs.saveAnswers = {take};
    std::size_t before = rig.service.Commands().size();
    window.SaveClick();
    QVERIFY(rig.Sent("save capture \"" + take + ".wav\"", before));
    // Asked just once: no file named take.wav exists yet, so there is nothing to confirm.
    QCOMPARE(rig.dialogs.saveDefaults.size(), std::size_t{1});

    QFile existing(QString::fromStdString(take + ".wav"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The same typed name now meets an existing file. The second answer cancels the repeated
    // dialog, so no save may be sent.
    rig.dialogs.saveAnswers = {take, std::nullopt};
    before = rig.service.Commands().size();
    window.SaveClick();
    QCOMPARE(rig.dialogs.saveDefaults.back(), take + ".wav");
    QVERIFY(rig.CommandsSince(before).empty());
  }

  // The media command carries a name between double quotes: a name holding one (or a control
  // character) is refused before anything is written, and the dialog opens again.
  void saveRefusesANameTheCommandCannotCarry() {
    // Each row pairs a name with the reason shown to the user. Control characters are named by
    // their decimal code, since they cannot be seen: a tab is 9, and hexadecimal 7f is 127.
    const std::pair<std::string, std::string> names[] = {
        {"/tmp/take \"1\".wav", "a double quote (\")"},
        {"/tmp/take\t1.wav", "a control character (code 9)"},
        {"/tmp/take\x7f.wav", "a control character (code 127)"}};
    for (const auto& [name, what] : names) {
      WindowRig rig;
      OrvaneQuenlo& window = rig.Open();
      rig.dialogs.saveAnswers = {name, std::nullopt};
      const std::size_t before = rig.service.Commands().size();
      window.SaveClick();
      QVERIFY(rig.CommandsSince(before).empty());
      QCOMPARE(rig.dialogs.messages,
               std::vector<std::string>{"The file name " + name + " cannot be used: it holds " +
                                        what + "."});
      QCOMPARE(rig.dialogs.saveDefaults.size(), std::size_t{2});
      // The refused name is offered again as it was typed, so the user can correct it instead of
      // starting over.
      QCOMPARE(rig.dialogs.saveDefaults.back(), name);
    }
  }

  // Arrows move the play position by a second, Page Up and Page Down by five, and a click on
  // the groove puts the handle there.
  void sliderStepsAndClick() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    rig.service.Answer("status capture position", 0, "60000");
    window.RecordClick();
    window.StopClick();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* slider = window.findChild<QSlider*>("Slider1");
    QCOMPARE(slider->maximum(), 60000);
    // Starting from 0, Right leads to 1000, Page Up adds 5000 to make 6000, and Left takes it back
    // to 5000.
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(slider->value(), 1000);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(slider->value(), 6000);
    QTest::keyClick(slider, Qt::Key_Left);
    QCOMPARE(slider->value(), 5000);

    // Filled in by hand because QSlider keeps its own way of filling it protected. The style needs
    // these values to tell where the groove lies.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->value();
    option.sliderValue = slider->value();
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderGroove, slider);
    // Three quarters of the groove stands for 45000 out of 60000. Multiplying before dividing
    // keeps the whole-number arithmetic from rounding 3 / 4 down to 0.
    const QPoint threeQuarters(groove.left() + groove.width() * 3 / 4, groove.center().y());
    QTest::mouseClick(slider, Qt::LeftButton, {}, threeQuarters);
    // A pixel of a slider about 305 wide is worth roughly 200 milliseconds, and the width of the
    // handle shifts the result too, so an exact value cannot be expected.
    QVERIFY2(std::abs(slider->value() - 45000) < 3000,
             qPrintable(QString::number(slider->value())));
  }

  // The handle follows a playback; at its end the buttons are as after Stop and the handle is
  // back where the playback began.
  void sliderFollowsPlaybackToItsEnd() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    auto* slider = window.findChild<QSlider*>("Slider1");
    rig.service.Answer("status capture position", 0, "60000");
    window.RecordClick();
    window.StopClick();
    slider->setValue(5000);
    window.PlayClick();
    QCOMPARE(rig.Buttons(), QString("0101"));
    rig.service.Answer("status capture position", 0, "7250");
    // The tick reads both the position and the mode: while the mode is "playing" the handle moves
    // to the position, here 7250.
    rig.service.Answer("status capture mode", 0, "playing");
    window.Timer2Tick();
    QCOMPARE(slider->value(), 7250);
    QCOMPARE(rig.Buttons(), QString("0101"));
    rig.service.Answer("status capture mode", 0, "stopped");
    window.Timer2Tick();
    QCOMPARE(rig.Buttons(), QString("0011"));
    // The place where playback began, 5000, has to be remembered apart from the slider, because
    // following the playback has overwritten its value.
    QCOMPARE(slider->value(), 5000);
    QVERIFY(!window.State().PlaybackActive);
    const std::size_t before = rig.service.Commands().size();
    window.Timer2Tick();
    // Once the playback has ended, further ticks no longer ask for the mode, so its end is not
    // handled twice.
    QVERIFY(!rig.Sent("status capture mode", before));
    QVERIFY(rig.dialogs.messages.empty());
  }

  void closeStoresSettingsQuitStoresNothing() {
    {
      WindowRig rig;
      OrvaneQuenlo& window = rig.Open();
      RecordingState& state = window.State();
      state.SampleRate = 44100;
      state.ChannelCount = 2;
      state.SampleBits = 8;
      state.AutoSaveName = "/music/a b.wav";
      state.AutomaticSave = false;
      state.InputSource = "mic.monitor";
      const std::size_t before = rig.service.Commands().size();
      window.close();
      // The whole list is compared: closing releases the device and sends nothing else.
      QCOMPARE(rig.CommandsSince(before), std::vector<std::string>{"close capture"});
      const std::vector<std::string> order{"Rate",          "Channels",          "Resolution",
                                           "WaveFileName",  "WaveAutomaticSave", "Input",
                                           "StopOnSilence", "LossyQuality",      "FlacLevel"};
      // Compares both the set of keys and the order they are written in, so a new setting has to
      // be added here as well.
      QCOMPARE(rig.store.writes, order);
      QCOMPARE(*rig.store.Get("Rate"), std::string("44100"));
      QCOMPARE(*rig.store.Get("Channels"), std::string("2"));
      QCOMPARE(*rig.store.Get("Resolution"), std::string("8"));
      QCOMPARE(*rig.store.Get("WaveFileName"), std::string("/music/a b.wav"));
      // Written with a capital letter, though the loading test stores "false" in small letters.
      QCOMPARE(*rig.store.Get("WaveAutomaticSave"), std::string("False"));
      QCOMPARE(*rig.store.Get("Input"), std::string("mic.monitor"));
      // Flushed once for the whole set rather than after each value.
      QCOMPARE(rig.store.flushes, 1);
    }
    {
      WindowRig rig;
      OrvaneQuenlo& window = rig.Open();
      QSignalSpy quit(&window, &OrvaneQuenlo::QuitRequested);
      window.show();
      QVERIFY(QTest::qWaitForWindowActive(&window));
      window.State().SampleRate = 44100;
      const std::size_t before = rig.service.Commands().size();
      // Alt+Q comes from the ampersand in the caption "&Quit", and needs the window to be active.
      QTest::keyClick(&window, Qt::Key_Q, Qt::AltModifier);
      QCOMPARE(quit.count(), 1);
      window.close();  // the program's end after "&Quit"
      // After Quit the close does without the "close capture" and the stored settings of an
      // ordinary close, so the changed rate is lost.
      QVERIFY(rig.CommandsSince(before).empty());
      QVERIFY(rig.store.writes.empty());
    }
  }

  void storeThatCannotBeWrittenIsReported() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    rig.store.flushProblem =
        "The settings were not stored: /x/Orvane Quenlo.conf could not be written.";
    window.close();
    // The store's own text is shown unchanged.
    QCOMPARE(rig.dialogs.messages, std::vector<std::string>{rig.store.flushProblem});
  }

  void pendingRenameAtResetNeverReplacesAFile() {
    // Runs once with the long name free and once with it taken, which decides whether the rename
    // goes through.
    for (const bool longNameTaken : {false, true}) {
      QTemporaryDir folder;
      const QString shortName = folder.filePath("SHORT~1.WAV");
      const QString longName = folder.filePath("long name.wav");
      // True only if every byte was written, so a failed set-up is not mistaken for a failed
      // rename.
      const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
      };
      QVERIFY(write(shortName, "new"));
      if (longNameTaken) QVERIFY(write(longName, "someone else's"));
      WindowRig rig;
      OrvaneQuenlo& window = rig.Open();
      window.State().PendingShortName = shortName.toStdString();
      window.State().PendingLongName = longName.toStdString();
      window.State().RenamePending = true;
      window.ResetClick();
      QFile renamed(longName);
      QVERIFY(renamed.open(QIODevice::ReadOnly));
      // When the name is taken the other file keeps its content; otherwise the long name now holds
      // the bytes of the short one.
      QCOMPARE(renamed.readAll(), QByteArray(longNameTaken ? "someone else's" : "new"));
      // The short file stays exactly when the rename could not be done, so the recording is not
      // lost in either case.
      QCOMPARE(QFile::exists(shortName), longNameTaken);
      QCOMPARE(rig.dialogs.messages.size(), std::size_t{longNameTaken ? 1u : 0u});
      // Cleared after a refused rename too, so that the next Reset does not try it again.
      QVERIFY(!window.State().RenamePending);
    }
  }

  void failedCommandsShowTheirMessagesAndGoOn() {
    WindowRig rig;
    // A code other than 0 makes the command fail.
    rig.service.Answer("record capture", 1);
    OrvaneQuenlo& window = rig.Open();
    window.RecordClick();
    QCOMPARE(rig.dialogs.messages,
             std::vector<std::string>{"Recording not possible, please restart your computer..."});
    // The buttons change as for a recording that did start: after the message Stop is enabled and
    // Record is not.
    QCOMPARE(rig.Buttons(), QString("0100"));
  }
};

// Supplies main() with a QApplication, which the widgets need before they can be created. The
// class is declared in a source file, so its generated moc code has to be included below it.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
