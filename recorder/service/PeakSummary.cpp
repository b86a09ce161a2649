/*
 * Builds a pyramid of block peaks while samples arrive and answers waveform queries from it. Add
 * cuts the bytes into frames, AddFrame folds them into the current block and passes complete
 * blocks up the levels, and Columns turns frame ranges into block ranges for BlockPeak. Each level
 * holds half as many entries as the one below, rounded down. AddFrame and BlockPeak take no lock
 * themselves and rely on their caller holding mutex_.
 */
#include "service/PeakSummary.h"

#include <algorithm>
#include <cstdlib>

#include "service/InputLevel.h"

namespace orvane::recorder {

void PeakSummary::Reset(const PcmFormat& format) {
  const std::lock_guard lock(mutex_);
  format_ = format;
  levels_.clear();
  partialPeak_ = 0;
  frames_ = 0;
  pending_.clear();
}

void PeakSummary::Add(const void* pcm, std::size_t bytes) {
  const std::lock_guard lock(mutex_);
  const auto align = static_cast<std::size_t>(format_.BlockAlign());
  const auto* data = static_cast<const std::uint8_t*>(pcm);
  std::size_t at = 0;
  if (!pending_.empty()) {
    const std::size_t part = std::min(bytes, align - pending_.size());
    pending_.insert(pending_.end(), data, data + part);
    at = part;
    // Still not a whole frame: the bytes wait for the next call.
    if (pending_.size() < align) return;
    AddFrame(static_cast<std::uint16_t>(PcmPeak(pending_.data(), 1, format_)));
    pending_.clear();
  }
  for (; at + align <= bytes; at += align) {
    AddFrame(static_cast<std::uint16_t>(PcmPeak(data + at, 1, format_)));
  }
  pending_.assign(data + at, data + bytes);
}

void PeakSummary::AddFrame(std::uint16_t peak) {
  partialPeak_ = std::max(partialPeak_, peak);
  ++frames_;
  if (frames_ % kBlockFrames != 0) return;
  // A block is complete: it goes up as far as it completes pairs.
  std::uint16_t value = partialPeak_;
  partialPeak_ = 0;
  for (std::size_t level = 0;; ++level) {
    if (levels_.size() == level) levels_.emplace_back();
    std::vector<std::uint16_t>& entries = levels_[level];
    entries.push_back(value);
    // An odd count means the new entry has no partner yet. The fourth block, for example,
    // completes a pair on level 0 and another on level 1, then stops as the first entry of level
    // 2.
    if (entries.size() % 2 != 0) break;
    value = std::max(entries[entries.size() - 2], entries.back());
  }
}

// Cuts back to a block boundary, because a partial block's peak cannot be recovered. Truncating
// 2000 frames to 1300 keeps 2 blocks on level 0 and 1 on level 1, and Frames() then gives 1024,
// the frame from which samples must be added again.
void PeakSummary::Truncate(std::uint64_t frames) {
  const std::lock_guard lock(mutex_);
  if (frames >= frames_) return;
  std::uint64_t blocks = frames / kBlockFrames;
  for (auto& entries : levels_) {
    entries.resize(std::min<std::uint64_t>(entries.size(), blocks));
    blocks /= 2;
  }
  partialPeak_ = 0;
  frames_ = frames - frames % kBlockFrames;
  pending_.clear();
}

std::uint64_t PeakSummary::Frames() const {
  const std::lock_guard lock(mutex_);
  return frames_;
}

PcmFormat PeakSummary::Format() const {
  const std::lock_guard lock(mutex_);
  return format_;
}

std::uint16_t PeakSummary::BlockPeak(std::uint64_t from, std::uint64_t to) const {
  std::uint16_t peak = 0;
  const std::uint64_t complete = levels_.empty() ? 0 : levels_[0].size();
  if (to > complete) {
    // The block in progress has the index `complete` and is on no level, so its peak is taken
    // separately.
    if (from <= complete && frames_ % kBlockFrames != 0) peak = partialPeak_;
    to = complete;
  }
  // Up the levels, taking the odd ends of the range at each.
  for (std::size_t level = 0; from < to && level < levels_.size(); ++level) {
    const std::vector<std::uint16_t>& entries = levels_[level];
    // An odd start or end has its partner outside the range, so it is taken here and the rest is
    // left to the level above. Blocks [1, 6) need entry 1 of level 0, then entries 1 and 2 of
    // level 1.
    if (from % 2 != 0) peak = std::max(peak, entries[from++]);
    if (to % 2 != 0) peak = std::max(peak, entries[--to]);
    from /= 2;
    to /= 2;
  }
  return peak;
}

std::vector<std::uint16_t> PeakSummary::Columns(std::uint64_t first, std::uint64_t end,
                                                std::size_t columns) const {
  const std::lock_guard lock(mutex_);
  std::vector<std::uint16_t> peaks(columns, 0);
  if (end <= first || columns == 0) return peaks;
  const std::uint64_t span = end - first;
  for (std::size_t i = 0; i < columns; ++i) {
    const std::uint64_t from = first + span * i / columns;
    std::uint64_t to = first + span * (i + 1) / columns;
    // With more columns than frames, each column still covers at least one frame, up to the frames
    // taken so far.
    to = std::min(std::max(to, from + 1), frames_);
    if (from >= to) continue;
    // The end is rounded up, so frames 500 to 600 read blocks 0 and 1.
    peaks[i] = BlockPeak(from / kBlockFrames, (to + kBlockFrames - 1) / kBlockFrames);
  }
  return peaks;
}

}  // namespace orvane::recorder
