#pragma once
// Plays a FrameSource on the default audio output: a PortAudio stream whose callback renders the
// source, ending by itself when the source has finished. Streams live only in a Handle, which
// keeps one that was left behind (see AudioStream).
#include <portaudio.h>

#include <atomic>
#include <memory>

#include "capture/service/AudioStream.h"
#include "capture/service/FrameSource.h"
#include "capture/service/MediaResult.h"

namespace orvane {

class SynthOutputStream {
 public:
  using Handle = AudioStream::Owned<SynthOutputStream>;

  // `source` must outlive the stream. kNoAudioOutput or kAudioFailure when it cannot play.
  static MediaResult Start(FrameSource* source, int sampleRate, Handle* stream);

  SynthOutputStream(const SynthOutputStream&) = delete;
  SynthOutputStream& operator=(const SynthOutputStream&) = delete;

  // False once the stream no longer runs: the source finished, or the audio system failed.
  bool Active() const { return stream_.Active(); }

  // Stops at once; the source is no longer rendered once this returns, even by a stream that
  // the audio system did not stop within AudioStream::kStopLimit (false), whose wedged thread
  // may call back later.
  bool Stop();
  const AudioStream& Stream() const { return stream_; }

 private:
  friend struct AudioStream::Disposer<SynthOutputStream>;
  explicit SynthOutputStream(FrameSource* source) : source_(source) {}
  ~SynthOutputStream() = default;

  static int OnOutput(const void* input, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags,
                      void* self);

  FrameSource* source_;
  // The callback renders only while not unplugged; Stop waits for a callback that is rendering.
  std::atomic<bool> unplugged_{false};
  std::atomic<int> rendering_{0};
  AudioStream stream_;
};

}  // namespace orvane
