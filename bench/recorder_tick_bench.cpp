// One Timer2 tick of the recorder's main window (the seven status commands, the Statistics
// text with its programmed part, the times label, the start and stop checks) on the real media
// service, beside its baseline: GetStatistics alone on the same service. Both while recording
// from the default input (needs a sound server) and on a stopped recording. Widgets on Qt's
// offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <chrono>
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
  std::optional<std::string> SaveFile(const std::string&,
                                      const std::vector<orvane::recorder::FileFilter>&,
                                      std::size_t*) override {
    return std::nullopt;
  }
  Recovery AskRecovery(const std::string&) override { return Recovery::kKeep; }
  bool AskDiscard(const std::string&) override { return false; }
  void ShowNotice(const std::string&) override { ++Messages; }
  int Messages = 0;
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

void Run(benchmark::State& state, bool tick, bool recording) {
  orvane::recorder::AudioMediaService service;
  QuietDialogs dialogs;
  NoStore store;
  orvane::recorder::SystemClock clock;
  orvane::recorder::OrvaneQuenlo window(service, dialogs, store, clock);
  window.Timer2()->stop();
  window.RecordClick();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  if (!recording) window.StopClick();
  // Programmed mode, waiting for a start far ahead: every step of the tick but a start.
  orvane::recorder::RecordingState& recordingState = window.State();
  recordingState.ManualRecording = false;
  recordingState.StartTime = clock.Now() + std::chrono::hours(24);
  recordingState.StopTime = recordingState.StartTime + std::chrono::minutes(15);
  orvane::recorder::Capture capture(service, dialogs, recordingState);
  dialogs.Messages = 0;
  for (auto _ : state) {
    if (tick) {
      window.Timer2Tick();
    } else {
      capture.GetStatistics();
    }
  }
  if (dialogs.Messages != 0) state.SkipWithError("a command failed: is a sound server running?");
}

void Timer2TickRecording(benchmark::State& state) { Run(state, true, true); }
void GetStatisticsRecording(benchmark::State& state) { Run(state, false, true); }
void Timer2TickStopped(benchmark::State& state) { Run(state, true, false); }
void GetStatisticsStopped(benchmark::State& state) { Run(state, false, false); }

BENCHMARK(GetStatisticsRecording)->Unit(benchmark::kMicrosecond);
BENCHMARK(Timer2TickRecording)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetStatisticsStopped)->Unit(benchmark::kMicrosecond);
BENCHMARK(Timer2TickStopped)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
