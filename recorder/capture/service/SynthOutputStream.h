#pragma once
// Plays a FrameSource on the default audio output: a PortAudio stream whose callback renders the
// source, ending by itself when the source has finished.
#include <portaudio.h>

#include <memory>

#include "capture/service/FrameSource.h"
#include "capture/service/MediaResult.h"

namespace orvane {

class SynthOutputStream {
 public:
  // `source` must outlive the stream. kNoAudioOutput or kAudioFailure when it cannot play.
  static MediaResult Start(FrameSource* source, int sampleRate,
                           std::unique_ptr<SynthOutputStream>* stream);
  // Stops at once; the source is no longer rendered when this returns.
  ~SynthOutputStream();

  SynthOutputStream(const SynthOutputStream&) = delete;
  SynthOutputStream& operator=(const SynthOutputStream&) = delete;

  // False once the stream no longer runs: the source finished, or the audio system failed.
  bool Active() const { return Pa_IsStreamActive(stream_) == 1; }

 private:
  explicit SynthOutputStream(FrameSource* source) : source_(source) {}

  static int OnOutput(const void* input, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags,
                      void* self);

  FrameSource* source_;
  PaStream* stream_ = nullptr;
};

}  // namespace orvane
