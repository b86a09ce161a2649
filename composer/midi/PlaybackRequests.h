#pragma once
// What other threads ask of one running PlaybackEngine::Run. Each playback gets its own, so a
// request meant for an old playback can never end a new one.
#include <atomic>

namespace orvane::composer {

struct PlaybackRequests {
  // The Stop button: one more column sounds, then the final wait and the note-offs.
  std::atomic<bool> Stop{false};
  // Exit, closing the window, or a new Play: no further column or wait; the sounding notes end
  // and Run returns at once.
  std::atomic<bool> EndNow{false};
};

}  // namespace orvane::composer
