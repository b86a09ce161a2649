// The window with the real output on scripts/test's sound server: the device menu of a machine
// without a MIDI sequencer, and a note drawn on the board heard in the null sink's monitor.
#include <QTest>
#include <filesystem>

#include "backends/SystemMidiOutput.h"
#include "backends/WaveReader.h"
#include "sound/MonitorRecording.h"
#include "sound_ui/SoundWindow.h"

namespace orvane::composer::test {

class RealSoundWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void DeviceMenuShowsOnlyTheMapperWithoutASequencer() {
    QVERIFY(!std::filesystem::exists("/dev/snd/seq"));
    SystemMidiOutput output;
    SoundWindow sound(output);
    MainWindow& w = sound.Window();
    QCOMPARE(w.Ui().Device[0]->text(), QString("MIDI Mapper"));
    QVERIFY(w.Ui().Device[0]->isVisible() && w.Ui().Device[0]->isChecked());
    for (int i = 1; i <= 10; ++i) QVERIFY(!w.Ui().Device[i]->isVisible());
    QCOMPARE(sound.Dialogs.Messages, QStringList());  // the synthesizer opened
    w.Ui().Device[0]->trigger();                      // close and reopen
    QVERIFY(w.Ui().Device[0]->isChecked());
    QCOMPARE(sound.Dialogs.Messages, QStringList());
    QCOMPARE(QString::fromStdString(output.AudioDriver()), QString("pulseaudio"));
  }

  void ANoteDrawnOnTheBoardIsHeard() {
    QVERIFY(qEnvironmentVariableIsSet("PULSE_SERVER"));
    SystemMidiOutput output;
    SoundWindow sound(output);
    QVERIFY(output.WaitUntilReady());
    const QString path = sound.Files.filePath("drawn.wav");
    {
      MonitorRecording recording(path.toStdString());
      QVERIFY(recording.Started());
      QTest::qWait(300);
      sound.Press(QPointF(16 * 5 + 8, 16 * 10 + 8));  // sounds while the note is drawn
      QTest::qWait(500);
      sound.Release(QPointF(16 * 5 + 8, 16 * 10 + 8));
      QTest::qWait(600);
      QVERIFY(recording.Stop());
    }
    QVERIFY(sound.Core().NoteGrid[sound.Core().EditTrack][sound.Core().ScrollColumn + 5] >= 0);
    const WaveContents wave = ReadWave(path.toStdString());
    QVERIFY(wave.Opened);
    double loudest = 0;
    for (size_t at = 0; at + 441 <= wave.Mono.size(); at += 441)
      loudest = std::max(loudest, Loudness(wave.Mono, at, 441));
    QVERIFY2(loudest > 0.01, "nothing was heard");
  }
};

}  // namespace orvane::composer::test

QTEST_MAIN(orvane::composer::test::RealSoundWindowTest)
#include "RealSoundWindowTest.moc"
