// One Timer2 tick of the recorder's main window while a dialog of the window waits (the Save
// dialog of a handler, with a real application-modal box on screen), beside a tick with no
// dialog open. Programmed mode waiting for a start far ahead, on the real media service with a
// stopped recording (needs a sound server); widgets on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

#include "app/OrvaneQuenlo.h"
#include "app/SystemClock.h"
#include "service/AudioMediaService.h"

namespace {

class QuietDialogs : public orvane::recorder::AppDialogs {
 public:
  void ShowMessage(const std::string&) override { ++Messages; }
  std::optional<std::string> InputBox(const std::string&, const std::string&,
                                      const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> OpenFile(const orvane::recorder::FileFilter&) override {
    return std::nullopt;
  }
  // Runs WhileOpen as if the user had left the dialog open that long, then cancels.
  std::optional<std::string> SaveFile(const std::string&,
                                      const std::vector<orvane::recorder::FileFilter>&,
                                      std::size_t*) override {
    if (WhileOpen) WhileOpen();
    return std::nullopt;
  }
  Recovery AskRecovery(const std::string&) override { return Recovery::kKeep; }
  bool AskDiscard(const std::string&) override { return false; }
  void ShowNotice(const std::string&) override { ++Messages; }
  int Messages = 0;
  std::function<void()> WhileOpen;
};

class NoStore : public orvane::recorder::SettingsStore {
 public:
  std::optional<std::string> GetSetting(const std::string&, const std::string&,
                                        const std::string&) override {
    return std::nullopt;
  }
  void SaveSetting(const std::string&, const std::string&, const std::string&,
                   const std::string&) override {}
  std::string Flush() override { return {}; }
};

void Run(benchmark::State& state, bool dialogOpen) {
  orvane::recorder::AudioMediaService service;
  QuietDialogs dialogs;
  NoStore store;
  orvane::recorder::SystemClock clock;
  orvane::recorder::OrvaneQuenlo window(service, dialogs, store, clock);
  window.Timer2()->stop();
  window.RecordClick();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  window.StopClick();
  orvane::recorder::RecordingState& recordingState = window.State();
  recordingState.ManualRecording = false;
  recordingState.StartTime = clock.Now() + std::chrono::hours(24);
  recordingState.StopTime = recordingState.StartTime + std::chrono::minutes(15);
  dialogs.Messages = 0;
  const auto ticks = [&] {
    for (auto _ : state) window.Timer2Tick();
  };
  if (dialogOpen) {
    dialogs.WhileOpen = [&] {
      QMessageBox box(QMessageBox::NoIcon, "Orvane Quenlo", "A dialog left open", QMessageBox::Ok,
                      &window);
      box.setWindowModality(Qt::ApplicationModal);
      box.show();
      ticks();
    };
    window.SaveClick();
  } else {
    ticks();
  }
  if (dialogs.Messages != 0) state.SkipWithError("a command failed: is a sound server running?");
  if (recordingState.ProgrammedActive) state.SkipWithError("the programmed start came");
}

void Timer2TickNoDialog(benchmark::State& state) { Run(state, false); }
void Timer2TickDialogOpen(benchmark::State& state) { Run(state, true); }

BENCHMARK(Timer2TickNoDialog)->Unit(benchmark::kMicrosecond);
BENCHMARK(Timer2TickDialogOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
