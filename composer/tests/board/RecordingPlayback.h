#pragma once
// PlaybackControls for window tests: counts what the window asked and plays nothing.
#include "board/PlaybackControls.h"

namespace orvane::composer::test {

class RecordingPlayback : public PlaybackControls {
 public:
  void Play() override { ++Plays; }
  void Stop() override { ++Stops; }
  void PreviewInstrument() override { ++Previews; }
  void EndNow() override { ++Ends; }
  int Plays = 0, Stops = 0, Previews = 0, Ends = 0;
};

}  // namespace orvane::composer::test
