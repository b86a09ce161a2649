// The take's waveform in the main window: the peaks the media service gives drawn one per
// column, scrolling while recording, the whole take with the play position after Stop, and a
// click that sets the play position as the slider does.
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <string>

#include "app/TakeMonitor.h"
#include "app/WaveformView.h"
#include "support/WindowRig.h"

using namespace orvane::recorder;
using namespace orvane::recorder::test;

namespace {

// A peak per column: full scale every tenth, half scale after it, silence elsewhere.
int PeakOf(int column) { return column % 10 == 0 ? 32768 : column % 10 == 1 ? 16384 : 0; }

std::string PeaksReply(int columns) {
  std::string reply;
  for (int i = 0; i < columns; ++i) reply += (i ? " " : "") + std::to_string(PeakOf(i));
  return reply;
}

// The rows of column x drawn in the wave's colour, top to bottom.
QPair<int, int> WaveRows(const QImage& image, int x) {
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    if (image.pixelColor(x, y) == QColor(0, 96, 160)) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  return {top, bottom};
}

}  // namespace

class WaveformTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { UseUnitedStatesLocale(); }

  void scrollsWhileRecordingThenShowsTheWholeTake() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    auto* wave = window.findChild<WaveformView*>("picWaveform");
    QVERIFY(wave);
    QCOMPARE(wave->geometry(), QRect(8, 256, 457, 64));
    const int columns = wave->width();
    rig.service.Answer("status capture peaks " + std::to_string(columns) + " last 10000", 0,
                       PeaksReply(columns));
    rig.service.Answer("status capture peaks " + std::to_string(columns), 0, PeaksReply(columns));
    rig.service.Answer("status capture position", 0, "4560");

    window.RecordClick();
    const std::size_t before = rig.service.Commands().size();
    window.WaveformTick();
    QVERIFY(rig.Sent("status capture peaks 457 last 10000", before));
    // Full scale fills the column, half of it half the height about the middle, silence only
    // the middle line.
    const int middle = wave->height() / 2;
    QCOMPARE(WaveRows(wave->Image(), 0), qMakePair(0, wave->height() - 1));
    QCOMPARE(WaveRows(wave->Image(), 1), qMakePair(middle - middle / 2, middle + middle / 2));
    QCOMPARE(WaveRows(wave->Image(), 5), qMakePair(middle, middle));

    window.StopClick();
    QVERIFY(rig.Sent("status capture peaks 457", before));
    QCOMPARE(WaveRows(wave->Image(), 450), qMakePair(0, wave->height() - 1));
    QCOMPARE(WaveRows(wave->Image(), 451), qMakePair(middle - middle / 2, middle + middle / 2));
    // The play position stands at the start.
    QCOMPARE(wave->Image().pixelColor(0, 3), QColor(200, 0, 0));
  }

  // A click sets the slider's value as a drag of the slider would; the mark follows it, and the
  // slider stays where it is and usable.
  void aClickSetsThePlayPosition() {
    WindowRig rig;
    OrvaneQuenlo& window = rig.Open();
    auto* wave = window.findChild<WaveformView*>("picWaveform");
    auto* slider = window.findChild<QSlider*>("Slider1");
    rig.service.Answer("status capture position", 0, "4560");
    // Before any take a click does nothing.
    QTest::mouseClick(wave, Qt::LeftButton, {}, QPoint(200, 30));
    QCOMPARE(slider->value(), 0);

    window.RecordClick();
    window.StopClick();
    QCOMPARE(slider->maximum(), 4560);
    const struct {
      int x;
      int ms;
    } cases[] = {{0, 0}, {228, 228 * 4560 / 456}, {456, 4560}};
    for (const auto& c : cases) {
      QTest::mouseClick(wave, Qt::LeftButton, {}, QPoint(c.x, 30));
      QCOMPARE(slider->value(), c.ms);
      QCOMPARE(wave->Image().pixelColor(c.x, 3), QColor(200, 0, 0));
    }
    QCOMPARE(slider->geometry(), QRect(16, 64, 305, 25));
    QVERIFY(slider->isEnabled());
    // The slider moves the mark as well.
    slider->setValue(0);
    QCOMPARE(wave->Image().pixelColor(0, 3), QColor(200, 0, 0));
    QVERIFY(wave->Image().pixelColor(456, 3) != QColor(200, 0, 0));
  }
};

QTEST_MAIN(WaveformTest)
#include "WaveformTest.moc"
