// orvane-tarnello: the composer. Batch conversion and help run without any window or display.
#include <QApplication>
#include <QFile>
#include <iostream>
#include <string>
#include <vector>

#include "backends/SystemMidiOutput.h"
#include "backends/WaveExport.h"
#include "board/MainWindow.h"
#include "board/WindowTexts.h"
#include "files/CommandLine.h"
#include "sound_ui/SoundPlayback.h"
#include "sound_ui/WaveExportMenu.h"

// Parses the arguments once and takes one of two ways. A request other than OpenBoard goes to
// RunCommandLine, whose result becomes the exit status, and returns before a QApplication exists.
// Otherwise the MIDI output, the window and the two helpers that attach themselves to it are built
// in that order, and the event loop runs until the program quits.
int main(int argc, char* argv[]) {
  // Skips the program name; with argc 0 the range is empty instead of starting past its end.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const orvane::composer::CommandLine request = orvane::composer::ParseCommandLine(args);
  if (request.Request != orvane::composer::CommandLine::Action::OpenBoard) {
    const orvane::composer::WaveWriter writeWave = [](const orvane::composer::Song& song,
                                                      const orvane::composer::TrackFlags& visible,
                                                      const std::string& path) {
      return orvane::composer::WriteWaveFile(song, visible, path);
    };
    return orvane::composer::RunCommandLine(args, std::cout, std::cerr, writeWave);
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(orvane::composer::kProgramTitle);
  // Outlives the window, which closes it.
  orvane::composer::SystemMidiOutput output;
  orvane::composer::WindowSetup setup;
  setup.Output = &output;
  setup.SongArgument = QFile::decodeName(QByteArray::fromStdString(request.SongPath));
  orvane::composer::MainWindow window(setup);
  // Both helpers keep a reference to the window and their destructors end their threads, so they
  // must be declared after it to be destroyed first.
  orvane::composer::SoundPlayback playback(window);
  orvane::composer::WaveExportMenu waveExport(window);
  window.showMaximized();
  return app.exec();
}
