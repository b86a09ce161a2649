// Time from starting a process until its window is shown and painted: the composer's main
// window beside a bare QMainWindow, each started the same number of times, alternating, in one
// run. The parent starts itself as the child with "--child bare" or "--child composer"; the child
// prints the milliseconds from its exec to the first paint of its window.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "board/MainWindow.h"

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

int Child(int argc, char** argv, bool composer, double launchedAt) {
  QApplication app(argc, argv);
  std::unique_ptr<QMainWindow> window;
  if (composer) {
    orvane::composer::WindowSetup setup;
    setup.ProgramFolder = QStringLiteral("/nonexistent-bench-folder");
    setup.UserFolder = QStringLiteral("/nonexistent-bench-folder");
    window = std::make_unique<orvane::composer::MainWindow>(setup);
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
    return Child(1, argv, std::string(argv[2]) == "composer", std::stod(argv[3]));

  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
  std::vector<double> bare, composer;
  for (int i = 0; i < runs; ++i)
    for (const char* kind : {"bare", "composer"}) {
      QProcess child;
      child.start(QCoreApplication::applicationFilePath(),
                  {"--child", kind, QString::number(NowMs(), 'f', 3)});
      child.waitForFinished(60000);
      const double ms = child.readAllStandardOutput().trimmed().toDouble();
      (std::string(kind) == "bare" ? bare : composer).push_back(ms);
    }
  const double b = Median(bare), c = Median(composer);
  std::printf("window shown after start, median of %d runs each\n", runs);
  std::printf("  bare QMainWindow      %8.1f ms\n", b);
  std::printf("  composer MainWindow   %8.1f ms\n", c);
  std::printf("  ratio                 %8.2f (target at most 2)\n", c / b);
  return 0;
}
