// The windows end to end: the real media service, the real clock and the test sound server
// (scripts/test starts it). Dialogs are scripted; the window runs its own timer.
#include <signal.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "app/DateTimeText.h"
#include "app/LeftOverRecordings.h"
#include "app/LevelBar.h"
#include "app/LevelHold.h"
#include "app/ProgrammedNotices.h"
#include "app/PulseSoundSources.h"
#include "app/SystemClock.h"
#include "service/AudioMediaService.h"
#include "support/FileSizeLimit.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;
using std::chrono::seconds;

namespace {

// Format 0, 480 ticks per quarter note at the default 120 beats per minute (960 ticks a second):
// a piano middle C held for 1.5 s.
void WriteMiddleC(const QString& path) {
  // The length in the track header, 16, has to equal the number of bytes that follow it: 3 for the
  // program, 4 for note on, 5 for note off and 4 for the end of the track. Adding or dropping an
  // event means changing it too.
  const unsigned char bytes[] = {
      'M',  'T',  'h',  'd',  0, 0, 0, 6,  0,    0,    0,
      1,    0x01, 0xE0,                                       // format 0, 1 track, 480
      'M',  'T',  'r',  'k',  0, 0, 0, 16, 0x00, 0xC0, 0x00,  // program 0
      0x00, 0x90, 60,   110,                                  // note on
      0x8B, 0x20, 0x80, 60,   0,                              // 1440 ticks later: note off
      0x00, 0xFF, 0x2F, 0x00,                                 // end of track
  };
  std::ofstream out(path.toStdString(), std::ios::binary);
  // The stream closes when the function returns, so the whole file is on disk before a caller
  // hands its path to the window.
  out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// What ReadWav learns of a sound file. `format` holds libsndfile's container and sample type or-ed
// together, and `peak` is the largest absolute sample of all channels, with full scale at 1.0.
struct WavFacts {
  int rate = 0;
  int channels = 0;
  int format = 0;
  sf_count_t frames = 0;
  double peak = 0;
};

// Reads the whole file to find the peak. False means it could not be opened, and then `facts` is
// untouched, so a test can poll with the same struct until the file is there. The peak only ever
// rises from the value passed in, so pass a fresh WavFacts for each file.
bool ReadWav(const QString& path, WavFacts* facts) {
  // libsndfile wants the format field zero when it opens a file for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
  if (file == nullptr) return false;
  facts->rate = info.samplerate;
  facts->channels = info.channels;
  facts->format = info.format;
  facts->frames = info.frames;
  std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
  // sf_readf_float counts frames, not samples: 4096 stereo frames fill 8192 floats of the block,
  // which is why the inner loop runs to got * channels. The last block may be short, and 0 ends
  // the loop.
  for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;) {
    for (sf_count_t i = 0; i < got * info.channels; ++i) {
      facts->peak = std::max(facts->peak, std::fabs(static_cast<double>(block[i])));
    }
  }
  sf_close(file);
  return true;
}

// A media console in a child process that records 11025 Hz mono into spoolFolder for about a
// second and is then killed, leaving its recording behind.
bool LeaveRecordingBehind(const QString& spoolFolder) {
  // An early return destroys the QProcess, which kills a child that is still running.
  QProcess console;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Only the child gets this TMPDIR; the test process keeps its own.
  environment.insert("TMPDIR", spoolFolder);
  console.setProcessEnvironment(environment);
  console.start(ORVANE_QUENLO, {"--mci"});
  if (!console.waitForStarted(5000)) return false;
  // The byte rate has to agree with the other values: 11025 samples of 1 channel at 2 bytes each
  // make 22050. The console answers each of the three commands with one line, "0" for success.
  console.write(
      "open new type waveaudio alias capture\n"
      "set capture alignment 2 bitspersample 16 samplespersec 11025 channels 1 "
      "bytespersec 22050\n"
      "record capture\n");
  // A read may bring part of an answer or several at once, so the loop counts line ends instead of
  // reads. It gives up when nothing arrives for 10 s, and the comparison below then fails.
  QByteArray answers;
  while (answers.count('\n') < 3 && console.waitForReadyRead(10000)) answers += console.readAll();
  if (answers != "0\n0\n0\n") return false;
  // Past 0.7 s of sound in its spool, however late its input stream starts.
  QElapsedTimer waited;
  waited.start();
  std::int64_t stored = 0;
  while (stored < 700 && waited.elapsed() < 20000) {
    QTest::qWait(50);
    // The length comes in the device's current time format, so milliseconds are set first in each
    // round. That makes two answers: "0\n0 712\n" splits into "0", "0 712" and an empty rest, and
    // the length is what follows the "0 " of the second, 712.
    console.write("set capture time format ms\nstatus capture length\n");
    answers.clear();
    while (answers.count('\n') < 2 && console.waitForReadyRead(10000)) answers += console.readAll();
    const QList<QByteArray> lines = answers.split('\n');
    if (lines.size() < 2 || !lines[1].startsWith("0 ")) return false;
    stored = lines[1].mid(2).toLongLong();
  }
  // kill() sends SIGKILL, so the console cannot close or remove its spool. The wait makes sure the
  // process is gone before the caller looks into the folder.
  console.kill();
  return console.waitForFinished(5000);
}

// 44100 Hz stereo 16-bit: a 440 Hz sine at half of full scale (-6 dB).
bool WriteTone(const QString& path, double seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  // Both channels get the same value, so the vector holds two floats per frame and the write below
  // passes half its size. Half of full scale is 20 * log10(0.5) = -6.02 dB.
  std::vector<float> frames;
  for (long i = 0; i < static_cast<long>(seconds * 44100); ++i) {
    const auto v = static_cast<float>(0.5 * std::sin(2 * M_PI * 440 * i / 44100.0));
    frames.push_back(v);
    frames.push_back(v);
  }
  sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
  sf_close(file);
  return true;
}

// Counts recordings by the prefix of their file names, so other files in the folder do not matter.
// A folder that does not exist counts as 0.
std::size_t SpoolsIn(const QString& folder) {
  return QDir(folder).entryList({"orvane-recording-*"}, QDir::Files).size();
}

// Makes the text shown when a check on the dialogs fails. The brackets keep messages with line
// breaks apart and make an empty one visible.
std::string Joined(const std::vector<std::string>& messages) {
  std::string text;
  for (const std::string& message : messages) text += "[" + message + "] ";
  return text;
}

// What a window needs, except the window itself. The window holds on to these objects, so each
// test declares its rig first and the window after it: destruction runs backwards and the window
// goes first. For the same reason `spools` comes before `service`, whose files are in it.
struct SoundRig {
  SoundRig() { service.SetSpoolFolder(spools.path().toStdString()); }

  // A take not saved at the close box stays in the spool folder: this one goes with the rig.
  QTemporaryDir spools;
  AudioMediaService service;
  ScriptedDialogs dialogs;
  MemorySettingsStore store;
  SystemClock clock;
};

}  // namespace

// The tests click or call the windows' handlers, then wait with the QTRY macros, which keep the
// event loop running so that the window's own timer can tick. Checks on length use lower bounds or
// wide margins, because streams and ticks may come late. Scripted answers have to be queued before
// the click that opens the dialog.
class SoundTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    UseUnitedStatesLocale();
    // A failure in initTestCase makes Qt Test skip all the other tests, so none of them runs
    // without the test server.
    QVERIFY2(qEnvironmentVariableIsSet("PULSE_SERVER"),
             "run under scripts/test, which starts the test sound server");
  }

  // The sources come from the server as it is now: a sink loaded meanwhile brings its monitor,
  // described as the user reads it, and takes it away again when unloaded.
  void soundSourcesAreTheServersSourcesOfTheMoment() {
    PulseSoundSources sources;
    // Asks the server anew on each call. An empty result stands both for "no list" and for "no
    // such source".
    const auto Find = [&](const std::string& name) -> std::optional<SoundSource> {
      const auto list = sources.List();
      if (!list) return std::nullopt;
      for (const SoundSource& source : *list) {
        if (source.name == name) return source;
      }
      return std::nullopt;
    };
    const auto monitor = Find("orvane_null.monitor");
    QVERIFY(monitor);
    // rfind with position 0 looks at the start only, so this tests for a prefix.
    QVERIFY2(monitor->description.rfind("Monitor of ", 0) == 0, monitor->description.c_str());

    QProcess load;
    load.start("pactl", {"load-module", "module-null-sink", "sink_name=orvane_sources_test",
                         "sink_properties=device.description=SecondOutput"});
    QVERIFY(load.waitForFinished(10000));
    // pactl prints the index of the module it loaded, and unloading needs that index.
    const QString module = QString::fromLocal8Bit(load.readAllStandardOutput()).trimmed();
    QVERIFY2(load.exitCode() == 0 && !module.isEmpty(), qPrintable(load.readAllStandardError()));
    const auto second = Find("orvane_sources_test.monitor");
    // Unloaded before `second` is checked: a failed QVERIFY leaves the function at once, and the
    // extra sink would stay in the server for the tests that follow.
    QProcess::execute("pactl", {"unload-module", module});
    QVERIFY(second);
    QCOMPARE(second->description, std::string("Monitor of SecondOutput"));
    QVERIFY(!Find("orvane_sources_test.monitor"));
  }

  // No server, and a server that takes the connection but never answers: no list, and no
  // longer than the deadline to find that out.
  void soundSourcesWithoutAnAnsweringServerGiveNoList() {
    QTemporaryDir folder;
    const QByteArray saved = qgetenv("PULSE_SERVER");
    const QString socketPath = folder.filePath("native");
    // Nothing exists at this path yet, so the first List() cannot connect and has to return before
    // its 300 ms are over.
    qputenv("PULSE_SERVER", ("unix:" + socketPath).toLocal8Bit());
    PulseSoundSources sources(std::chrono::milliseconds(300));
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!sources.List());
    QVERIFY(elapsed.elapsed() < 300);

    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // `address` starts zeroed and the copy stops one byte short of the array, so the path always
    // ends in a zero.
    std::strncpy(address.sun_path, socketPath.toLocal8Bit().constData(),
                 sizeof address.sun_path - 1);
    QCOMPARE(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The test never calls accept. The kernel completes the connection from the backlog all the
    // same, so the client gets through and then waits for an answer that does not come.
    QCOMPARE(listen(listener, 4), 0);
    elapsed.restart();
    QVERIFY(!sources.List());
    const qint64 waited = elapsed.elapsed();
    close(listener);
    // Put back before the last check, which returns on failure; later tests need the real test
    // server.
    qputenv("PULSE_SERVER", saved);
    // The lower bound shows that List() waited for its deadline and was not refused at once, with
    // 50 ms allowed for timer rounding. The upper one leaves room for a busy machine.
    QVERIFY2(waited >= 250 && waited < 3000, qPrintable(QString::number(waited)));
  }

  // Goes through a programmed take from the settings to the saved file. The automatic save writes
  // to the current folder, so that is set to the temporary one first.
  void programmedRecordingTurnsAMidiFileIntoAWave() {
    QTemporaryDir folder;
    QVERIFY(QDir::setCurrent(folder.path()));
    const QString midi = folder.filePath("middle c.mid");
    WriteMiddleC(midi);
    SoundRig rig;
    rig.store.Put("Rate", "22050");
    OrvaneQuenlo window(rig.service, rig.dialogs, rig.store, rig.clock);
    window.SettingsClick();
    FrmSettings* settings = window.Settings();
    rig.dialogs.openAnswers.push_back(midi.toStdString());
    settings->MidiClick();
    settings->findChild<QRadioButton*>("optRecordProgrammed")->click();
    // Two seconds ahead, so that both times are entered before the take is due. The two answers
    // are queued in the order of the clicks that ask for them, start and then stop.
    const auto start = rig.clock.Now() + seconds(2);
    rig.dialogs.inputAnswers = {DateTimeText(start), DateTimeText(start + seconds(2))};
    settings->StartTimeClick();
    settings->StopTimeClick();
    QCOMPARE(window.State().StopTime - window.State().StartTime, seconds(2));
    QVERIFY2(rig.dialogs.messages.empty(), Joined(rig.dialogs.messages).c_str());

    // The notice tells of the finished save, so once it is there the file can be read.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.dialogs.notices.empty(), 20000);
    const std::string name = window.State().AutoSaveName;
    QVERIFY2(rig.dialogs.messages.empty(), Joined(rig.dialogs.messages).c_str());
    const std::string folderName = QDir::toNativeSeparators(QDir::currentPath()).toStdString();
    const std::vector<std::string> saved{"Recording has been saved\r\nFilename: " + name +
                                         "\r\nFolder: " + folderName};
    QVERIFY2(rig.dialogs.notices == saved, Joined(rig.dialogs.notices).c_str());
    // The name is the two times with the characters a file name should not have replaced:
    // "1/2/2005 1:34:23 PM" becomes "1-2-2005_1.34.23_PM".
    QCOMPARE(QString::fromStdString(name),
             "Radio_from_" +
                 QString::fromStdString(DateTimeText(start))
                     .replace(':', '.')
                     .replace(' ', '_')
                     .replace('/', '-') +
                 "_to_" +
                 QString::fromStdString(DateTimeText(start + seconds(2)))
                     .replace(':', '.')
                     .replace(' ', '_')
                     .replace('/', '-') +
                 ".wav");
    WavFacts wav;
    QVERIFY(ReadWav(folder.filePath(QString::fromStdString(name)), &wav));
    // The rate is the stored one. The length below may differ from 44100 frames by less than
    // 16537, so anything from about 1.25 to 2.75 s passes.
    QCOMPARE(wav.rate, 22050);
    QCOMPARE(wav.channels, 1);
    // From the first tick after the start to the first after the stop: about 2 s (a tick on a
    // busy machine may come a little late).
    QVERIFY2(std::abs(wav.frames - 2 * 22050) < 22050 * 3 / 4, std::to_string(wav.frames).c_str());
    // The synthesizer's piano at its default gain peaks near 0.04; the silent input is 0.
    QVERIFY2(wav.peak > 0.01, std::to_string(wav.peak).c_str());
    // After its programmed take the window is back in manual mode.
    QVERIFY(window.State().ManualRecording);
    // Leaves the temporary folder before `folder` removes it, so the process does not keep a
    // deleted current folder.
    QDir::setCurrent(QDir::tempPath());
  }

  // The stored settings differ from one another in rate, channels and sample size, and the saved
  // file has to show all three.
  void manualRecordStopSaveWritesTheStoredFormat() {
    QTemporaryDir folder;
    SoundRig rig;
    rig.store.Put("Rate", "22050");
    rig.store.Put("Channels", "2");
    rig.store.Put("Resolution", "8");
    OrvaneQuenlo window(rig.service, rig.dialogs, rig.store, rig.clock);
    window.show();
    const auto click = [&window](const char* name) {
      QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
    };
    click("cmdRecord");
    // Past a second of sound, however late the input stream starts.
    const auto storedMs = [&rig] {
      // Asks the same device the window records with. An empty reply counts as 0, so the wait goes
      // on.
      std::string reply;
      rig.service.SendString("set capture time format ms", nullptr);
      rig.service.SendString("status capture length", &reply);
      return reply.empty() ? 0 : std::stoll(reply);
    };
    QTRY_VERIFY_WITH_TIMEOUT(storedMs() > 1100, 20000);
    click("cmdStop");
    const QString path = folder.filePath("manual take.wav");
    rig.dialogs.saveAnswers.push_back(path.toStdString());
    click("cmdSave");
    QVERIFY2(rig.dialogs.messages.empty(), Joined(rig.dialogs.messages).c_str());
    WavFacts wav;
    QVERIFY(ReadWav(path, &wav));
    QCOMPARE(wav.rate, 22050);
    QCOMPARE(wav.channels, 2);
    // 8-bit samples in a WAV file are unsigned, hence PCM_U8.
    QCOMPARE(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    // 22050 frames are one second, 100 ms less than the wait above asked for.
    QVERIFY2(wav.frames > 22050, std::to_string(wav.frames).c_str());
    window.close();
  }

  // A disk that fills under a take: the window's own tick shows it ended, says so once, and
  // Save writes what was kept.
  void aTakeAFullDiskEndsIsShownEndedAndSaves() {
    QTemporaryDir folder;
    const QString spools = folder.filePath("spools");
    SoundRig rig;
    // Replaces the rig's own spool folder, so that spoolBytes measures this take alone.
    rig.service.SetSpoolFolder(spools.toStdString());
    rig.store.Put("Rate", "44100");
    rig.store.Put("Channels", "2");
    OrvaneQuenlo window(rig.service, rig.dialogs, rig.store, rig.clock);
    window.show();
    const auto click = [&window](const char* name) {
      QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
    };
    // One digit per button in the order Record, Stop, Play, Save, 1 for enabled. "0011" is a
    // stopped take that can be played or saved.
    const auto buttons = [&window] {
      QString states;
      for (const char* name : {"cmdRecord", "cmdStop", "cmdPlay", "cmdSave"}) {
        states += window.findChild<QPushButton*>(name)->isEnabled() ? '1' : '0';
      }
      return states;
    };
    click("cmdRecord");
    // The spool holds half a second of sound (without asking the device: a status would take
    // the failure that the window has to find).
    const auto spoolBytes = [&spools] {
      qint64 bytes = 0;
      for (const QFileInfo& file : QDir(spools).entryInfoList(QDir::Files)) bytes += file.size();
      return bytes;
    };
    // 44100 frames of 4 bytes are 176400 bytes a second, so this waits for 88200 bytes.
    QTRY_VERIFY_WITH_TIMEOUT(spoolBytes() > 44100 * 4 / 2, 20000);
    {
      // Lets the spool grow by another 44100 bytes, a quarter of a second. The object lives to the
      // end of this block only, before Save has to write its own file.
      FileSizeLimit full(static_cast<rlim_t>(spoolBytes() + 44100 * 4 / 4));
      QTRY_COMPARE_WITH_TIMEOUT(buttons(), QString("0011"), 20000);
    }
    // The buttons may change before the message is shown, so it gets its own wait.
    QTRY_COMPARE_WITH_TIMEOUT(rig.dialogs.messages.size(), std::size_t{1}, 20000);
    const std::string& said = rig.dialogs.messages[0];
    QVERIFY2(said.rfind("Recording stopped: the disk is full. ", 0) == 0 &&
                 said.find(" recorded and can be saved.") != std::string::npos,
             said.c_str());
    const QString path = folder.filePath("kept.wav");
    rig.dialogs.saveAnswers.push_back(path.toStdString());
    click("cmdSave");
    WavFacts wav;
    QTRY_VERIFY_WITH_TIMEOUT(ReadWav(path, &wav), 20000);
    // Half a second was in the spool before the limit was set, so at least that much has to
    // survive.
    QVERIFY2(wav.frames > 44100 / 2, std::to_string(wav.frames).c_str());
    // Still the one message: later ticks did not repeat it and the save added none.
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    window.close();
  }

  // The sound server dies under a take: the window's own tick shows it ended and says why.
  void aTakeWhoseServerDiesIsShownEndedAndSaves() {
    QTemporaryDir folder;
    const QString socket = folder.filePath("native");
    QProcess server;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Gives this server a runtime folder of its own, apart from the server the other tests share.
    environment.insert("XDG_RUNTIME_DIR", folder.path());
    server.setProcessEnvironment(environment);
    server.start("pulseaudio",
                 {"--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no",
                  "-n", "--load=module-null-sink sink_name=private",
                  "--load=module-native-protocol-unix socket=" + socket,
                  "--log-target=file:" + folder.filePath("log")});
    QVERIFY(server.waitForStarted(5000));
    // A started process is not yet a server that listens, so pactl is run against the socket until
    // it succeeds.
    const auto answers = [&socket] {
      QProcess pactl;
      pactl.setStandardOutputFile(QProcess::nullDevice());
      pactl.setStandardErrorFile(QProcess::nullDevice());
      pactl.start("pactl", {"-s", "unix:" + socket, "info"});
      return pactl.waitForFinished(5000) && pactl.exitStatus() == QProcess::NormalExit &&
             pactl.exitCode() == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(answers(), 10000);
    const QByteArray testServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    // Runs on a failed check too. It is declared before the rig and the window, so it acts after
    // both are gone. Killing a server that is already dead does nothing.
    const auto restore = qScopeGuard([&] {
      qputenv("PULSE_SERVER", testServer);
      server.kill();
      server.waitForFinished(5000);
    });
    SoundRig rig;
    rig.store.Put("Rate", "44100");
    OrvaneQuenlo window(rig.service, rig.dialogs, rig.store, rig.clock);
    window.show();
    const auto buttons = [&window] {
      QString states;
      for (const char* name : {"cmdRecord", "cmdStop", "cmdPlay", "cmdSave"}) {
        states += window.findChild<QPushButton*>(name)->isEnabled() ? '1' : '0';
      }
      return states;
    };
    QTest::mouseClick(window.findChild<QPushButton*>("cmdRecord"), Qt::LeftButton);
    // While a take runs, only Stop is enabled.
    QCOMPARE(buttons(), QString("0100"));
    const auto spoolBytes = [&rig] {
      qint64 bytes = 0;
      for (const QFileInfo& file : QDir(rig.spools.path()).entryInfoList(QDir::Files)) {
        bytes += file.size();
      }
      return bytes;
    };
    // No channel count is stored here and the take is mono: 2 bytes a frame, so 44100 bytes are
    // half a second.
    QTRY_VERIFY_WITH_TIMEOUT(spoolBytes() > 44100 * 2 / 2, 20000);
    server.kill();
    QVERIFY(server.waitForFinished(5000));
    QTRY_COMPARE_WITH_TIMEOUT(buttons(), QString("0011"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(rig.dialogs.messages.size(), std::size_t{1}, 20000);
    const std::string& said = rig.dialogs.messages[0];
    QVERIFY2(said.rfind("Recording stopped: the sound server is gone. ", 0) == 0 &&
                 said.find(" recorded and can be saved.") != std::string::npos,
             said.c_str());
    const QString path = folder.filePath("kept.wav");
    rig.dialogs.saveAnswers.push_back(path.toStdString());
    QTest::mouseClick(window.findChild<QPushButton*>("cmdSave"), Qt::LeftButton);
    WavFacts wav;
    QTRY_VERIFY_WITH_TIMEOUT(ReadWav(path, &wav), 20000);
    QVERIFY2(wav.frames > 44100 / 2, std::to_string(wav.frames).c_str());
    QCOMPARE(rig.dialogs.messages.size(), std::size_t{1});
    window.close();
  }

  // The window's own timers read the level of a real take: a tone shows at its -6 dB, and the
  // bar falls back to the floor once the tone has stopped.
  void meterShowsTheToneThenSilence() {
    QTemporaryDir folder;
    const QString tone = folder.filePath("tone.wav");
    // A minute of tone outlasts the wait for the meter, so the tone cannot end before it has been
    // seen.
    QVERIFY(WriteTone(tone, 60));
    SoundRig rig;
    rig.store.Put("Rate", "44100");
    rig.store.Put("Channels", "2");
    OrvaneQuenlo window(rig.service, rig.dialogs, rig.store, rig.clock);
    window.show();
    QTest::mouseClick(window.findChild<QPushButton*>("cmdRecord"), Qt::LeftButton);
    const auto* bar = window.findChild<LevelBar*>("picLevel");
    const auto* level = window.findChild<QLabel*>("lblLevel");
    // A reading at the floor shows that the take is delivering levels and that the input is silent
    // before the tone starts.
    QTRY_COMPARE_WITH_TIMEOUT(level->text(), QString("Peak < -60 dB"), 20000);
    QProcess player;
    player.start("paplay", {"--latency-msec=20", tone});
    QVERIFY(player.waitForStarted(5000));
    // Together with the next check this puts the held peak between -7 and -5 dB, around the tone's
    // -6.02 dB.
    QTRY_VERIFY_WITH_TIMEOUT(bar->HoldDb() > -7.0, 20000);
    QVERIFY2(bar->HoldDb() < -5.0, qPrintable(QString::number(bar->HoldDb())));
    QCOMPARE(level->text(), QString("Peak -6 dB"));
    player.kill();
    player.waitForFinished(5000);
    // Has to come before Stop, which empties the label and ends the readings.
    QTRY_VERIFY_WITH_TIMEOUT(bar->LevelDb() == kMeterFloorDb && bar->HoldDb() == kMeterFloorDb,
                             20000);
    QTest::mouseClick(window.findChild<QPushButton*>("cmdStop"), Qt::LeftButton);
    QCOMPARE(level->text(), QString());
    QVERIFY2(rig.dialogs.messages.empty(), Joined(rig.dialogs.messages).c_str());
    window.close();
  }

  // The test sink plays nothing: with "Stop after 1 s of silence" the take stops by itself, as
  // Stop would, and can be saved.
  void aSilentTakeStopsByItself() {
    SoundRig rig;
    rig.store.Put("StopOnSilence", "1");
    OrvaneQuenlo window(rig.service, rig.dialogs, rig.store, rig.clock);
    window.show();
    QElapsedTimer elapsed;
    // Started before the click, so the time measured covers the whole take and cannot be less than
    // its second of silence.
    elapsed.start();
    QTest::mouseClick(window.findChild<QPushButton*>("cmdRecord"), Qt::LeftButton);
    // Without this check, a take that never began would pass the wait below.
    QVERIFY(window.Monitor()->Recording());
    QTRY_VERIFY_WITH_TIMEOUT(!window.Monitor()->Recording(), 20000);
    QVERIFY(elapsed.elapsed() >= 1000);
    QVERIFY(!window.findChild<QPushButton*>("cmdStop")->isEnabled());
    QVERIFY(window.findChild<QPushButton*>("cmdSave")->isEnabled());
    QVERIFY2(rig.dialogs.messages.empty(), Joined(rig.dialogs.messages).c_str());
    window.close();
  }

  // Takes two left-over recordings through keep, discard, a cancelled save and a real save. The
  // number of spool files after each step tells whether the recording was kept or removed.
  void recordingsOfAKilledRecorderAreOfferedAtStartUp() {
    QTemporaryDir folder;
    const QString spools = folder.filePath("spools");
    QVERIFY(QDir().mkpath(spools));
    QVERIFY(LeaveRecordingBehind(spools));
    QVERIFY(LeaveRecordingBehind(spools));
    QCOMPARE(SpoolsIn(spools), std::size_t{2});

    ScriptedDialogs dialogs;
    // One answer for each recording found: the kept one stays and the discarded one is deleted, so
    // 2 files become 1.
    dialogs.recoveryAnswers = {AppDialogs::Recovery::kKeep, AppDialogs::Recovery::kDiscard};
    OfferLeftOverRecordings(spools.toStdString(), dialogs);
    QCOMPARE(dialogs.recoveryQuestions.size(), std::size_t{2});
    QVERIFY2(dialogs.recoveryQuestions[0].find("Mono - 16 bits - 11025 samples per second") !=
                 std::string::npos,
             dialogs.recoveryQuestions[0].c_str());
    QCOMPARE(SpoolsIn(spools), std::size_t{1});

    // A cancelled save dialog keeps it too.
    dialogs.recoveryAnswers = {AppDialogs::Recovery::kSave};
    // No save answer is queued, which the scripted dialog treats as a cancel.
    OfferLeftOverRecordings(spools.toStdString(), dialogs);
    QCOMPARE(dialogs.saveDefaults.back(), std::string("Recovered recording.wav"));
    QCOMPARE(SpoolsIn(spools), std::size_t{1});

    // A name typed without an extension gets ".wav" here too.
    const QString wav = folder.filePath("recovered take.wav");
    dialogs.recoveryAnswers = {AppDialogs::Recovery::kSave};
    dialogs.saveAnswers = {folder.filePath("recovered take").toStdString()};
    OfferLeftOverRecordings(spools.toStdString(), dialogs);
    QCOMPARE(dialogs.messages, std::vector<std::string>{});
    // Once the recording is saved under its new name, its spool is gone.
    QCOMPARE(SpoolsIn(spools), std::size_t{0});
    WavFacts facts;
    QVERIFY(ReadWav(wav, &facts));
    QCOMPARE(facts.rate, 11025);
    QCOMPARE(facts.channels, 1);
    // 5512 frames are half a second, below the 700 ms that LeaveRecordingBehind waits for.
    QVERIFY2(facts.frames > 11025 / 2, std::to_string(facts.frames).c_str());
  }

  // A left-over recording saved in a format whose encoder does not take it is converted, and
  // says so, as a save from the Save button does.
  void aLeftOverRecordingSavedAsOpusSaysItWasConverted() {
    QTemporaryDir folder;
    const QString spools = folder.filePath("spools");
    QVERIFY(QDir().mkpath(spools));
    QVERIFY(LeaveRecordingBehind(spools));
    ScriptedDialogs dialogs;
    dialogs.recoveryAnswers = {AppDialogs::Recovery::kSave};
    dialogs.saveAnswers = {folder.filePath("recovered take").toStdString()};
    // The name has no extension, so the chosen filter decides both the format and the ".opus" that
    // is added.
    dialogs.filterChoices = {3};
    OfferLeftOverRecordings(spools.toStdString(), dialogs);
    const std::string path = folder.filePath("recovered take.opus").toStdString();
    // Opus takes 8000, 12000, 16000, 24000 and 48000 Hz. 11025 is not among them, and 12000 is the
    // next one up, so no sound is lost to a lower rate.
    QCOMPARE(dialogs.messages,
             std::vector<std::string>{ConvertedSaveMessage(
                 path,
                 "Opus cannot hold 11025 Hz sound: the recording was converted to "
                 "12000 Hz.")});
    QCOMPARE(SpoolsIn(spools), std::size_t{0});
    WavFacts facts;
    QVERIFY(ReadWav(QString::fromStdString(path), &facts));
    // The file itself has to carry the rate that the message names.
    QCOMPARE(facts.rate, 12000);
    QCOMPARE(facts.format, SF_FORMAT_OGG | SF_FORMAT_OPUS);
  }
};

// Makes the application object the windows need and runs the slots in the order they are declared.
// The moc file has to be included here because the Q_OBJECT class is defined in a source file, not
// a header.
QTEST_MAIN(SoundTest)
#include "SoundTest.moc"
