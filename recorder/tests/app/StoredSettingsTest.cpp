// The stored settings (their reading with defaults, the QSettings store) and date-times as
// the user reads and types them.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

#include "app/DateTimeText.h"
#include "app/QSettingsStore.h"
#include "app/RecordingNames.h"
#include "app/StoredSettings.h"
#include "support/MemorySettingsStore.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;

// Qt Test runs the slots below in the order they are declared, with initTestCase first. The tests
// of how values are read use a store in memory, so no file can sway them. The QSettings tests work
// on real .conf files, each under an application name of its own.
class StoredSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // Both settings here hold for the whole process. Test mode must be on before a test asks for the
  // config folder, or the .conf files would land among the user's own. The locale fixes the form
  // of the dates that dateTimesFollowTheLocale expects.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    UseUnitedStatesLocale();
  }

  // Each case stores at most one key but checks all four fields, so it also shows that a bad value
  // in one key leaves the others at their defaults: 11025 Hz, 1 channel, 16 bits, automatic save
  // on.
  void valuesAndDefaults() {
    struct Case {
      const char* key;
      std::optional<std::string> stored;
      std::int32_t rate;
      int channels;
      int bits;
      bool automatic;
    };
    // Blanks around a number are dropped, but a value that is no usable whole number gives the
    // default and is not clamped. 536870912 is 2^29 and would fit the 32-bit rate, yet it is
    // refused, so the accepted range is narrower than the type. The flag is read without regard to
    // case and also as a number: "0" is false, "-1" is true, and "maybe" falls back to true.
    const Case cases[] = {
        {"Rate", std::nullopt, 11025, 1, 16, true},
        {"Rate", "44100", 44100, 1, 16, true},
        {"Rate", " 12345 ", 12345, 1, 16, true},
        {"Rate", "fast", 11025, 1, 16, true},
        {"Rate", "0", 11025, 1, 16, true},
        {"Rate", "-8000", 11025, 1, 16, true},
        {"Rate", "536870912", 11025, 1, 16, true},
        {"Rate", "99999999999999999999", 11025, 1, 16, true},
        {"Rate", "8000.5", 11025, 1, 16, true},
        {"Channels", "2", 11025, 2, 16, true},
        {"Channels", "3", 11025, 1, 16, true},
        {"Channels", "70000", 11025, 1, 16, true},
        {"Resolution", "8", 11025, 1, 8, true},
        {"Resolution", "12", 11025, 1, 16, true},
        {"Resolution", "", 11025, 1, 16, true},
        {"WaveAutomaticSave", "False", 11025, 1, 16, false},
        {"WaveAutomaticSave", "fALSE", 11025, 1, 16, false},
        {"WaveAutomaticSave", "TRUE", 11025, 1, 16, true},
        {"WaveAutomaticSave", "0", 11025, 1, 16, false},
        {"WaveAutomaticSave", "-1", 11025, 1, 16, true},
        {"WaveAutomaticSave", "maybe", 11025, 1, 16, true},
    };
    for (const Case& c : cases) {
      MemorySettingsStore store;
      // A missing key and an empty value are different cases, so nullopt stores nothing at all.
      if (c.stored) store.Put(c.key, *c.stored);
      RecordingState state;
      // The state starts with values that no case expects, so a field the reader leaves untouched
      // fails the check. The flag has only two values and therefore starts as the opposite of the
      // expected one.
      state.SampleRate = 1;
      state.ChannelCount = 0;
      state.SampleBits = 0;
      state.AutomaticSave = !c.automatic;
      ReadStoredSettings(store, state);
      const std::string what = std::string(c.key) + "=" + c.stored.value_or("(missing)");
      QVERIFY2(state.SampleRate == c.rate, what.c_str());
      QVERIFY2(state.ChannelCount == c.channels, what.c_str());
      QVERIFY2(state.SampleBits == c.bits, what.c_str());
      QVERIFY2(state.AutomaticSave == c.automatic, what.c_str());
    }
  }

  // The edges are 0 to 10 for the quality and 8 at the top for the level. One step outside gives
  // the default 5, not the nearest edge: "11" reads as 5 and not 10, "-1" as 5 and not 0.
  void encodingValuesAndDefaults() {
    struct Case {
      const char* key;
      std::optional<std::string> stored;
      int quality;
      int level;
    };
    const Case cases[] = {
        {"LossyQuality", std::nullopt, 5, 5},
        {"LossyQuality", "0", 0, 5},
        {"LossyQuality", " 10 ", 10, 5},
        {"LossyQuality", "11", 5, 5},
        {"LossyQuality", "-1", 5, 5},
        {"LossyQuality", "7.5", 5, 5},
        {"FlacLevel", "8", 5, 8},
        {"FlacLevel", "9", 5, 5},
        {"FlacLevel", "", 5, 5},
    };
    for (const Case& c : cases) {
      MemorySettingsStore store;
      if (c.stored) store.Put(c.key, *c.stored);
      RecordingState state;
      // No row expects -1, so a default that was not written would show.
      state.LossyQuality = state.FlacLevel = -1;
      ReadStoredSettings(store, state);
      const std::string what = std::string(c.key) + "=" + c.stored.value_or("(missing)");
      QVERIFY2(state.LossyQuality == c.quality, what.c_str());
      QVERIFY2(state.FlacLevel == c.level, what.c_str());
    }
  }

  // The input is kept as stored, also a source that is gone, so that it records again once the
  // source is back; missing or empty is the default input. Written back as it stands.
  void inputIsKeptAsStored() {
    const std::optional<std::string> cases[] = {
        std::nullopt, "", "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor", "Mic One"};
    for (const auto& stored : cases) {
      MemorySettingsStore store;
      if (stored) store.Put("Input", *stored);
      RecordingState state;
      // Without this, a reader that skips a missing key would pass, since a new state might
      // already be empty.
      state.InputSource = "left over";
      ReadStoredInput(store, state);
      QCOMPARE(state.InputSource, stored.value_or(""));
      // A fresh store holds nothing from the reading, so what is found there came from the state.
      // An empty input must be written as an empty value: were the key left out, the comparison
      // would see "(missing)" instead of "".
      MemorySettingsStore written;
      WriteStoredSettings(written, state);
      QCOMPARE(written.Get("Input").value_or("(missing)"), stored.value_or(""));
    }
  }

  // A missing name and an empty one part ways here: missing gives Radio.wav in a default folder,
  // while a stored empty name is kept empty.
  void waveFileNameDefaultsToRadioInMusicOrHome() {
    MemorySettingsStore store;
    RecordingState state;
    ReadStoredSettings(store, state);
    const QString name = QString::fromStdString(state.AutoSaveName);
    QCOMPARE(QFileInfo(name).fileName(), QString("Radio.wav"));
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // Not each machine has a music folder, so the expected folder is worked out from what exists
    // here.
    const QString folder = QFileInfo(music).isDir() ? music : QDir::homePath();
    QCOMPARE(QFileInfo(name).absolutePath(), QDir(folder).absolutePath());
    store.Put("WaveFileName", "");
    ReadStoredSettings(store, state);
    QCOMPARE(state.AutoSaveName, std::string());
    // No media command could carry these: the default stands in.
    for (const char* stored : {"/music/take \"1\".wav", "/music/take\n1.wav"}) {
      store.Put("WaveFileName", stored);
      ReadStoredSettings(store, state);
      QCOMPARE(QFileInfo(QString::fromStdString(state.AutoSaveName)).fileName(),
               QString("Radio.wav"));
    }
  }

  // Names built from the locale's texts must still go whole into a media command.
  void quotableFileNames() {
    // Quotes and control characters, 0x7f among them, become one underscore apiece, so the length
    // in bytes stays: the five bytes of "a\tb\r\n" give "a_b__". The two UTF-8 bytes of the
    // accented letter lie above 0x7f and must pass unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"Radio_from_1-2-2005", "Radio_from_1-2-2005"},
        {"a\"b\"", "a_b_"},
        {"a\tb\r\n", "a_b__"},
        {std::string("a\x7f\x01", 3), "a__"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& [name, expected] : cases) QCOMPARE(QuotableFileName(name), expected);
  }

  // A malformed line is no failure of the write at the end, whether it was read at the start
  // or another program wrote it while the recorder ran: only a write that fails is reported.
  // The file-size limit makes the write fail even for root.
  void qsettingsStoreJudgesTheWrite_data() {
    QTest::addColumn<bool>("malformed");
    QTest::addColumn<bool>("changedUnder");
    QTest::addColumn<bool>("writeFails");
    // The row names become part of a file name in the test, so they must differ from each other
    // and hold no slash.
    QTest::newRow("malformed line, written") << true << false << false;
    QTest::newRow("malformed line, not written") << true << false << true;
    QTest::newRow("well formed, not written") << false << false << true;
    QTest::newRow("well formed, written") << false << false << false;
    QTest::newRow("changed under it, written") << false << true << false;
    QTest::newRow("changed under it, not written") << false << true << true;
  }

  // The file is prepared by hand, read through the store, perhaps changed behind its back, and
  // then flushed with or without room to write. The path built here has to be the one QSettings
  // uses for the same organisation and application, or the first read would not find 8000.
  void qsettingsStoreJudgesTheWrite() {
    QFETCH(bool, malformed);
    QFETCH(bool, changedUnder);
    QFETCH(bool, writeFails);
    // A file of its own per row: QSettings keeps what a failed write left pending per file.
    const std::string app = std::string("Orvane Quenlo Malformed ") + QTest::currentDataTag();
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Orvane";
    // QFile creates no folders, and the test location may not exist yet.
    QDir().mkpath(folder);
    const QString path = folder + "/" + QString::fromStdString(app) + ".conf";
    {
      // Truncate clears what an earlier run may have left. The block closes the file, so its text
      // is on disk before the store opens it.
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write("[StartUp]\nRate=8000\n");
      // One fault the first read meets, one in a section the window never reads.
      if (malformed) file.write("[Other]\nthis line has no equals sign\n[Broken\n");
    }
    std::string problem;
    {
      QSettingsStore store;
      // This read comes before the change below, so the store has already seen the old contents
      // when the file grows.
      QCOMPARE(store.GetSetting(app, "StartUp", "Rate").value_or(""), std::string("8000"));
      if (changedUnder) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("[Another]\nwritten=by hand\nno equals sign here\n");
      }
      store.SaveSetting(app, "StartUp", "Rate", "22050");
      rlimit unlimited{};
      getrlimit(RLIMIT_FSIZE, &unlimited);
      // Only the soft limit is lowered. An ordinary process cannot raise its hard limit again, so
      // lowering that too would make the reset below fail. Eight bytes do not even hold
      // "[StartUp]", which takes nine.
      const rlimit tiny{8, unlimited.rlim_max};
      if (writeFails) {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write returns an error that the store can report.
        signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
      }
      problem = store.Flush();
      // The limit covers all files the process writes, a test log included, so it is lifted before
      // the checks.
      setrlimit(RLIMIT_FSIZE, &unlimited);
    }
    if (writeFails) {
      QCOMPARE(problem,
               "The settings were not stored: " + path.toStdString() + " could not be written.");
    } else {
      QCOMPARE(problem, std::string());
      QSettingsStore again;
      QCOMPARE(again.GetSetting(app, "StartUp", "Rate").value_or(""), std::string("22050"));
      // What the other program wrote is kept.
      if (changedUnder) {
        QCOMPARE(again.GetSetting(app, "Another", "written").value_or(""), std::string("by hand"));
      }
    }
    QFile::remove(path);
  }

  // The inner block ends the first store's life, as the end of a run would. The second store must
  // then find both values, the path with a blank in it included.
  void qsettingsStoreKeepsValuesBetweenRuns() {
    const std::string app = "Orvane Quenlo Test";
    {
      QSettingsStore store;
      QVERIFY(!store.GetSetting(app, "StartUp", "Rate"));
      store.SaveSetting(app, "StartUp", "Rate", "22050");
      store.SaveSetting(app, "StartUp", "WaveFileName", "/music/a b.wav");
      QCOMPARE(store.Flush(), std::string());
    }
    QSettingsStore store;
    QCOMPARE(store.GetSetting(app, "StartUp", "Rate").value_or(""), std::string("22050"));
    QCOMPARE(store.GetSetting(app, "StartUp", "WaveFileName").value_or(""),
             std::string("/music/a b.wav"));
    // The first check of this test expects no stored rate, so the values must not outlast it. The
    // organisation and application have to match those of the store for the right file to be
    // cleared.
    QSettings("Orvane", QString::fromStdString(app)).clear();
  }

  void qsettingsStoreRefusesAPipe() {
    const std::string app = "Orvane Quenlo Pipe";
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Orvane";
    QDir().mkpath(folder);
    const QString path = folder + "/" + QString::fromStdString(app) + ".conf";
    // mkfifo fails when the path already exists, so a leftover goes first.
    QFile::remove(path);
    QCOMPARE(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    QSettingsStore store;
    QVERIFY(!store.GetSetting(app, "StartUp", "Rate"));  // returns; does not block on the pipe
    // Saving gives no sign of trouble; the refusal is reported by Flush.
    store.SaveSetting(app, "StartUp", "Rate", "8000");
    const std::string problem = store.Flush();
    QVERIFY2(problem.find("is not a regular file") != std::string::npos, problem.c_str());
    // The pipe must still be there as a pipe, not replaced by a regular file of the same name.
    QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    QFile::remove(path);
  }

  // Text and time are checked in both directions. A part the user leaves out is filled in: no
  // seconds means 0, no time means midnight, and no date means 1 January 1970.
  void dateTimesFollowTheLocale() {
    const auto when = LocalTime(2027, 1, 2, 13, 19, 23);
    QCOMPARE(DateTimeText(when), std::string("1/2/2027 1:19:23 PM"));
    QCOMPARE(ParseDateTime("1/2/2027 1:19:23 PM"), std::optional(when));
    // Extra blanks are accepted. The missing seconds count as 0, so the result lies 23 seconds
    // before `when`.
    QCOMPARE(ParseDateTime("  1/2/2027   1:19 PM "),
             std::optional(when - std::chrono::seconds(23)));
    QCOMPARE(ParseDateTime("1/2/2027"), std::optional(LocalTime(2027, 1, 2, 0, 0, 0)));
    QCOMPARE(ParseDateTime("1:19:23 PM"), std::optional(LocalTime(1970, 1, 1, 13, 19, 23)));
    // Month 13 and day 45 are refused, not carried over into a later date.
    QVERIFY(!ParseDateTime("13/45/2027 1:00:00 PM"));
    QVERIFY(!ParseDateTime("tomorrow"));
    QVERIFY(!ParseDateTime(""));

    // The default locale belongs to the whole process, so the last line of the test sets the
    // American one again.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(DateTimeText(when), std::string("02.01.2027 13:19:23"));
    QCOMPARE(ParseDateTime("02.01.2027 13:19:23"), std::optional(when));
    RecordingState state;
    state.StartTime = when;
    state.StopTime = when + std::chrono::minutes(15);
    // The file name uses the locale's date form with dots in place of the colons and underscores
    // for the blanks. The stop time is 13:19:23 plus 15 minutes, so 13.34.23.
    QCOMPARE(AutomaticFileName(state),
             std::string("Radio_from_02.01.2027_13.19.23_to_02.01.2027_13.34.23.wav"));
    UseUnitedStatesLocale();
  }
};

QTEST_MAIN(StoredSettingsTest)
#include "StoredSettingsTest.moc"
