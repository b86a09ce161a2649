#include <mutex>

#include "core/Composer.h"

namespace orvane::composer {

namespace {

bool Restore(Composer& composer, bool redo) {
  if (composer.IsPlaying) return false;
  // A change that no handler recorded yet becomes a step of its own instead of being lost.
  composer.History.Record(composer);
  {
    std::lock_guard<std::mutex> lock(composer.SongLock);
    if (!(redo ? composer.History.Redo(composer) : composer.History.Undo(composer))) return false;
  }
  composer.SetTempo(composer.Tempo);
  composer.FindSongEnd();
  // The instrument box and the edit track's channel follow the restored track instrument, as
  // after opening a song; the box's own handler would rewrite the selected cells.
  if (composer.TrackInstrument[composer.EditTrack] != composer.InstrumentBoxIndex)
    composer.TakeEditTrackInstrument();
  return true;
}

}  // namespace

bool Composer::RecordEdit() { return History.Record(*this); }

bool Composer::UndoEdit() { return Restore(*this, false); }

bool Composer::RedoEdit() { return Restore(*this, true); }

}  // namespace orvane::composer
