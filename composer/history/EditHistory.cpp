/*
 * Holds the current state outside both stacks: Record pushes it to the undo stack and takes a new
 * one, while Undo and Redo pass it through Move to the opposite stack.
 */
#include "history/EditHistory.h"

#include <algorithm>

namespace orvane::composer {

EditHistory::EditHistory(std::size_t stepLimit) : limit_(std::max<std::size_t>(stepLimit, 1)) {
  Reset(Song());
}

void EditHistory::Reset(const Song& song) {
  undoSteps_.clear();
  redoSteps_.clear();
  current_.State = std::make_unique<SongSnapshot>(SongSnapshot::Of(song));
  current_.Revision = nextRevision_++;
  savedRevision_ = current_.Revision;
}

bool EditHistory::Record(const Song& song) {
  if (current_.State->Matches(song)) return false;
  // Clearing redo first leaves undoSteps_ as the only stack to count against the limit.
  redoSteps_.clear();
  // The oldest step's storage is reused, so that a full history allocates nothing per edit.
  std::unique_ptr<SongSnapshot> storage;
  if (undoSteps_.size() >= limit_) {
    storage = std::move(undoSteps_.front().State);
    undoSteps_.pop_front();
  }
  if (storage)
    *storage = SongSnapshot::Of(song);
  else
    storage = std::make_unique<SongSnapshot>(SongSnapshot::Of(song));
  undoSteps_.push_back(std::move(current_));
  // Revision numbers are not reused, so a saved state dropped with the redo steps can never match
  // again.
  current_ = {std::move(storage), nextRevision_++};
  return true;
}

bool EditHistory::Move(std::deque<Step>& from, std::deque<Step>& to, Song& song) {
  if (from.empty()) return false;
  // One step goes in and one comes out, so the stacks' combined size stays the same.
  to.push_back(std::move(current_));
  current_ = std::move(from.back());
  from.pop_back();
  current_.State->ApplyTo(song);
  return true;
}

bool EditHistory::Undo(Song& song) { return Move(undoSteps_, redoSteps_, song); }

bool EditHistory::Redo(Song& song) { return Move(redoSteps_, undoSteps_, song); }

}  // namespace orvane::composer
