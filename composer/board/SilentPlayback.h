#pragma once
// The playback side until a sound backend plugs in its own: nothing plays, so Play ends at once.
#include <functional>
#include <utility>

#include "board/PlaybackControls.h"

namespace orvane::composer {

class SilentPlayback : public PlaybackControls {
 public:
  explicit SilentPlayback(std::function<void()> finished) : finished_(std::move(finished)) {}
  void Play() override {
    if (finished_) finished_();
  }
  void Stop() override {}
  void PreviewInstrument() override {}

 private:
  std::function<void()> finished_;
};

}  // namespace orvane::composer
