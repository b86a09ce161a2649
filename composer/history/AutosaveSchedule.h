#pragma once
// When the song is due to be written to its recovery file. The first unsaved change is written
// kFirstDelayMs after it; while changes go on, writes follow each other no closer than
// kIntervalMs. Times are milliseconds of one steady clock.
#include <cstdint>
#include <optional>

namespace orvane::composer {

class AutosaveSchedule {
 public:
  static constexpr int64_t kFirstDelayMs = 5000;  // at most 10 s of work at risk after a save
  static constexpr int64_t kIntervalMs = 30000;

  // The song changed and the change is not in the recovery file yet.
  void Changed(int64_t nowMs);
  // A write of the song as it was at nowMs began; changes after it are pending again.
  void Written(int64_t nowMs);
  // The song was saved, or replaced by one with nothing unsaved: nothing is pending and the
  // next change counts as a first one.
  void Saved();
  // The pending change needs no write after all (undone back to the saved song).
  void Cancel() { pendingSince_.reset(); }

  bool IsPending() const { return pendingSince_.has_value(); }
  // When the pending change is due to be written; empty when nothing is pending.
  std::optional<int64_t> DueAt() const;
  bool IsDue(int64_t nowMs) const;

 private:
  std::optional<int64_t> pendingSince_;  // the first change since the last write or save
  std::optional<int64_t> lastWrite_;     // since the last save
};

}  // namespace orvane::composer
