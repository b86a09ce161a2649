#pragma once
// The sounds a song can call for: which General MIDI programs its tracks use and whether any
// track uses a percussion sound (every percussion sound is a key of the one drum kit on MIDI
// channel 10). An output that loads its instruments only on demand keeps these ready, so that
// no note of the song waits for them.
#include <bitset>

#include "model/SongModel.h"

namespace orvane::composer {

struct SongSounds {
  std::bitset<128> Programs;  // program 0..127
  bool Percussion = false;
  bool operator==(const SongSounds&) const = default;
};

// Every track, shown or hidden: the instrument of each note cell (first and held columns) and
// each track's instrument for the next note drawn. Indices outside the instrument list (a
// damaged file) call for nothing.
SongSounds SoundsOf(const Song& song);

}  // namespace orvane::composer
