// Render speed and memory of the song's WAV export beside FluidSynth's own "fluidsynth -F" on
// the same MIDI file (the song's MIDI export) and soundfont, side by side in one run:
// - "orvane-tarnello --export-wav" and "fluidsynth -F", each a program started from here: wall
//   time (soundfont loading included) and peak resident memory (the kernel's maxrss);
// - "Export to Wave..." in the composer's window (offscreen, no output device), started from
//   its menu in a child process: wall time from the click to the end, the resident memory it
//   added over the window's before it, the longest pause of the window's event loop meanwhile
//   and how many times the progress box moved.
// The song is the longest kind: 8 tracks, every one of the 1001 columns used, at 120 beats per
// minute (about 125 s of sound).
// Usage: bench_render_speed PATH/TO/orvane-tarnello [runs, default 3]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "backends/SoundFontLocator.h"
#include "board/Dialogs.h"
#include "board/MainWindow.h"
#include "files/MidiExport.h"
#include "files/SongFile.h"
#include "model/SongModel.h"
#include "sound_ui/WaveExportMenu.h"

extern char** environ;

namespace {

using namespace orvane::composer;

std::unique_ptr<Song> FullSong() {
  auto song = std::make_unique<Song>();
  std::mt19937 random(7);
  for (int t = 0; t < kTrackCount; ++t)
    for (int c = 0; c <= kLastColumn;) {
      const int row = 40 + static_cast<int>(random() % 50);
      const int length = 1 + static_cast<int>(random() % 4);
      for (int k = 0; k < length && c <= kLastColumn; ++k, ++c) {
        song->NoteGrid[t][c] = static_cast<int16_t>(k == 0 ? row : row + 1000);
        song->InstrumentGrid[t][c] = static_cast<int16_t>(t * 9 % 128);
      }
    }
  song->Tempo = 120;
  return song;
}

struct Run {
  double Seconds = 0;
  double PeakMb = 0;
};

// The program run to its end with its output discarded: wall time and peak resident memory.
Run Measure(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "could not start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "failed: %s\n", argv[0]);
    std::exit(1);
  }
  return {seconds, usage.ru_maxrss / 1024.0};
}

double ProcStatusMb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::strlen(key)) / 1024.0;
  return 0;
}

class AnswerSave : public Dialogs {
 public:
  explicit AnswerSave(QString path) : path_(std::move(path)) {}
  void ShowMessage(const QString& text) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  }
  bool AskOkCancel(const QString&) override { return true; }
  QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&) override { return path_; }
  int AskChoice(const QString&, const QStringList&, int, int escapeButton) override {
    return escapeButton;
  }

 private:
  QString path_;
};

// The window with the song open; once it has settled, Export to Wave from its menu. Prints
// "seconds addedMb beforeMb longestPauseMs progressMoves".
int WindowChild(int argc, char** argv, const QString& song, const QString& out) {
  QApplication app(argc, argv);
  AnswerSave dialogs(out);
  WindowSetup setup;
  setup.DialogSeam = &dialogs;
  setup.SongArgument = song;
  // Folders of its own, so that the window's recovery keeping never meets the render's file.
  QTemporaryDir scratch;
  setup.ProgramFolder = setup.UserFolder = setup.DataFolder = scratch.path();
  MainWindow window(setup);
  WaveExportMenu wave(window);
  window.showMaximized();
  QElapsedTimer clock, sinceTick;
  double before = 0, longestPause = 0;
  int moves = 0;
  QTimer ticks;
  ticks.setInterval(10);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    longestPause = std::max(longestPause, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
    sinceTick.start();
  });
  QObject::connect(&wave, &WaveExportMenu::progressed, [&] { ++moves; });
  QObject::connect(&wave, &WaveExportMenu::rendered, [&](bool ok, const QString& message) {
    if (!ok) std::fprintf(stderr, "render failed: %s\n", qPrintable(message));
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("%.3f %.1f %.1f %.1f %d\n", seconds, ProcStatusMb("VmHWM:") - before, before,
                longestPause, moves);
    std::fflush(stdout);
    app.exit(ok ? 0 : 1);
  });
  QTimer::singleShot(1000, [&] {
    before = ProcStatusMb("VmRSS:");
    // Resets the peak (VmHWM) to what is resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    clock.start();
    sinceTick.start();
    ticks.start();
    wave.mExporttoWave->trigger();
  });
  return app.exec();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 4 && std::string(argv[1]) == "--window") {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return WindowChild(1, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH/TO/orvane-tarnello [runs]\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string soundFont = FindSoundFont();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "orvane-render-bench";
  std::filesystem::create_directories(folder);
  const std::string song = (folder / "full.mia").string(), midi = (folder / "full.mid").string();
  auto full = FullSong();
  const TrackFlags all{true, true, true, true, true, true, true, true};
  if (!WriteSongFile(*full, song).Ok || !WriteMidiFile(*full, all, midi).Ok) return 1;
  const double songSeconds = (kLastColumn + 1) * 60.0 / (full->Tempo * 4);

  std::vector<double> oursTime, oursPeak, theirsTime, theirsPeak, windowTime, windowAdded,
      windowBefore, windowPause, windowMoves;
  for (int i = 0; i < runs; ++i) {
    const Run ours = Measure({program, "--export-wav", song, (folder / "ours.wav").string()});
    oursTime.push_back(ours.Seconds);
    oursPeak.push_back(ours.PeakMb);
    const Run theirs = Measure({"fluidsynth", "-n", "-i", "-q", "-r", "44100", "-F",
                                (folder / "theirs.wav").string(), soundFont, midi});
    theirsTime.push_back(theirs.Seconds);
    theirsPeak.push_back(theirs.PeakMb);
    QProcess child;
    child.start(QString::fromLocal8Bit(argv[0]),
                {"--window", QString::fromStdString(song),
                 QString::fromStdString((folder / "window.wav").string())});
    child.waitForFinished(600000);
    const QStringList figures =
        QString::fromLocal8Bit(child.readAllStandardOutput()).simplified().split(' ');
    if (child.exitCode() != 0 || figures.size() != 5) {
      std::fprintf(stderr, "the window's render failed: %s\n",
                   child.readAllStandardError().constData());
      return 1;
    }
    windowTime.push_back(figures[0].toDouble());
    windowAdded.push_back(figures[1].toDouble());
    windowBefore.push_back(figures[2].toDouble());
    windowPause.push_back(figures[3].toDouble());
    windowMoves.push_back(figures[4].toDouble());
  }
  const double theirs = Median(theirsTime);
  std::printf("song %.1f s of sound, soundfont %s, median of %d runs\n", songSeconds,
              soundFont.c_str(), runs);
  std::printf(
      "                               wall time   real time   vs fluidsynth   peak memory\n");
  std::printf("fluidsynth -F                  %7.2f s  %6.1f x      %6.2f x     %7.1f MB\n", theirs,
              songSeconds / theirs, 1.0, Median(theirsPeak));
  std::printf(
      "orvane-tarnello --export-wav   %7.2f s  %6.1f x      %6.2f x     %7.1f MB"
      "  (targets: 1.5 x, 100 MB)\n",
      Median(oursTime), songSeconds / Median(oursTime), theirs / Median(oursTime),
      Median(oursPeak));
  std::printf(
      "Export to Wave in the window   %7.2f s  %6.1f x      %6.2f x     %+7.1f MB"
      " over the window's %.1f MB  (targets: 1.5 x, +20 MB)\n",
      Median(windowTime), songSeconds / Median(windowTime), theirs / Median(windowTime),
      Median(windowAdded), Median(windowBefore));
  std::printf(
      "  while it rendered: longest pause of the window's event loop %.1f ms, progress box"
      " moved %.0f times\n",
      Median(windowPause), Median(windowMoves));
  std::printf(
      "WAV sizes: ours %ju bytes, the window's %ju, fluidsynth's %ju (its tail runs until"
      " the reverb dies away)\n",
      static_cast<uintmax_t>(std::filesystem::file_size(folder / "ours.wav")),
      static_cast<uintmax_t>(std::filesystem::file_size(folder / "window.wav")),
      static_cast<uintmax_t>(std::filesystem::file_size(folder / "theirs.wav")));
  std::filesystem::remove_all(folder);
  return 0;
}
