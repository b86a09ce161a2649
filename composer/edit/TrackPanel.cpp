// The track panel: which track is edited and which tracks are hidden.
#include "core/Composer.h"

namespace orvane::composer {

TrackChoice Composer::ChooseEditTrack(int track) {
  if (track < 0 || track >= kTrackCount || !TrackVisible[track])
    return {false, InstrumentBoxIndex, false};
  EditTrack = static_cast<int16_t>(track);
  CurrentChannel = static_cast<int16_t>(track);
  int instrument = TrackInstrument[track];
  if (instrument < 0 || instrument >= kInstrumentCount) instrument = 0;
  SelectInstrument(instrument);
  // The box reacts only when its entry changes, as a user's choice would.
  bool preview = false;
  if (instrument != InstrumentBoxIndex) preview = ChooseInstrument(instrument);
  return {true, InstrumentBoxIndex, preview};
}

bool Composer::SetTrackHidden(int track, bool hidden) {
  if (track < 0 || track >= kTrackCount) return false;
  if (hidden && track == EditTrack) return false;
  if (TrackVisible[track] == !hidden) return false;
  std::lock_guard lock(SongLock);
  TrackVisible[track] = !hidden;
  return true;
}

}  // namespace orvane::composer
