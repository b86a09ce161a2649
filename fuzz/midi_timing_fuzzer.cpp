// libFuzzer target: any bytes as a MIDI file whose playing time is measured. Each input must give
// a length or a refusal; fuzz/run bounds the time (-timeout) and memory (-rss_limit_mb) of each.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "service/MidiFileTiming.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  std::int64_t milliseconds = -1;
  const bool timed = orvane::recorder::MidiFileMilliseconds(file, &milliseconds);
  if (milliseconds < 0 || (!timed && milliseconds != 0)) {
    std::fprintf(stderr, "midi_timing_fuzzer: %s with %lld ms\n", timed ? "timed" : "refused",
                 static_cast<long long>(milliseconds));
    std::abort();
  }
  return 0;
}
