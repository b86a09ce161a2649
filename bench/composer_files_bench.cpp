// The composer's file work on the largest song there is (8 tracks, every one of the 1001
// columns used, notes of 1 to 4 columns with changing instruments), each next to a baseline that
// moves the same bytes without the composer's work: what the parsing, encoding and safe
// replacement cost on top of plain file I/O.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "LargestSong.h"
#include "files/AtomicFile.h"
#include "files/MidiExport.h"
#include "files/SongFile.h"
#include "model/SongModel.h"

namespace {

using namespace orvane::composer;

// One flag for each of the 8 tracks, all set, so the MIDI export, its baseline and the in-memory
// build work on the same notes.
const TrackFlags kAllVisible{true, true, true, true, true, true, true, true};

Song FullSong() { return bench::LargestSong(); }

// The process id keeps two runs at the same time from writing each other's files, and the name
// keeps the benchmarks of one run apart.
std::string BenchPath(const char* name) {
  return "/tmp/orvane-bench-" + std::to_string(getpid()) + "-" + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Mode "wb" empties the file and writes straight to its final path. Nothing is synced, so the time
// can end with the bytes still in the system's cache.
void PlainWrite(const std::string& path, const void* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void BM_ReadSongFile(benchmark::State& state) {
  const std::string path = BenchPath("read.mia");
  // Written before the loop, so that making the file is not timed.
  WriteSongFile(FullSong(), path);
  Song song;
  for (auto _ : state) {
    const FileResult result = ReadSongFile(path, song);
    if (!result.Ok) state.SkipWithError("read failed");
    // Track 7, column 1000 is the last cell of the 8 x 1001 grid; using it keeps the compiler from
    // dropping the read as unused.
    benchmark::DoNotOptimize(song.NoteGrid[7][1000]);
  }
  std::remove(path.c_str());
}

void BM_Baseline_ReadSameBytes(benchmark::State& state) {
  const std::string path = BenchPath("raw.mia");
  // The composer's own writer makes this file too, so both read benchmarks go through the same
  // song's bytes.
  WriteSongFile(FullSong(), path);
  for (auto _ : state) benchmark::DoNotOptimize(ReadAll(path));
  std::remove(path.c_str());
}

void BM_WriteSongFile(benchmark::State& state) {
  const std::string path = BenchPath("write.mia");
  const Song song = FullSong();
  for (auto _ : state)
    if (!WriteSongFile(song, path).Ok) state.SkipWithError("write failed");
  std::remove(path.c_str());
}

void BM_Baseline_WriteSameBytesInPlace(benchmark::State& state) {
  const std::string path = BenchPath("plain.mia");
  // The text is made once, outside the loop, which leaves only opening, writing and closing the
  // file to be timed.
  const std::string text = SongFileText(FullSong());
  for (auto _ : state) PlainWrite(path, text.data(), text.size());
  std::remove(path.c_str());
}

void BM_WriteMidiFile(benchmark::State& state) {
  const std::string path = BenchPath("export.mid");
  const Song song = FullSong();
  for (auto _ : state)
    if (!WriteMidiFile(song, kAllVisible, path).Ok) state.SkipWithError("export failed");
  std::remove(path.c_str());
}

void BM_Baseline_WriteSameMidiBytesInPlace(benchmark::State& state) {
  const std::string path = BenchPath("plain.mid");
  // Encoding happens before the timing here; BM_BuildMidiImage times it alone, without file I/O.
  const auto image = BuildMidiImage(FullSong(), kAllVisible);
  for (auto _ : state) PlainWrite(path, image.data(), image.size());
  std::remove(path.c_str());
}

void BM_BuildMidiImage(benchmark::State& state) {
  const Song song = FullSong();
  // Declared outside the loop because each pass destroys its image, while the counter is set after
  // the last pass.
  size_t bytes = 0;
  for (auto _ : state) {
    const auto image = BuildMidiImage(song, kAllVisible);
    bytes = image.size();
    benchmark::DoNotOptimize(image.data());
  }
  state.counters["image_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_ReadSongFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_ReadSameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteSongFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_WriteSameBytesInPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteMidiFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_WriteSameMidiBytesInPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildMidiImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
