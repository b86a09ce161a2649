#include "midi/SongSounds.h"

#include "midi/ShortMessages.h"

namespace orvane::composer {

namespace {

void Add(SongSounds& sounds, int instrument) {
  if (instrument < 0 || instrument >= kInstrumentCount) return;
  if (instrument >= kFirstPercussionIndex)
    sounds.Percussion = true;
  else
    sounds.Programs.set(static_cast<size_t>(instrument));
}

}  // namespace

SongSounds SoundsOf(const Song& song) {
  SongSounds sounds;
  for (int t = 0; t < kTrackCount; ++t) {
    // The next note drawn, and the instrument box's preview, use it before any cell does.
    Add(sounds, song.TrackInstrument[t]);
    for (int c = 0; c < kColumnCount; ++c)
      if (HoldsNote(song.NoteGrid[t][c])) Add(sounds, song.InstrumentGrid[t][c]);
  }
  return sounds;
}

}  // namespace orvane::composer
