#pragma once
// Leaves out of a recording the input that comes while it is paused, and joins the sound before
// the pause to the sound after it without a click. The input stream goes on while paused (the
// meter reads it); the frames that follow the pause point are kept aside, and the first
// kJoinSeconds after the pause fade from them, the sound as it would have gone on, into the sound
// that comes now. Two pieces of one sound never meet with a step the sound itself does not make.
//
// Pauses and resumes take effect at the start of an input buffer, that is at the frame the
// stream had reached when they were asked for. A pause asked for while a join runs waits for its
// end (kJoinSeconds at most).
//
// Called from the audio callback only: Process allocates, locks and waits for nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "service/PcmFormat.h"

namespace orvane::recorder {

class PauseSeam {
 public:
  static constexpr double kJoinSeconds = 0.05;

  explicit PauseSeam(const PcmFormat& format);

  // What of an input buffer the recording keeps, in this order: `joinFrames` frames at `join`
  // (the faded frames of a join), then `restFrames` frames at `rest` (the input as it came).
  struct Kept {
    const std::uint8_t* join = nullptr;
    std::size_t joinFrames = 0;
    const std::uint8_t* rest = nullptr;
    std::size_t restFrames = 0;
    std::size_t Frames() const { return joinFrames + restFrames; }
  };

  // One input buffer of `frames` frames; `pause`: whether the recording is to be paused from
  // this buffer on. The pointers returned stay valid until the next call.
  Kept Process(const std::uint8_t* input, std::size_t frames, bool pause);
  // Nothing of the input is kept now.
  bool Paused() const { return mode_ == Mode::kPaused; }
  // Frames over which a join fades (kJoinSeconds, at least 1).
  std::size_t JoinFrames() const { return joinLength_; }

 private:
  enum class Mode { kRecording, kPaused, kJoining };

  // Sample `channel` of `frame` as a signed value, and back.
  int Sample(const std::uint8_t* frame, int channel) const;
  void PutSample(std::uint8_t* frame, int channel, int value) const;

  PcmFormat format_;
  std::size_t align_;
  std::size_t joinLength_;
  Mode mode_ = Mode::kRecording;
  std::vector<std::uint8_t> tail_;  // the frames that followed the pause point
  std::size_t tailFrames_ = 0;
  std::vector<std::uint8_t> join_;  // faded frames handed out by Process
  std::size_t joined_ = 0;          // frames of the running join done
};

}  // namespace orvane::recorder
