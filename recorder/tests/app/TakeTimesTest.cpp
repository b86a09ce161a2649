// The arithmetic of what the main window shows beside a take: h:mm:ss texts, which times show
// when, the meter's dB scale, peak and hold, the silence mark's clock, and the bar's fill.
#include <QtTest>

#include "app/LevelBar.h"
#include "app/LevelHold.h"
#include "app/SilenceWatch.h"
#include "capture/ProgrammedTimes.h"

using namespace orvane::recorder;
using std::chrono::seconds;
using std::chrono::sys_seconds;

namespace {

// A fixed moment instead of the real clock, so the rows of takeTimes give the same result on each
// run.
const sys_seconds kNow{seconds(1'100'000'000)};

// One meter reading. `ms` is the tick at which it is taken, not the gap since the one before, so
// the values in a list must not go backwards.
struct Reading {
  int peak;
  int ms;
};

}  // namespace

// Qt needs this to carry the list through a test data column and QFETCH. It has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<Reading>)

class TakeTimesTest : public QObject {
  Q_OBJECT

 private slots:
  // Hours are neither padded nor wrapped at a day. 40000 s is 11 hours (39600 s) with 400 s left,
  // so 6 minutes 40: "11:06:40".
  void clockText_data() {
    QTest::addColumn<long long>("span");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0LL << "0:00:00";
    QTest::newRow("one second") << 1LL << "0:00:01";
    QTest::newRow("59 s") << 59LL << "0:00:59";
    QTest::newRow("a minute") << 60LL << "0:01:00";
    QTest::newRow("last second of the first hour") << 3599LL << "0:59:59";
    QTest::newRow("an hour") << 3600LL << "1:00:00";
    QTest::newRow("9:59:59") << 35999LL << "9:59:59";
    QTest::newRow("ten hours") << 36000LL << "10:00:00";
    QTest::newRow("over ten hours") << 40000LL << "11:06:40";
    QTest::newRow("a hundred hours") << 360000LL << "100:00:00";
    QTest::newRow("negative reads zero") << -5LL << "0:00:00";
  }
  void clockText() {
    QFETCH(long long, span);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ClockText(seconds(span))), text);
  }

  // startIn and stopIn are seconds from kNow, negative once past. Elapsed shows while something
  // records, time left only for a programmed take that is active, and the countdown only while a
  // programmed take is neither active nor done.
  void takeTimes_data() {
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("done");
    QTest::addColumn<long long>("recordingFor");  // seconds; -1: not recording
    QTest::addColumn<long long>("startIn");
    QTest::addColumn<long long>("stopIn");
    QTest::addColumn<QString>("elapsed");
    QTest::addColumn<QString>("timeLeft");
    QTest::addColumn<QString>("countdown");
    QTest::newRow("manual, idle") << true << false << false << -1LL << 900LL << 1800LL << ""
                                  << ""
                                  << "";
    QTest::newRow("manual, recording")
        << true << false << false << 83LL << -83LL << 900LL << "Elapsed 0:01:23"
        << ""
        << "";
    QTest::newRow("manual take of over ten hours")
        << true << false << false << 40000LL << 0LL << 0LL << "Elapsed 11:06:40"
        << ""
        << "";
    QTest::newRow("programmed, waiting") << false << false << false << -1LL << 899LL << 1799LL << ""
                                         << ""
                                         << "Starts in 0:14:59";
    QTest::newRow("programmed, at the start time")
        << false << false << false << -1LL << 0LL << 900LL << ""
        << ""
        << "Starts in 0:00:00";
    QTest::newRow("programmed, start a day away")
        << false << false << false << -1LL << 86400LL << 90000LL << ""
        << ""
        << "Starts in 24:00:00";
    // The start time passed 2 s ago but recording began 1 s ago; elapsed follows the recording.
    QTest::newRow("programmed, recording")
        << false << true << false << 1LL << -2LL << 3600LL << "Elapsed 0:00:01"
        << "Time left 1:00:00"
        << "";
    // The stop time has passed while the take still runs, so time left stays at zero and does not
    // turn negative.
    QTest::newRow("programmed, past the stop time")
        << false << true << false << 61LL << -62LL << -1LL << "Elapsed 0:01:01"
        << "Time left 0:00:00"
        << "";
    // Both flags are set here. The manual choice wins, so no time left is shown although a stop
    // time lies ahead.
    QTest::newRow("manual chosen during a programmed take: no stop")
        << true << true << false << 30LL << -31LL << 60LL << "Elapsed 0:00:30"
        << ""
        << "";
    QTest::newRow("programmed, done") << false << false << true << -1LL << -900LL << -1LL << ""
                                      << ""
                                      << "";
  }
  void takeTimes() {
    QFETCH(bool, manual);
    QFETCH(bool, active);
    QFETCH(bool, done);
    QFETCH(long long, recordingFor);
    QFETCH(long long, startIn);
    QFETCH(long long, stopIn);
    RecordingState state;
    state.ManualRecording = manual;
    state.ProgrammedActive = active;
    state.ProgrammedDone = done;
    state.StartTime = kNow + seconds(startIn);
    state.StopTime = kNow + seconds(stopIn);
    // -1 leaves this empty, which is how TakeTimes learns that nothing records. A value of 0 would
    // be a take that has just begun.
    std::optional<sys_seconds> since;
    if (recordingFor >= 0) since = kNow - seconds(recordingFor);
    const TakeTimeTexts texts = TakeTimes(state, since, kNow);
    // QTEST compares with the named column of the current row, so the expected texts need no
    // QFETCH.
    QTEST(QString::fromStdString(texts.elapsed), "elapsed");
    QTEST(QString::fromStdString(texts.timeLeft), "timeLeft");
    QTEST(QString::fromStdString(texts.countdown), "countdown");
  }

  // The scale is 20 * log10(peak / 32768) with a floor at -60. A peak of 33 gives -59.94 and stays
  // above it; 32 would give -60.21 and is lifted to -60. Zero and -1 have no logarithm and also
  // read as the floor.
  void peakDb_data() {
    QTest::addColumn<int>("peak");
    QTest::addColumn<double>("db");
    QTest::newRow("full scale") << 32768 << 0.0;
    QTest::newRow("half") << 16384 << -6.0206;
    QTest::newRow("a tenth") << 3277 << -19.9995;
    QTest::newRow("-60 dB") << 33 << -59.9387;
    QTest::newRow("below the floor") << 32 << -60.0;
    QTest::newRow("one") << 1 << -60.0;
    QTest::newRow("silence") << 0 << -60.0;
    QTest::newRow("no answer") << -1 << -60.0;
  }
  void peakDb() {
    QFETCH(int, peak);
    QFETCH(double, db);
    // The expected values are rounded to four places, so a small difference is allowed.
    QVERIFY2(std::abs(PeakDb(peak) - db) < 0.001, qPrintable(QString::number(PeakDb(peak))));
  }

  // Readings fed in turn; the bar and the hold mark after the last one.
  void levelHold_data() {
    // The bar jumps up at once and falls 24 dB a second. The hold mark keeps a peak for 1.5 s and
    // then joins the bar.
    QTest::addColumn<std::vector<Reading>>("readings");
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("hold");
    QTest::newRow("nothing read yet") << std::vector<Reading>{} << -60.0 << -60.0;
    QTest::newRow("first reading shows at once")
        << std::vector<Reading>{{16384, 1000}} << -6.0206 << -6.0206;
    QTest::newRow("a louder reading lifts both")
        << std::vector<Reading>{{3277, 0}, {32768, 50}} << 0.0 << 0.0;
    // 24 dB a second: 6 dB in 250 ms.
    QTest::newRow("the bar falls back smoothly, the hold stays")
        << std::vector<Reading>{{32768, 0}, {0, 250}} << -6.0 << 0.0;
    // After one second the bar alone would stand at -24 dB. The reading of about -20 is louder
    // than that, so it shows.
    QTest::newRow("a quieter reading above the fallen bar shows")
        << std::vector<Reading>{{32768, 0}, {3277, 1000}} << -19.9995 << 0.0;
    // Five seconds would take the bar 120 dB down, so the floor must stop it.
    QTest::newRow("the bar stops at the floor")
        << std::vector<Reading>{{32768, 0}, {0, 5000}} << -60.0 << -60.0;
    QTest::newRow("hold kept to just before 1.5 s")
        << std::vector<Reading>{{32768, 0}, {3277, 1499}} << -19.9995 << 0.0;
    QTest::newRow("hold drops to the bar at 1.5 s")
        << std::vector<Reading>{{32768, 0}, {3277, 1500}} << -19.9995 << -19.9995;
    // Half a second at 24 dB a second takes 12 dB off -19.9995. The hold has run out and moves
    // down with the bar.
    QTest::newRow("then rides on the falling bar")
        << std::vector<Reading>{{32768, 0}, {3277, 1500}, {0, 2000}} << -31.9995 << -31.9995;
    // The first hold ends at 1500. The peak at 1600 starts a new one, still 100 ms short of its
    // end at 3000, while the bar falls 1.4 s * 24 = 33.6 dB from -6.0206.
    QTest::newRow("a new peak holds afresh")
        << std::vector<Reading>{{32768, 0}, {0, 1500}, {16384, 1600}, {0, 3000}} << -39.6206
        << -6.0206;
    // Counted from the first peak, 2400 ms would be past the hold; counted from the equal one at
    // 1000 it is 1400 ms, so the mark stays.
    QTest::newRow("an equal peak renews the hold")
        << std::vector<Reading>{{16384, 0}, {16384, 1000}, {0, 2400}} << -39.6206 << -6.0206;
  }
  void levelHold() {
    QFETCH(std::vector<Reading>, readings);
    QFETCH(double, level);
    QFETCH(double, hold);
    LevelHold meter;
    for (const Reading& r : readings) meter.Feed(r.peak, r.ms);
    QVERIFY2(std::abs(meter.LevelDb() - level) < 0.001,
             qPrintable(QString::number(meter.LevelDb())));
    QVERIFY2(std::abs(meter.HoldDb() - hold) < 0.001, qPrintable(QString::number(meter.HoldDb())));
    // Clearing must bring both values to the floor, whatever was fed before.
    meter.Clear();
    QCOMPARE(meter.LevelDb(), -60.0);
    QCOMPARE(meter.HoldDb(), -60.0);
  }

  // A take started at tick 1000; readings fed in turn; silent at the given tick?
  void silence_data() {
    // `at` is a tick on the same scale as the readings. As the take starts at 1000, ten silent
    // seconds end at 11000, and that tick already counts as silent.
    QTest::addColumn<std::vector<Reading>>("readings");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("silent");
    QTest::newRow("a fresh take is not silent") << std::vector<Reading>{} << 1000 << false;
    QTest::newRow("nothing for 10 s is") << std::vector<Reading>{} << 11000 << true;
    QTest::newRow("9.99 s is not") << std::vector<Reading>{{0, 10990}} << 10990 << false;
    QTest::newRow("readings of -60 dB and below count as silence")
        << std::vector<Reading>{{32, 3000}, {10, 8000}, {0, 10000}} << 11000 << true;
    // 33 lies just above -60 dB, so silence is counted from 6000 and is complete at 16000. This
    // row and the next stand on either side of that tick.
    QTest::newRow("one peak above -60 dB starts it afresh")
        << std::vector<Reading>{{0, 5000}, {33, 6000}, {0, 15000}} << 15999 << false;
    QTest::newRow("and 10 s after it the take is silent again")
        << std::vector<Reading>{{0, 5000}, {33, 6000}, {0, 15000}} << 16000 << true;
    // The take had been silent for 11 s at 12000; the loud reading 50 ms later ends that at once.
    QTest::newRow("sound after the mark clears it")
        << std::vector<Reading>{{0, 12000}, {20000, 12050}} << 12100 << false;
  }
  void silence() {
    QFETCH(std::vector<Reading>, readings);
    QFETCH(int, at);
    QFETCH(bool, silent);
    SilenceWatch watch;
    watch.Start(1000);
    for (const Reading& r : readings) watch.Feed(r.peak, r.ms);
    // The question is put for a tick that may lie after the last reading, so silence goes on
    // growing between readings.
    QCOMPARE(watch.Silent(at), silent);
  }

  // 120 pixels cover 60 dB, so 2 pixels a dB: -12 dB lies 48 dB above the floor and fills 96.
  // Values beyond either end are held to 0 or the full width.
  void barFill_data() {
    QTest::addColumn<double>("db");
    QTest::addColumn<int>("fill");
    QTest::newRow("floor") << -60.0 << 0;
    QTest::newRow("below the floor") << -90.0 << 0;
    QTest::newRow("-30 dB, half way") << -30.0 << 60;
    QTest::newRow("-12 dB") << -12.0 << 96;
    QTest::newRow("full scale") << 0.0 << 120;
    QTest::newRow("beyond full scale") << 3.0 << 120;
  }
  void barFill() {
    QFETCH(double, db);
    QFETCH(int, fill);
    QCOMPARE(LevelBar::FillWidth(db, 120), fill);
  }
};

QTEST_MAIN(TakeTimesTest)
#include "TakeTimesTest.moc"
