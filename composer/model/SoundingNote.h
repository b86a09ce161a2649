#pragma once
// Where a note-on went, so that its note-off goes to the same place whatever changed since.

namespace orvane::composer {

struct SoundingNote {
  int Channel = -1;  // 0..15, -1 when nothing sounds
  int Key = 0;       // 0..127
  bool Sounding() const { return Channel >= 0; }
};

}  // namespace orvane::composer
