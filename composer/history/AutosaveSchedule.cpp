#include "history/AutosaveSchedule.h"

#include <algorithm>

namespace orvane::composer {

void AutosaveSchedule::Changed(int64_t nowMs) {
  if (!PendingSince) PendingSince = nowMs;
}

void AutosaveSchedule::Written(int64_t nowMs) {
  PendingSince.reset();
  LastWrite = nowMs;
}

void AutosaveSchedule::Saved() {
  PendingSince.reset();
  LastWrite.reset();
}

std::optional<int64_t> AutosaveSchedule::DueAt() const {
  if (!PendingSince) return std::nullopt;
  const int64_t first = *PendingSince + kFirstDelayMs;
  return LastWrite ? std::max(first, *LastWrite + kIntervalMs) : first;
}

bool AutosaveSchedule::IsDue(int64_t nowMs) const {
  const auto due = DueAt();
  return due && nowMs >= *due;
}

}  // namespace orvane::composer
