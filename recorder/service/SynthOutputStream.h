#pragma once
// Plays a FrameSource on the default audio output: a PortAudio stream whose callback renders the
// source, ending by itself when the source has finished. Streams live only in a Handle, which
// keeps one that was left behind (see AudioStream), and with it the source its wedged thread
// may still render.
#include <portaudio.h>

#include <memory>
#include <utility>

#include "service/AudioStream.h"
#include "service/FrameSource.h"
#include "service/MediaResult.h"

namespace orvane::recorder {

class SynthOutputStream {
 public:
  using Handle = AudioStream::Owned<SynthOutputStream>;

  // kNoAudioOutput or kAudioFailure when it cannot play.
  static MediaResult Start(std::shared_ptr<FrameSource> source, int sampleRate, Handle* stream);

  SynthOutputStream(const SynthOutputStream&) = delete;
  SynthOutputStream& operator=(const SynthOutputStream&) = delete;

  // False once the stream no longer runs: the source finished, or the audio system failed.
  bool Active() const { return stream_.Active(); }

  // Stops at once; the source is no longer rendered once this returns, unless the audio system
  // did not stop the stream within AudioStream::kStopLimit (false): its wedged thread may then
  // still render it, and the stream keeps it for as long as the process lives.
  bool Stop() { return stream_.Abort(); }
  const AudioStream& Stream() const { return stream_; }

 private:
  friend struct AudioStream::Disposer<SynthOutputStream>;
  explicit SynthOutputStream(std::shared_ptr<FrameSource> source) : source_(std::move(source)) {}
  ~SynthOutputStream() = default;

  static int OnOutput(const void* input, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags,
                      void* self);

  std::shared_ptr<FrameSource> source_;
  AudioStream stream_;
};

}  // namespace orvane::recorder
