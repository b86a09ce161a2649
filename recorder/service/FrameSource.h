#pragma once
// Something that renders sound in place of the audio input: the sequencer plays into a
// recording through this.
#include <cstddef>

namespace orvane::recorder {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Renders the next `frames` stereo frames, -1..1; silence once finished. Called by one audio
  // or worker thread at a time.
  virtual void Render(float* left, float* right, std::size_t frames) = 0;
  // True once the source has nothing more to play. Any thread.
  virtual bool Finished() const = 0;
};

}  // namespace orvane::recorder
