#pragma once
// The synthesizer's stream to a PulseAudio server (or PipeWire's Pulse server), written by us
// rather than by FluidSynth's driver. That driver renders one whole buffer, then blocks until the
// server has room for all of it: with a 20 ms buffer it refills only when the buffer is nearly
// empty, and a busy core then breaks the sound up. Here the server asks for small pieces
// (kRefillFrames) while kBufferFrames stay queued, so a late wake-up still finds sound waiting,
// and a note sounds after the same short buffer.
#include <pulse/pulseaudio.h>

#include <atomic>
#include <memory>

namespace orvane::composer {

class PulseSynthOutput {
 public:
  // Fills `frames` interleaved stereo float frames. Runs on the stream's own thread.
  using RenderFunction = void (*)(void* data, float* interleaved, int frames);

  // The stream connected and playing, or null when no server answers within a few seconds.
  // The stream's thread starts from the calling thread and so keeps its scheduling priority.
  static std::unique_ptr<PulseSynthOutput> Start(int sampleRate, int bufferFrames, int refillFrames,
                                                 RenderFunction render, void* data);
  ~PulseSynthOutput();  // the stream's thread has ended when this returns

  PulseSynthOutput(const PulseSynthOutput&) = delete;
  PulseSynthOutput& operator=(const PulseSynthOutput&) = delete;

  // Asks the server to keep `frames` queued from now on (as bufferFrames of Start). Returns at
  // once; the server takes more at its next request, or lets the queue run down to the new size.
  void SetBufferFrames(int frames);

  // The time from rendering a sample to its being heard, as the server last reported it (our
  // queue on the server and the sink's own latency), in milliseconds; -1 before it has.
  double LatencyMs();

  // The server went away or the stream broke: nothing more will sound through this one.
  bool Failed() const { return broken_.load(); }

 private:
  PulseSynthOutput(RenderFunction render, void* data) : render_(render), renderData_(data) {}
  bool Connect(int sampleRate, int bufferFrames, int refillFrames);
  pa_buffer_attr Attributes(int bufferFrames) const;
  // Called with the mainloop locked; waits until `settled` or the connection's deadline.
  bool WaitFor(bool (PulseSynthOutput::*settled)() const);
  bool ContextSettled() const;
  bool StreamSettled() const;
  static void ContextChanged(pa_context* context, void* self);
  static void StreamChanged(pa_stream* stream, void* self);
  static void Writable(pa_stream* stream, size_t bytes, void* self);
  static void TimedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);

  RenderFunction render_;
  void* renderData_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  int refillFrames_ = 0;
  bool timeUp_ = false;  // guarded by the mainloop's lock
  std::atomic<bool> broken_{false};
};

}  // namespace orvane::composer
