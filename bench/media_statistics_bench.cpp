// The seven commands of one statistics refresh, sent to the real media service: on a stopped
// recording, and while recording from the default input (needs a sound server).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "capture/service/AudioMediaService.h"

namespace {

const char* const kStatistics[] = {
    "set capture time format ms",    "status capture length",       "set capture time format bytes",
    "status capture length",         "status capture channels",     "status capture bitspersample",
    "status capture samplespersec",
};

bool Prepare(orvane::AudioMediaService& service, bool keepRecording) {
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
  orvane::AudioMediaService service;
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
  state.SetItemsProcessed(state.iterations() * 7);
}

void BM_StatisticsOfAStoppedRecording(benchmark::State& state) { SendStatistics(state, false); }
void BM_StatisticsWhileRecording(benchmark::State& state) { SendStatistics(state, true); }

BENCHMARK(BM_StatisticsOfAStoppedRecording);
BENCHMARK(BM_StatisticsWhileRecording);

}  // namespace

BENCHMARK_MAIN();
