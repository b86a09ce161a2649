/*
 * Overwrites blocks of a recording with a plugged-in source's sound, holding one mutex for the
 * whole of each block, so that Detach waits out a block being rendered.
 */
#include "service/SourceSlot.h"

#include "service/PcmEncoding.h"

namespace orvane::recorder {

void SourceSlot::Attach(FrameSource* source) {
  std::lock_guard lock(mutex_);
  source_ = source;
}

void SourceSlot::Detach() {
  std::lock_guard lock(mutex_);
  source_ = nullptr;
}

bool SourceSlot::HasSource() {
  std::lock_guard lock(mutex_);
  return source_ != nullptr;
}

void SourceSlot::BeginRecording() {
  std::lock_guard lock(mutex_);
  used_ = false;
}

bool SourceSlot::Render(std::uint8_t* pcm, std::size_t frames, const PcmFormat& format) {
  std::lock_guard lock(mutex_);
  if (source_ == nullptr) {
    // used_ separates a source that was unplugged during this run from a run that never had one.
    if (!used_) return false;
    FillSilence(pcm, frames * static_cast<std::size_t>(format.BlockAlign()), format);
    return true;
  }
  used_ = true;
  if (left_.size() < frames) {
    left_.resize(frames);
    right_.resize(frames);
  }
  source_->Render(left_.data(), right_.data(), frames);
  EncodePcm(left_.data(), right_.data(), frames, format, pcm);
  return true;
}

}  // namespace orvane::recorder
