// Undo and autosave on the largest song there is (8 tracks, every one of the 1001 columns
// used), each next to a plain copy of the same song data: what one undo step, one recorded edit
// and one recovery write cost, and what the window's thread spends before a write goes to the
// writer thread.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "LargestSong.h"
#include "files/RecoveryFile.h"
#include "files/SongFile.h"
#include "history/EditHistory.h"
#include "model/SongModel.h"

namespace {

using namespace orvane::composer;

Song FullSong() { return bench::LargestSong(); }

// The baseline: the song's data copied once, as any snapshot must at least do.
void BM_PlainCopyOfTheSong(benchmark::State& state) {
  const auto song = std::make_unique<Song>(FullSong());
  auto copy = std::make_unique<Song>();
  for (auto _ : state) {
    *copy = *song;
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = sizeof(Song);
}

// One edit recorded into a full history (the oldest step is dropped and its storage reused).
void BM_RecordOneEditIntoAFullHistory(benchmark::State& state) {
  auto song = std::make_unique<Song>(FullSong());
  EditHistory history;
  for (std::size_t i = 0; i <= history.StepLimit(); ++i) {
    song->NoteGrid[0][i % kColumnCount] ^= 1;
    history.Record(*song);
  }
  int column = 0;
  for (auto _ : state) {
    song->NoteGrid[3][column] ^= 1;
    column = (column + 1) % kColumnCount;
    benchmark::DoNotOptimize(history.Record(*song));
  }
  state.counters["steps kept"] = static_cast<double>(history.UndoCount());
  state.counters["history MB"] =
      static_cast<double>((history.StepLimit() + 1) * sizeof(SongSnapshot)) / (1024.0 * 1024.0);
}

// One undo step and its redo, taken in turn, on a full history.
void BM_UndoOneStep(benchmark::State& state) {
  auto song = std::make_unique<Song>(FullSong());
  EditHistory history;
  for (std::size_t i = 0; i < history.StepLimit(); ++i) {
    song->NoteGrid[1][i % kColumnCount] ^= 1;
    history.Record(*song);
  }
  bool undo = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize(undo ? history.Undo(*song) : history.Redo(*song));
    undo = !undo;
  }
}

// What the window's thread does for an autosave: the copy handed to the writer thread.
void BM_AutosaveOnTheWindowThread(benchmark::State& state) {
  const auto song = std::make_unique<Song>(FullSong());
  for (auto _ : state) {
    auto copy = std::make_shared<const Song>(*song);
    benchmark::DoNotOptimize(copy.get());
  }
}

// The writer thread's part: the song file and its owner file, each written whole and synced.
void BM_AutosaveOnTheWriterThread(benchmark::State& state) {
  const auto song = std::make_unique<Song>(FullSong());
  const std::string folder = "/tmp/orvane-bench-history-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + RecoveryFileName(getpid(), 1);
  for (auto _ : state) {
    const FileResult result = WriteRecoveryFile(path, *song, {getpid(), "/home/someone/song.mia"});
    if (!result.Ok) state.SkipWithError(result.Message.c_str());
  }
  state.counters["file bytes"] = static_cast<double>(SongFileText(*song).size());
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_PlainCopyOfTheSong);
BENCHMARK(BM_RecordOneEditIntoAFullHistory);
BENCHMARK(BM_UndoOneStep);
BENCHMARK(BM_AutosaveOnTheWindowThread);
BENCHMARK(BM_AutosaveOnTheWriterThread)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
