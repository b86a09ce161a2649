// Time from starting a process until its window is shown and painted: the composer's main
// window beside a bare QMainWindow, each started the same number of times, alternating, in one
// run, and (on a sound server) the window as the program builds it, with its synthesizer. The
// parent starts itself as the child with "--child bare", "--child composer" or "--child program";
// the child prints the milliseconds from its exec to the first paint of its window.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "backends/SystemMidiOutput.h"
#include "board/MainWindow.h"
#include "sound_ui/SoundPlayback.h"
#include "sound_ui/WaveExportMenu.h"

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

int Child(int argc, char** argv, const std::string& kind, double launchedAt) {
  QApplication app(argc, argv);
  std::unique_ptr<QMainWindow> window;
  // As the program has it: the system's MIDI output (the synthesizer with its soundfont), its
  // playback and the wave export item.
  std::unique_ptr<orvane::composer::SystemMidiOutput> output;
  std::unique_ptr<orvane::composer::SoundPlayback> playback;
  std::unique_ptr<orvane::composer::WaveExportMenu> waveExport;
  if (kind != "bare") {
    orvane::composer::WindowSetup setup;
    setup.ProgramFolder = QStringLiteral("/nonexistent-bench-folder");
    setup.UserFolder = QStringLiteral("/nonexistent-bench-folder");
    setup.DataFolder = QStringLiteral("/nonexistent-bench-folder");
    if (kind == "program") {
      output = std::make_unique<orvane::composer::SystemMidiOutput>();
      setup.Output = output.get();
    }
    auto composer = std::make_unique<orvane::composer::MainWindow>(setup);
    if (kind == "program") {
      playback = std::make_unique<orvane::composer::SoundPlayback>(*composer);
      waveExport = std::make_unique<orvane::composer::WaveExportMenu>(*composer);
    }
    window = std::move(composer);
  } else {
    window = std::make_unique<QMainWindow>();
  }
  window->showMaximized();
  // The first pass of the event loop after show delivers the expose and the first paint.
  QTimer::singleShot(0, [&] {
    std::printf("%.3f\n", NowMs() - launchedAt);
    std::fflush(stdout);
    app.quit();
  });
  return app.exec();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 4 && std::string(argv[1]) == "--child")
    return Child(1, argv, argv[2], std::stod(argv[3]));

  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
  // The program's own window needs a sound server for its synthesizer (bench/run-composer).
  const bool withSound = !qEnvironmentVariableIsEmpty("PULSE_SERVER");
  std::vector<const char*> kinds{"bare", "composer"};
  if (withSound) kinds.push_back("program");
  std::map<std::string, std::vector<double>> times;
  for (int i = 0; i < runs; ++i)
    for (const char* kind : kinds) {
      QProcess child;
      child.start(QCoreApplication::applicationFilePath(),
                  {"--child", kind, QString::number(NowMs(), 'f', 3)});
      child.waitForFinished(60000);
      times[kind].push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
  const double b = Median(times["bare"]);
  std::printf("window shown and painted after start, median of %d runs each\n", runs);
  std::printf("  bare QMainWindow                       %8.1f ms\n", b);
  std::printf(
      "  composer MainWindow                    %8.1f ms  ratio %.2f (target at most 1.5)\n",
      Median(times["composer"]), Median(times["composer"]) / b);
  if (withSound)
    std::printf(
        "  with its synthesizer, as the program   %8.1f ms  ratio %.2f (target at most 1.5)\n",
        Median(times["program"]), Median(times["program"]) / b);
  else
    std::printf("  (no PULSE_SERVER: the program's window with its synthesizer was not started)\n");
  return 0;
}
