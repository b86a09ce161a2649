#include "history/EditHistory.h"

#include <algorithm>

namespace orvane::composer {

EditHistory::EditHistory(std::size_t stepLimit) : Limit(std::max<std::size_t>(stepLimit, 1)) {
  Reset(Song());
}

void EditHistory::Reset(const Song& song) {
  UndoSteps.clear();
  RedoSteps.clear();
  Current.State = std::make_unique<SongSnapshot>(SongSnapshot::Of(song));
  Current.Revision = NextRevision++;
  SavedRevision = Current.Revision;
}

bool EditHistory::Record(const Song& song) {
  if (Current.State->Matches(song)) return false;
  RedoSteps.clear();
  // The oldest step's storage is reused, so that a full history allocates nothing per edit.
  std::unique_ptr<SongSnapshot> storage;
  if (UndoSteps.size() >= Limit) {
    storage = std::move(UndoSteps.front().State);
    UndoSteps.pop_front();
  }
  if (storage)
    *storage = SongSnapshot::Of(song);
  else
    storage = std::make_unique<SongSnapshot>(SongSnapshot::Of(song));
  UndoSteps.push_back(std::move(Current));
  Current = {std::move(storage), NextRevision++};
  return true;
}

bool EditHistory::Move(std::deque<Step>& from, std::deque<Step>& to, Song& song) {
  if (from.empty()) return false;
  to.push_back(std::move(Current));
  Current = std::move(from.back());
  from.pop_back();
  Current.State->ApplyTo(song);
  return true;
}

bool EditHistory::Undo(Song& song) { return Move(UndoSteps, RedoSteps, song); }

bool EditHistory::Redo(Song& song) { return Move(RedoSteps, UndoSteps, song); }

}  // namespace orvane::composer
