// One statistics refresh (GetStatistics: seven commands and the text built from their replies)
// on the real media service, beside a baseline of the same seven commands sent bare: on a
// stopped recording, and while recording from the default input (needs a sound server).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "capture/Capture.h"
#include "capture/Dialogs.h"
#include "capture/RecordingState.h"
#include "service/AudioMediaService.h"

namespace {

// The order matters: the format set last decides the unit of the next "status capture length", so
// the same query answers in milliseconds first and in bytes the second time. SendStatistics sends
// the whole list on each pass, which leaves the format at bytes.
const char* const kStatistics[] = {
    "set capture time format ms",   "status capture length",   "set capture time format bytes",
    "status capture length",        "status capture channels", "status capture bitspersample",
    "status capture samplespersec",
};

// Gives up at the first refused command. The pause lets about half a second be recorded, roughly
// 88200 bytes at 176400 a second, so that the length queries have something to report; with
// keepRecording the stop is skipped and the length goes on growing while it is queried.
bool Prepare(orvane::recorder::AudioMediaService& service, bool keepRecording) {
  std::string reply;
  for (const char* command :
       {"close all", "open new type waveaudio alias capture", "seek capture to start",
        "set capture alignment 4 bitspersample 16 samplespersec 44100 channels 2 bytespersec "
        "176400",
        "record capture"}) {
    if (service.SendString(command, &reply) != 0) return false;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return keepRecording || service.SendString("stop capture", &reply) == 0;
}

void SendStatistics(benchmark::State& state, bool recording) {
  orvane::recorder::AudioMediaService service;
  if (!Prepare(service, recording)) {
    state.SkipWithError("no recording: is a sound server running?");
    return;
  }
  std::string reply;
  for (auto _ : state) {
    for (const char* command : kStatistics) {
      benchmark::DoNotOptimize(service.SendString(command, &reply));
    }
  }
  // The 7 must match the number of entries in kStatistics, or the rate no longer counts commands.
  state.SetItemsProcessed(state.iterations() * 7);
}

// Counts messages instead of showing them; RunGetStatistics reads the count after its loop,
// outside the timing.
class CountingDialogs : public orvane::recorder::Dialogs {
 public:
  void ShowMessage(const std::string&) override { ++Messages; }
  int Messages = 0;
};

void RunGetStatistics(benchmark::State& state, bool recording) {
  orvane::recorder::AudioMediaService service;
  if (!Prepare(service, recording)) {
    state.SkipWithError("no recording: is a sound server running?");
    return;
  }
  CountingDialogs dialogs;
  orvane::recorder::RecordingState recordingState;
  // Declared last and so destroyed first, while the service, dialogs and state it was given still
  // exist.
  orvane::recorder::Capture capture(service, dialogs, recordingState);
  for (auto _ : state) {
    capture.GetStatistics();
    benchmark::DoNotOptimize(recordingState.StatisticsText.data());
  }
  if (dialogs.Messages != 0) state.SkipWithError("a statistics command failed");
}

void BM_Baseline_SevenCommandsOfAStoppedRecording(benchmark::State& state) {
  SendStatistics(state, false);
}
void BM_GetStatisticsOfAStoppedRecording(benchmark::State& state) {
  RunGetStatistics(state, false);
}
void BM_Baseline_SevenCommandsWhileRecording(benchmark::State& state) {
  SendStatistics(state, true);
}
void BM_GetStatisticsWhileRecording(benchmark::State& state) { RunGetStatistics(state, true); }

// Benchmarks run in the order registered, so each baseline is reported directly above the refresh
// it is compared with.
BENCHMARK(BM_Baseline_SevenCommandsOfAStoppedRecording);
BENCHMARK(BM_GetStatisticsOfAStoppedRecording);
BENCHMARK(BM_Baseline_SevenCommandsWhileRecording);
BENCHMARK(BM_GetStatisticsWhileRecording);

}  // namespace

BENCHMARK_MAIN();
