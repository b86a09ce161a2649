// Column timing at 300 beats per minute (ColumnInterval 50 ms), 8 tracks with a note in every
// column, while the window's thread redraws a 3840 x 2080 board page after page and two
// spinning threads keep both cores busy. Side by side in one run:
//   PlaybackEngine::Run on its own thread with the steady clock (the composer's way), at the
//   raised priority the window asks for and at the default priority;
//   the same column steps driven by a QTimer on the busy window thread (the baseline).
// Printed: each column interval's error against ColumnInterval, p50 / p99 / max, in ms.
// Usage: bench_column_timing [columns per run, default 200]
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "backends/ThreadPriority.h"
#include "board/BoardPainter.h"
#include "core/Composer.h"
#include "midi/MidiOutput.h"
#include "midi/PlaybackObserver.h"
#include "midi/PlaybackThread.h"
#include "midi/SteadyClock.h"

namespace {

using namespace orvane::composer;
using WallClock = std::chrono::steady_clock;

class CountingOutput : public MidiOutput {
 public:
  std::vector<std::string> ListDevices() override { return {}; }
  int Open(int) override { return 0; }
  void Send(uint32_t) override { Sent.fetch_add(1, std::memory_order_relaxed); }
  void Close() override {}
  std::atomic<long> Sent{0};
};

struct TimeStamps : PlaybackObserver {
  void ColumnPlayed(int) override {
    Times.push_back(WallClock::now());
    Count.store(static_cast<int>(Times.size()));
  }
  std::vector<WallClock::time_point> Times;  // read once the run has ended
  std::atomic<int> Count{0};
};

void FillSong(Composer& core) {
  for (int t = 0; t < kTrackCount; ++t)
    for (int c = 0; c <= kLastColumn; ++c) {
      core.NoteGrid[t][c] = static_cast<int16_t>(30 + 7 * t + (c % 5));  // a new note every column
      core.InstrumentGrid[t][c] = static_cast<int16_t>((c / 8 + t) % 128);
    }
}

void Report(const char* name, const std::vector<WallClock::time_point>& times, int intervalMs) {
  std::vector<double> errors;
  for (size_t i = 1; i < times.size(); ++i)
    errors.push_back(std::abs(
        std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count() - intervalMs));
  std::sort(errors.begin(), errors.end());
  if (errors.empty()) return;
  const auto at = [&](double q) {
    return errors[std::min(errors.size() - 1, static_cast<size_t>(q * errors.size()))];
  };
  std::printf("%-30s intervals %4zu  error p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", name,
              errors.size(), at(0.50), at(0.99), errors.back());
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int columns = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;

  CountingOutput output;
  Composer core(&output);
  FillSong(core);
  core.SetTempo(300);
  core.LayOutView(3840, 2080);
  BoardPainter painter;
  painter.Resize(core.LastViewColumn, core.LastViewRow);
  const std::vector<bool> sharpRow(core.LastViewRow + 1, false);
  std::printf("board %d x %d pixels (%d x %d cells), ColumnInterval %d ms, %d columns a run\n",
              painter.Width(), painter.Height(), core.LastViewColumn + 1, core.LastViewRow + 1,
              core.ColumnInterval, columns);

  // The window thread: a page turn and full redraw whenever it gets the chance.
  QElapsedTimer redrawClock;
  long redraws = 0;
  double redrawMs = 0;
  QTimer pageTurner;
  QObject::connect(&pageTurner, &QTimer::timeout, [&] {
    redrawClock.start();
    core.ScrollColumn = static_cast<int16_t>((core.ScrollColumn + core.LastViewColumn + 1) %
                                             (kLastViewableColumn - core.LastViewColumn));
    painter.RedrawBoard(core, sharpRow);
    redrawMs += redrawClock.nsecsElapsed() / 1e6;
    ++redraws;
  });
  pageTurner.start(0);

  std::atomic<bool> spinning{true};
  std::vector<std::thread> spinners;
  for (int i = 0; i < 2; ++i)
    spinners.emplace_back([&] {
      volatile unsigned long x = 0;
      while (spinning.load(std::memory_order_relaxed)) x = x + 1;
    });

  // The composer's way: its own thread and its own deadlines, at the priority the window asks
  // for and, to show what that buys, at the default priority.
  SteadyClock clock;
  PlaybackEngine engine(core, clock);
  const auto playOnItsThread = [&](TimeStamps& times, std::function<void()> threadStart) {
    PlaybackThread thread(engine, std::move(threadStart));
    core.StartColumn = 0;
    thread.Play(&times);
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
      if (times.Count.load() >= columns) {
        thread.EndNow();
        app.quit();
      }
    });
    stopper.start(20);
    app.exec();
    thread.Join();
  };
  TimeStamps raisedTimes, plainTimes;
  std::atomic<bool> raised{false};
  playOnItsThread(raisedTimes, [&] { raised = RaiseThreadPriority(); });
  playOnItsThread(plainTimes, {});

  // The baseline: the column steps run from a window-thread timer.
  std::vector<WallClock::time_point> timerTimes;
  engine.Begin();
  QTimer columnTimer;
  columnTimer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&columnTimer, &QTimer::timeout, [&] {
    timerTimes.push_back(WallClock::now());
    engine.PlayColumn();
    engine.Advance();
    if (static_cast<int>(timerTimes.size()) >= columns) app.quit();
  });
  columnTimer.start(core.ColumnInterval);
  app.exec();
  engine.Finish();

  spinning = false;
  for (auto& spinner : spinners) spinner.join();
  Report(raised ? "engine, raised priority" : "engine, priority refused", raisedTimes.Times,
         core.ColumnInterval);
  Report("engine, default priority", plainTimes.Times, core.ColumnInterval);
  Report("QTimer on the window thread", timerTimes, core.ColumnInterval);
  std::printf("board redraws %ld, %.1f ms each; messages sent %ld\n", redraws,
              redraws ? redrawMs / redraws : 0.0, output.Sent.load());
  return 0;
}
