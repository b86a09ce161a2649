// The board's drawing and the window's start beside their baselines, in one run:
//   full RedrawBoard of a 3841 x 2081 board, every cell of every track holding a note, beside
//   a plain copy of the same frame; one drag step of a note being drawn. The window's start is
//   measured per process by bench_composer_window_start. CPU times are of the whole process,
//   so that work Qt hands to its own threads is counted.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstring>

#include "board/BoardPainter.h"

using namespace orvane::composer;

namespace {

constexpr int kLastColumn = 239;  // W = 16 * 239 + 17 = 3841
constexpr int kLastRow = 129;     // H = 16 * 129 + 17 = 2081

struct FullBoard {
  Composer Song;
  BoardPainter Painter;
  std::vector<bool> Sharp;
  FullBoard() {
    Painter.Resize(kLastColumn, kLastRow);
    Song.ScrollColumn = 0;
    Song.LastViewColumn = kLastColumn;
    Song.ViewEndColumn = kLastColumn;
    Song.TopRow = 0;
    Song.StartColumn = 17;
    Song.SelStart = 10;
    Song.SelEnd = 200;
    for (int t = 0; t < kTrackCount; ++t)
      for (int c = 0; c < kColumnCount; ++c) {
        Song.NoteGrid[t][c] = static_cast<int16_t>((c * 7 + t * 16) % kRowCount);
        Song.InstrumentGrid[t][c] = 0;
      }
    Sharp.resize(kLastRow + 1);
    for (int r = 0; r <= kLastRow; ++r) Sharp[r] = r < kRowCount && IsSharpRow(r);
  }
};

void BM_RedrawBoardFull(benchmark::State& state) {
  FullBoard board;
  board.Song.UseAlphaBlending = state.range(0) != 0;
  for (auto _ : state) {
    board.Painter.RedrawBoard(board.Song, board.Sharp);
    benchmark::DoNotOptimize(board.Painter.Image().constBits());
  }
  state.SetLabel(board.Song.UseAlphaBlending ? "blended tints" : "hatched tints");
}
BENCHMARK(BM_RedrawBoardFull)
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_PlainCopyOfTheFrame(benchmark::State& state) {
  FullBoard board;
  board.Painter.RedrawBoard(board.Song, board.Sharp);
  QImage target(board.Painter.Image().size(), QImage::Format_RGB32);
  for (auto _ : state) {
    std::memcpy(target.bits(), board.Painter.Image().constBits(), size_t(target.sizeInBytes()));
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_PlainCopyOfTheFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_DragStepOfANoteBeingDrawn(benchmark::State& state) {
  FullBoard board;
  board.Painter.RedrawBoard(board.Song, board.Sharp);
  board.Painter.GetRow(40);
  int drag = 10;
  for (auto _ : state) {
    board.Painter.PutRow(40);
    benchmark::DoNotOptimize(board.Painter.DrawNoteFrame(10, drag, 40, TrackColor(0)));
    drag = drag == kLastColumn ? 10 : drag + 1;
  }
}
BENCHMARK(BM_DragStepOfANoteBeingDrawn)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
