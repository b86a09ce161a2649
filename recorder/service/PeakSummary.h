#pragma once
// The peaks of a recording, kept as it is written so that a waveform of any stretch of it, an
// hour or a second, is drawn without reading the samples again. Frames are summed up in blocks
// of kBlockFrames; each level above holds the larger peak of two neighbours below, so the peak of
// any run of blocks is found from a few entries (about twice the levels), whatever its length.
//
// Peaks are on InputLevel's 16-bit scale (0..kFullScale), every channel folded into one. One
// thread writes while others read; both lock briefly.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "service/PcmFormat.h"

namespace orvane::recorder {

class PeakSummary {
 public:
  static constexpr std::uint64_t kBlockFrames = 512;

  explicit PeakSummary(const PcmFormat& format = {}) : format_(format) {}

  // Starts afresh for samples of `format`.
  void Reset(const PcmFormat& format);
  // Takes the next `bytes` bytes of samples; a frame split between calls is joined.
  void Add(const void* pcm, std::size_t bytes);
  // Forgets everything from frame `frames` on; the part of the last block that stays must then
  // be given again with Add (the summary keeps peaks, not samples).
  void Truncate(std::uint64_t frames);
  std::uint64_t Frames() const;
  PcmFormat Format() const;

  // The peaks of `columns` equal stretches of frames [first, end): each the largest sample
  // magnitude of the blocks that stretch touches. Columns past the frames taken read 0.
  std::vector<std::uint16_t> Columns(std::uint64_t first, std::uint64_t end,
                                     std::size_t columns) const;

 private:
  // The peak of blocks [from, to) of level 0, the block in progress included.
  std::uint16_t BlockPeak(std::uint64_t from, std::uint64_t to) const;
  void AddFrame(std::uint16_t peak);

  mutable std::mutex mutex_;
  PcmFormat format_;
  std::vector<std::vector<std::uint16_t>> levels_;  // complete blocks; level k: 2^k blocks each
  std::uint16_t partialPeak_ = 0;                   // the block in progress
  std::uint64_t frames_ = 0;
  std::vector<std::uint8_t> pending_;  // a frame not yet whole
};

}  // namespace orvane::recorder
