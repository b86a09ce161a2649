/*
 * Decides, buffer by buffer, which input frames a recording keeps, and blends over the gap a pause
 * leaves. Process runs through three modes: recording passes the input on by pointer, paused
 * collects at most one join length in tail_, and joining mixes tail_ with the new input into
 * join_. Both buffers get their full size in the constructor, so Process only copies within them.
 */
#include "service/PauseSeam.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orvane::recorder {

// The buffer sizes use align_ and joinLength_, which must therefore stay declared before tail_ and
// join_. At 11025 frames per second a join is 551 frames.
PauseSeam::PauseSeam(const PcmFormat& format)
    : format_(format),
      align_(static_cast<std::size_t>(format.BlockAlign())),
      joinLength_(std::max<std::size_t>(
          1, static_cast<std::size_t>(format.samplesPerSecond * kJoinSeconds))),
      tail_(joinLength_ * align_),
      join_(joinLength_ * align_) {}

int PauseSeam::Sample(const std::uint8_t* frame, int channel) const {
  if (format_.bitsPerSample == 8) return static_cast<int>(frame[channel]) - 128;
  const std::uint8_t* at = frame + channel * 2;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

void PauseSeam::PutSample(std::uint8_t* frame, int channel, int value) const {
  if (format_.bitsPerSample == 8) {
    frame[channel] = static_cast<std::uint8_t>(std::clamp(value, -128, 127) + 128);
    return;
  }
  // No clamp is needed here: the value is a weighted mean of two 16-bit samples and stays within
  // their range.
  const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  frame[channel * 2] = static_cast<std::uint8_t>(bits & 0xff);
  frame[channel * 2 + 1] = static_cast<std::uint8_t>(bits >> 8);
}

PauseSeam::Kept PauseSeam::Process(const std::uint8_t* input, std::size_t frames, bool pause) {
  if (pause && mode_ == Mode::kRecording) {
    mode_ = Mode::kPaused;
    tailFrames_ = 0;
  } else if (!pause && mode_ == Mode::kPaused) {
    mode_ = Mode::kJoining;
    joined_ = 0;
  }
  Kept kept;
  if (mode_ == Mode::kPaused) {
    // Becomes 0 once tail_ is full; the rest of the pause is dropped.
    const std::size_t more = std::min(frames, joinLength_ - tailFrames_);
    std::memcpy(tail_.data() + tailFrames_ * align_, input, more * align_);
    tailFrames_ += more;
    return kept;
  }
  std::size_t done = 0;
  if (mode_ == Mode::kJoining) {
    // A raised cosine: it leaves the one sound and meets the other without a bend, so the fade
    // itself adds no step to what the two sounds make.
    const double step = std::acos(-1.0) / static_cast<double>(joinLength_ + 1);
    for (; done < frames && joined_ < joinLength_; ++done, ++joined_) {
      const std::uint8_t* in = input + done * align_;
      // A pause shorter than the join: what followed the pause point goes on in the input.
      if (tailFrames_ < joinLength_) {
        // One frame is added for each one used, so joined_ stays below tailFrames_. After a pause
        // of 100 frames, the first joining frame becomes tail frame 100.
        std::memcpy(tail_.data() + tailFrames_ * align_, in, align_);
        ++tailFrames_;
      }
      const std::uint8_t* before = tail_.data() + joined_ * align_;
      std::uint8_t* out = join_.data() + done * align_;
      // The weight never reaches 0 or 1 within the join: a join of 3 frames would use about 0.15,
      // 0.5 and 0.85.
      const double weight = (1.0 - std::cos(step * static_cast<double>(joined_ + 1))) / 2.0;
      for (int channel = 0; channel < format_.channels; ++channel) {
        const double mixed =
            Sample(before, channel) * (1.0 - weight) + Sample(in, channel) * weight;
        PutSample(out, channel, static_cast<int>(std::lround(mixed)));
      }
    }
    // A join longer than the buffer stays in kJoining and goes on from joined_ at the next call.
    if (joined_ == joinLength_) mode_ = Mode::kRecording;
    kept.join = join_.data();
    kept.joinFrames = done;
  }
  kept.rest = input + done * align_;
  kept.restFrames = frames - done;
  return kept;
}

}  // namespace orvane::recorder
