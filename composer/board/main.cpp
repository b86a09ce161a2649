// orvane-tarnello: the composer. Batch conversion and help run without any window or display.
#include <QApplication>
#include <QFile>
#include <iostream>
#include <string>
#include <vector>

#include "board/MainWindow.h"
#include "files/CommandLine.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const orvane::CommandLine request = orvane::ParseCommandLine(args);
  if (request.Request != orvane::CommandLine::Action::OpenBoard)
    return orvane::RunCommandLine(args, std::cout, std::cerr);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane Tarnello"));
  orvane::WindowSetup setup;
  setup.SongArgument = QFile::decodeName(QByteArray::fromStdString(request.SongPath));
  orvane::MainWindow window(setup);
  window.showMaximized();
  return app.exec();
}
