/*
 * Works out the next recovery write from the first pending change and the last write, both
 * optional.
 */
#include "history/AutosaveSchedule.h"

#include <algorithm>

namespace orvane::composer {

void AutosaveSchedule::Changed(int64_t nowMs) {
  // Later changes keep the first time, so steady editing cannot put the write off.
  if (!pendingSince_) pendingSince_ = nowMs;
}

void AutosaveSchedule::Written(int64_t nowMs) {
  pendingSince_.reset();
  lastWrite_ = nowMs;
}

void AutosaveSchedule::Saved() {
  pendingSince_.reset();
  lastWrite_.reset();
}

std::optional<int64_t> AutosaveSchedule::DueAt() const {
  if (!pendingSince_) return std::nullopt;
  const int64_t first = *pendingSince_ + kFirstDelayMs;
  // Written at 0 and changed at 10000: max(15000, 30000) gives 30000.
  return lastWrite_ ? std::max(first, *lastWrite_ + kIntervalMs) : first;
}

bool AutosaveSchedule::IsDue(int64_t nowMs) const {
  const auto due = DueAt();
  return due && nowMs >= *due;
}

}  // namespace orvane::composer
