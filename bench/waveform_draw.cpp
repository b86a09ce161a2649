// Drawing the main window's waveform of a one-hour take beside that of a one-second take, 44100
// Hz 16-bit stereo: the peaks the spool kept while recording, asked for the window's columns,
// and the picture drawn from them. Both should cost the same: nothing reads the samples again.
// Widgets on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "app/WaveformView.h"
#include "service/PeakSummary.h"

namespace {

using orvane::recorder::PcmFormat;
using orvane::recorder::PeakSummary;
using orvane::recorder::WaveformView;

const PcmFormat kCd{2, 16, 44100};

// A summary as the spool keeps it after `seconds` of a tone that swells and fades.
std::unique_ptr<PeakSummary> Take(int seconds) {
  auto summary = std::make_unique<PeakSummary>(kCd);
  std::vector<std::int16_t> second(static_cast<std::size_t>(kCd.samplesPerSecond) * 2);
  for (int s = 0; s < seconds; ++s) {
    const double swell = 0.5 + 0.5 * std::sin(s * 0.05);
    for (int i = 0; i < kCd.samplesPerSecond; ++i) {
      const auto value = static_cast<std::int16_t>(
          30000 * swell * std::sin(2 * std::numbers::pi * 440 * i / kCd.samplesPerSecond));
      second[2 * static_cast<std::size_t>(i)] = second[2 * static_cast<std::size_t>(i) + 1] = value;
    }
    summary->Add(second.data(), second.size() * sizeof(std::int16_t));
  }
  return summary;
}

void DrawWaveform(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  static std::unique_ptr<PeakSummary> hour;
  static std::unique_ptr<PeakSummary> second;
  std::unique_ptr<PeakSummary>& summary = seconds >= 3600 ? hour : second;
  if (!summary) summary = Take(seconds);
  WaveformView view(nullptr);
  const auto columns = static_cast<std::size_t>(view.Columns());
  const int lengthMs = seconds * 1000;
  for (auto _ : state) {
    const std::vector<std::uint16_t> peaks = summary->Columns(0, summary->Frames(), columns);
    view.ShowPeaks(std::vector<int>(peaks.begin(), peaks.end()), lengthMs);
    benchmark::DoNotOptimize(view.Image().constBits());
  }
  state.SetLabel(std::to_string(seconds) + " s take, " + std::to_string(columns) + " columns");
}

BENCHMARK(DrawWaveform)->Arg(1)->Arg(3600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
