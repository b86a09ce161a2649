#pragma once
// Where a FrameSource is plugged into a recording in place of the audio input. The UI thread
// plugs and unplugs; the recording's writer thread renders. Once a source has played into a
// recording, the rest of that recording stays the source's (silence after it is unplugged), so
// live input never mixes into a recording made from a MIDI file.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "service/FrameSource.h"
#include "service/PcmFormat.h"

namespace orvane::recorder {

class SourceSlot {
 public:
  void Attach(FrameSource* source);
  // Returns only when the writer thread no longer uses the source.
  void Detach();
  bool HasSource();
  // A new recording run starts: the input is used again unless a source is plugged in.
  void BeginRecording();

  // Writer thread: overwrites `pcm` (frames of `format`) with the source's sound and returns
  // true, or returns false when the input is to be kept.
  bool Render(std::uint8_t* pcm, std::size_t frames, const PcmFormat& format);

 private:
  std::mutex mutex_;
  FrameSource* source_ = nullptr;
  bool used_ = false;
  std::vector<float> left_;
  std::vector<float> right_;
};

}  // namespace orvane::recorder
