// How late a programmed start comes while the main window saves a long take as MP3, beside the
// same start with no save running. The window is the real one on Qt's offscreen platform, with
// the real media service and clock and its own 200 ms Timer2; the take is recorded from the
// default input first (needs a sound server). Lateness counts from the moment the start is due
// (the first whole second after the start time) to the moment the recording runs.
//
// Usage: bench_programmed_start_during_save [take seconds] [rounds]   (default 120 and 3; the
// save must outlast the 50 ms to the start and a tick, which a take of silence, stored sparse,
// does only when long)
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "app/OrvaneQuenlo.h"
#include "app/SystemClock.h"
#include "service/AudioMediaService.h"

namespace {

using namespace std::chrono;

class BenchDialogs : public orvane::recorder::AppDialogs {
 public:
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  std::optional<std::string> InputBox(const std::string&, const std::string&,
                                      const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> OpenFile(const orvane::recorder::FileFilter&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFile(const std::string&,
                                      const std::vector<orvane::recorder::FileFilter>&,
                                      std::size_t*) override {
    return SavePath;
  }
  Recovery AskRecovery(const std::string&) override { return Recovery::kKeep; }
  bool AskDiscard(const std::string&) override { return false; }
  void ShowNotice(const std::string&) override {}
  std::string SavePath;
};

class NoStore : public orvane::recorder::SettingsStore {
 public:
  std::optional<std::string> GetSetting(const std::string&, const std::string& section,
                                        const std::string& key) override {
    if (section == "StartUp" && key == "Rate") return "44100";
    if (section == "StartUp" && key == "Channels") return "2";
    return std::nullopt;
  }
  void SaveSetting(const std::string&, const std::string&, const std::string&,
                   const std::string&) override {}
  std::string Flush() override { return {}; }
};

double Ms(system_clock::duration d) { return duration<double, std::milli>(d).count(); }

struct Figures {
  double latenessMs = -1;
  double saveMs = 0;  // 0: no save
};

// Programs a start that falls due 50 ms from now (the first whole second after the start
// time), then saves (or not) and waits for the start.
Figures ProgrammedStart(orvane::recorder::OrvaneQuenlo& window, bool save) {
  orvane::recorder::RecordingState& state = window.State();
  // Just before a whole second, so that a save begun now spans the moment the start is due.
  while (system_clock::now().time_since_epoch() % seconds(1) < milliseconds(950)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  const auto now = time_point_cast<seconds>(system_clock::now());
  state.ManualRecording = false;
  state.ProgrammedDone = false;
  state.ProgrammedActive = false;
  state.StartTime = now;
  state.StopTime = state.StartTime + hours(1);
  const system_clock::time_point due = state.StartTime + seconds(1);
  std::optional<system_clock::time_point> started;
  QTimer watch;
  watch.setInterval(1);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!started && state.ProgrammedActive) started = system_clock::now();
  });
  watch.start();
  Figures figures;
  if (save) {
    const auto begin = steady_clock::now();
    window.SaveClick();
    figures.saveMs = duration<double, std::milli>(steady_clock::now() - begin).count();
  }
  const auto limit = steady_clock::now() + seconds(30);
  while (!started && steady_clock::now() < limit) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  if (started) figures.latenessMs = Ms(*started - due);
  window.StopClick();
  window.ResetClick();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int takeSeconds = argc > 1 ? std::atoi(argv[1]) : 120;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  if (takeSeconds < 1 || rounds < 1) {
    std::fprintf(stderr, "usage: bench_programmed_start_during_save [take seconds] [rounds]\n");
    return 2;
  }
  QTemporaryDir folder;
  orvane::recorder::AudioMediaService service;
  BenchDialogs dialogs;
  NoStore store;
  orvane::recorder::SystemClock clock;
  orvane::recorder::OrvaneQuenlo window(service, dialogs, store, clock);
  dialogs.SavePath = QDir(folder.path()).filePath("take.mp3").toStdString();

  std::printf("Programmed start during a save, 44100 Hz 16-bit stereo, Timer2 every 200 ms:\n");
  for (int round = 1; round <= rounds; ++round) {
    const Figures alone = ProgrammedStart(window, false);
    window.RecordClick();
    const auto until = steady_clock::now() + seconds(takeSeconds);
    while (steady_clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window.StopClick();
    const Figures saving = ProgrammedStart(window, true);
    std::printf(
        "  round %d: start %7.1f ms late with no save;  %7.1f ms late during the MP3 save of a "
        "%d s take (the save took %.2f s)\n",
        round, alone.latenessMs, saving.latenessMs, takeSeconds, saving.saveMs / 1000.0);
    std::fflush(stdout);
  }
  return 0;
}
