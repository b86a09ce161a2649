// Whether playback runs. Play, Stop, the end of the song and closing the window all go through
// these two, so that the mouse, undo and the window's locks agree on one flag.
#include "core/Composer.h"

namespace orvane::composer {

bool Composer::StartPlayback() {
  if (IsPlaying) return false;
  IsPlaying = true;
  return true;
}

bool Composer::EndPlayback() {
  if (!IsPlaying) return false;
  IsPlaying = false;
  return true;
}

}  // namespace orvane::composer
