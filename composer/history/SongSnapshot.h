#pragma once
// The part of a song that an edit can change and undo brings back: both grids, the track
// instruments and the tempo, about 32 KB. SongEnd is left out: it follows the hidden tracks,
// which are no part of an edit, and is found again after a restore.
#include <array>
#include <cstdint>

#include "model/SongModel.h"

namespace orvane::composer {

struct SongSnapshot {
  Grid NoteGrid;
  Grid InstrumentGrid;
  std::array<int16_t, kTrackCount> TrackInstrument{};
  int16_t Tempo = 120;  // beats per minute, 20..300

  static SongSnapshot Of(const Song& song);
  void ApplyTo(Song& song) const;  // leaves SongEnd alone
  bool Matches(const Song& song) const;
  bool operator==(const SongSnapshot&) const = default;
};

}  // namespace orvane::composer
