// orvane-tarnello: the composer. Batch conversion and help run without any window or display.
#include <QApplication>
#include <QFile>
#include <iostream>
#include <string>
#include <vector>

#include "backends/SystemMidiOutput.h"
#include "backends/WaveExport.h"
#include "board/MainWindow.h"
#include "board/SoundPlayback.h"
#include "board/WaveExportMenu.h"
#include "files/CommandLine.h"

// Arguments are parsed before QApplication exists, because constructing it needs a display: a
// request other than OpenBoard ends with RunCommandLine's result as the exit code, while OpenBoard
// goes on to the window and the event loop.
int main(int argc, char* argv[]) {
  // Skips the program name; with argc 0 both ends are argv, so the list is empty instead of
  // starting past its end.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const orvane::CommandLine request = orvane::ParseCommandLine(args);
  if (request.Request != orvane::CommandLine::Action::OpenBoard) {
    const orvane::WaveWriter writeWave = [](const orvane::Song& song, const orvane::TrackFlags& visible,
                                            const std::string& path) {
      return orvane::WriteWaveFile(song, visible, path);
    };
    return orvane::RunCommandLine(args, std::cout, std::cerr, writeWave);
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvane Tarnello"));
  // Outlives the window, which closes it.
  orvane::SystemMidiOutput output;
  orvane::WindowSetup setup;
  setup.Output = &output;
  setup.SongArgument = QFile::decodeName(QByteArray::fromStdString(request.SongPath));
  orvane::MainWindow window(setup);
  // This and waveExport take the window and are declared after it, so they are destroyed before it
  // when main returns.
  orvane::SoundPlayback playback(window);
  orvane::WaveExportMenu waveExport(window);
  window.showMaximized();
  return app.exec();
}
