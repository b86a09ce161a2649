#pragma once
// The playback side until a sound backend plugs in its own: nothing plays, so Play ends at once.
#include <functional>

#include "board/PlaybackControls.h"

namespace orvane::composer {

class SilentPlayback : public PlaybackControls {
 public:
  explicit SilentPlayback(std::function<void()> finished) : Finished(std::move(finished)) {}
  void Play() override {
    if (Finished) Finished();
  }
  void Stop() override {}
  void PreviewInstrument() override {}

 private:
  std::function<void()> Finished;
};

}  // namespace orvane::composer
