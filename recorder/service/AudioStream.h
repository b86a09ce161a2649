#pragma once
// One PortAudio stream and the one way it is stopped. PortAudio's ALSA thread can wedge when the
// sound server dies under it: the stream then looks active for ever and stopping it never
// returns. So a stop waits only kStopLimit for the audio system; a stream that would not stop
// is left to its wedged thread, which still holds the callback's context. Whatever that
// context is must then never be freed: objects that own an AudioStream and hand themselves to
// its callback live in an AudioStream::Owned, whose deleter keeps them for the life of the
// process when their stream was left behind.
#include <portaudio.h>

#include <chrono>
#include <memory>

namespace orvane::recorder {

class AudioStream {
 public:
  static constexpr std::chrono::milliseconds kStopLimit{2000};

  // What the callback's context must offer to live in an Owned: `void Stop()` (stops its
  // stream and anything else that uses it) and `const AudioStream& Stream() const`.
  template <class Context>
  struct Disposer {
    void operator()(Context* context) const {
      context->Stop();
      if (context->Stream().LeftBehind()) {
        KeepForever(context);
      } else {
        delete context;
      }
    }
  };
  template <class Context>
  using Owned = std::unique_ptr<Context, Disposer<Context>>;

  AudioStream() = default;
  // Stops the stream as Abort does.
  ~AudioStream();

  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // As Pa_OpenStream; `context` is handed to `callback`. Once only.
  PaError Open(const PaStreamParameters* input, const PaStreamParameters* output, double sampleRate,
               PaStreamFlags flags, PaStreamCallback* callback, void* context);
  PaError Start();
  // Stops after the buffers under way (Stop) or at once (Abort) and closes the stream. True
  // when the audio system did so within kStopLimit (or there was no stream); false when the
  // stream was left behind. Further calls return the same.
  bool Stop();
  bool Abort();

  // The callback still runs: false once it completed or the audio system stopped the stream.
  bool Active() const { return stream_ != nullptr && Pa_IsStreamActive(stream_) == 1; }
  // A stop did not return within kStopLimit.
  bool LeftBehind() const { return leftBehind_; }

  // Fills *output for the default output device with `channels` channels of `sampleFormat` and
  // its high latency (playback needs none lower); false when there is no default output or it
  // has fewer channels.
  static bool DefaultOutput(int channels, PaSampleFormat sampleFormat, PaStreamParameters* output);

  // Keeps `object` reachable, never freed, for as long as the process lives. Any thread.
  static void KeepForever(const void* object);

 private:
  bool Halt(PaError (*how)(PaStream*));

  PaStream* stream_ = nullptr;
  bool leftBehind_ = false;
};

}  // namespace orvane::recorder
