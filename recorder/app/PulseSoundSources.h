#pragma once
// The sound server's capture sources, asked with libpulse's introspection, which PulseAudio and
// PipeWire's Pulse server both answer. Each List connects afresh, so sources plugged in or
// removed since are seen, and gives up after a deadline: a server that does not answer (stopped,
// or hanging) holds the caller up no longer than that, and there is then no list.
#include <chrono>

#include "capture/SoundSources.h"

namespace orvane::recorder {

class PulseSoundSources : public SoundSources {
 public:
  // A local server answers within milliseconds; this is for one that is busy or hangs.
  static constexpr std::chrono::milliseconds kDeadline{1000};

  explicit PulseSoundSources(std::chrono::milliseconds deadline = kDeadline)
      : deadline_(deadline) {}

  // Any thread; each call has its own connection and main loop.
  std::optional<std::vector<SoundSource>> List() override;

 private:
  std::chrono::milliseconds deadline_;
};

}  // namespace orvane::recorder
