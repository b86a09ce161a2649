#pragma once
// What the track panel shows after the edit track was chosen.

namespace orvane::composer {

struct TrackChoice {
  bool Chosen = false;         // false: the track cannot be the edit track (hidden, or not 0..7)
  int InstrumentBoxIndex = 0;  // the entry the instrument box now shows, 0..174
  bool Preview = false;        // play the 250 ms preview tone (StartPreview / EndPreview)
  bool operator==(const TrackChoice&) const = default;
};

}  // namespace orvane::composer
