#pragma once
// Undo and redo of song edits as a stack of whole-song snapshots. The history keeps the song as
// it was after the last recorded edit; Record compares the song with it, so that a handler only
// has to call Record after its core call, and a command that changed nothing (a Cut without a
// selection, a tempo bar set to its own value) adds no step. What is not in a snapshot (view,
// selection, start position, hidden tracks, edit track) is never undone.
//
// Memory: at most StepLimit() snapshots between the undo and the redo stack together, plus the
// current one: (200 + 1) x 32 KB, about 6.4 MB.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "history/SongSnapshot.h"

namespace orvane::composer {

constexpr std::size_t kUndoStepLimit = 200;

class EditHistory {
 public:
  explicit EditHistory(std::size_t stepLimit = kUndoStepLimit);

  // Forgets every step; song becomes the current, unmodified state.
  void Reset(const Song& song);

  // Adds one undo step when song differs from the current state, dropping the redo steps and,
  // past the limit, the oldest step. Returns true when a step was added.
  bool Record(const Song& song);

  // Replace song's grids, track instruments and tempo with the state before (after) the current
  // one. Return false, changing nothing, when there is no such state.
  bool Undo(Song& song);
  bool Redo(Song& song);

  bool CanUndo() const { return !undoSteps_.empty(); }
  bool CanRedo() const { return !redoSteps_.empty(); }
  std::size_t UndoCount() const { return undoSteps_.size(); }
  std::size_t RedoCount() const { return redoSteps_.size(); }
  std::size_t StepLimit() const { return limit_; }

  // Every distinct recorded state gets its own number; undo and redo bring the number back.
  uint64_t Revision() const { return current_.Revision; }

  // Whether the current state differs from the one marked saved (a save, an opened song, a new
  // song). Undoing back to that state makes the song unmodified again.
  bool IsModified() const { return current_.Revision != savedRevision_; }
  void MarkSaved() { savedRevision_ = current_.Revision; }
  void MarkModified() { savedRevision_ = kNoRevision; }

  const SongSnapshot& CurrentState() const { return *current_.State; }

 private:
  static constexpr uint64_t kNoRevision = 0;

  struct Step {
    std::unique_ptr<SongSnapshot> State;
    uint64_t Revision = kNoRevision;
  };

  bool Move(std::deque<Step>& from, std::deque<Step>& to, Song& song);

  std::size_t limit_;
  std::deque<Step> undoSteps_;  // oldest first
  std::deque<Step> redoSteps_;  // the next redo last
  Step current_;
  uint64_t nextRevision_ = 1;
  uint64_t savedRevision_ = kNoRevision;
};

}  // namespace orvane::composer
