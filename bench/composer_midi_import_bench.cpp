// The composer's MIDI import of a 1 MB Standard MIDI File, beside reading the same bytes with
// plain file I/O: what parsing, pairing notes and laying them out on the tracks cost on top.
// The file is made here, the same every run: a conductor chunk and 15 chunks on channels 1 to
// 16 (channel 10 percussion), running status, three-note chords, pitch bend between notes, and
// program changes; at 480 ticks per quarter note part of it lies past column 1000.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "files/MidiImport.h"
#include "model/SongModel.h"

namespace {

using namespace orvane::composer;

constexpr std::size_t kFileBytes = 1 << 20;
constexpr int kChunks = 16;
constexpr uint16_t kDivision = 480;

void BigEndian(std::vector<uint8_t>& out, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void VariableLength(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[4];
  int n = 0;
  do {
    groups[n++] = value & 0x7F;
    value >>= 7;
  } while (value != 0 && n < 4);
  while (n > 1) out.push_back(groups[--n] | 0x80);
  out.push_back(groups[0]);
}

std::vector<uint8_t> ChunkEvents(int channel, std::size_t bytes, std::mt19937& random) {
  std::vector<uint8_t> events = {0x00, static_cast<uint8_t>(0xC0 + channel),
                                 static_cast<uint8_t>(random() % 128)};
  events.reserve(bytes);
  while (events.size() + 32 < bytes) {
    const uint8_t root = static_cast<uint8_t>(36 + random() % 48);
    events.insert(events.end(), {0x00, static_cast<uint8_t>(0x90 + channel), root, 100});
    // Running status for the rest of the chord and its note-offs (velocity 0).
    events.insert(events.end(), {0x00, static_cast<uint8_t>(root + 4), 90, 0x00,
                                 static_cast<uint8_t>(root + 7), 80});
    VariableLength(events, 60 + random() % 180);
    events.insert(events.end(), {static_cast<uint8_t>(0xE0 + channel), 0x00,
                                 static_cast<uint8_t>(random() % 128)});
    VariableLength(events, 60 + random() % 180);
    events.insert(events.end(),
                  {static_cast<uint8_t>(0x90 + channel), root, 0, 0x00,
                   static_cast<uint8_t>(root + 4), 0, 0x00, static_cast<uint8_t>(root + 7), 0});
  }
  events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
  return events;
}

std::vector<uint8_t> MegabyteFile() {
  std::mt19937 random(11);
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
  BigEndian(file, 6, 4);
  BigEndian(file, 1, 2);
  BigEndian(file, kChunks, 2);
  BigEndian(file, kDivision, 2);
  const std::vector<std::vector<uint8_t>> chunks = [&random] {
    std::vector<std::vector<uint8_t>> made;
    made.push_back({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00});
    const std::size_t each = (kFileBytes - 14 - 8 * kChunks - made[0].size()) / (kChunks - 1);
    for (int c = 1; c < kChunks; ++c) made.push_back(ChunkEvents(c - 1, each, random));
    return made;
  }();
  for (const std::vector<uint8_t>& events : chunks) {
    for (const char c : std::string_view("MTrk")) file.push_back(static_cast<uint8_t>(c));
    BigEndian(file, static_cast<uint32_t>(events.size()), 4);
    file.insert(file.end(), events.begin(), events.end());
  }
  return file;
}

// The file on disk for as long as the benchmarks run.
class BenchFile {
 public:
  BenchFile()
      : Path("/tmp/orvane-bench-" + std::to_string(getpid()) + "-import.mid"),
        Bytes(MegabyteFile()) {
    std::ofstream(Path, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()),
               static_cast<std::streamsize>(Bytes.size()));
  }
  ~BenchFile() { std::remove(Path.c_str()); }
  const std::string Path;
  const std::vector<uint8_t> Bytes;
};

const BenchFile& File() {
  static const BenchFile file;
  return file;
}

void BM_ImportMidiFile(benchmark::State& state) {
  Song song;
  std::size_t warnings = 0;
  for (auto _ : state) {
    const MidiImportResult result = ImportMidiFile(File().Path, song);
    if (!result.Ok) state.SkipWithError(result.Message.c_str());
    warnings = result.Warnings.size();
    benchmark::DoNotOptimize(song.NoteGrid[7][1000]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().Bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(File().Bytes.size());
  state.counters["warnings"] = static_cast<double>(warnings);
}

void BM_Baseline_ReadSameBytes(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(File().Path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().Bytes.size()));
}

// The import without the file: parsing and laying out alone.
void BM_ImportMidiBytes(benchmark::State& state) {
  Song song;
  for (auto _ : state) {
    if (!ImportMidiBytes(File().Bytes, song).Ok) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(song.NoteGrid[7][1000]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * File().Bytes.size()));
}

BENCHMARK(BM_ImportMidiFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_ReadSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMidiBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
