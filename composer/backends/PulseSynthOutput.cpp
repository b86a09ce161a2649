/*
 * Plays rendered float stereo through a PulseAudio server, which pulls the sound as it needs it.
 * Connecting brings up the context and then the stream, each awaited under the mainloop's lock
 * while state callbacks on the loop's thread signal progress; one timer bounds both waits. From
 * then on the server's write requests drive the render function on that same thread. A failure met
 * in any callback sets an atomic flag that the owner can poll without the lock. Calls from other
 * threads take the mainloop's lock, so they must not be made from inside the render function.
 */
#include "backends/PulseSynthOutput.h"

#include "model/ProgramName.h"

namespace orvane::composer {

namespace {

// A server that accepts the connection but never answers must not hold the window's start.
constexpr pa_usec_t kConnectTimeoutUs = 3'000'000;
// One frame is a left and a right float, 8 bytes.
constexpr size_t kFrameBytes = 2 * sizeof(float);

}  // namespace

// The render function may run before this returns, because the server can ask for sound as soon as
// the stream is ready; data must be usable by then. When connecting fails, the destructor releases
// whatever part was already built.
std::unique_ptr<PulseSynthOutput> PulseSynthOutput::Start(int sampleRate, int bufferFrames,
                                                          int refillFrames, RenderFunction render,
                                                          void* data) {
  std::unique_ptr<PulseSynthOutput> output(new PulseSynthOutput(render, data));
  if (!output->Connect(sampleRate, bufferFrames, refillFrames)) return nullptr;
  return output;
}

bool PulseSynthOutput::Connect(int sampleRate, int bufferFrames, int refillFrames) {
  loop_ = pa_threaded_mainloop_new();
  if (!loop_) return false;
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, kProgramName);
  pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
  context_ =
      pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), kProgramName, properties);
  pa_proplist_free(properties);
  if (!context_) return false;
  pa_context_set_state_callback(context_, &PulseSynthOutput::ContextChanged, this);
  // With no autospawn, a missing server makes this fail instead of starting one, which leaves the
  // caller free to try another driver.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;

  // Held from before the thread starts, so callbacks can run only while WaitFor sleeps and gives
  // the lock up.
  pa_threaded_mainloop_lock(loop_);
  pa_time_event* timer = pa_context_rttime_new(context_, pa_rtclock_now() + kConnectTimeoutUs,
                                               &PulseSynthOutput::TimedOut, this);
  if (pa_threaded_mainloop_start(loop_) < 0) {
    pa_threaded_mainloop_unlock(loop_);
    return false;
  }
  // Settled covers failure as well as success, hence the second look at the state.
  bool ok = WaitFor(&PulseSynthOutput::ContextSettled) &&
            pa_context_get_state(context_) == PA_CONTEXT_READY;
  if (ok) {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(sampleRate), 2};
    pa_proplist* streamProperties = pa_proplist_new();
    pa_proplist_sets(streamProperties, PA_PROP_MEDIA_ROLE, "music");
    stream_ =
        pa_stream_new_with_proplist(context_, "Synthesizer", &spec, nullptr, streamProperties);
    pa_proplist_free(streamProperties);
    ok = stream_ != nullptr;
  }
  if (ok) {
    pa_stream_set_state_callback(stream_, &PulseSynthOutput::StreamChanged, this);
    pa_stream_set_write_callback(stream_, &PulseSynthOutput::Writable, this);
    refillFrames_ = refillFrames;
    const pa_buffer_attr attributes = Attributes(bufferFrames);
    // The timing updates let playback place its cursor by the latency the server has granted.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    // The order matters: an unconnected stream would count as settled, so the wait makes sense
    // only after the connect call has succeeded.
    ok = pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) == 0 &&
         WaitFor(&PulseSynthOutput::StreamSettled) &&
         pa_stream_get_state(stream_) == PA_STREAM_READY;
  }
  // Freed under the lock, so the deadline cannot fire once connecting is over.
  if (timer) pa_threaded_mainloop_get_api(loop_)->time_free(timer);
  pa_threaded_mainloop_unlock(loop_);
  return ok;
}

// With ADJUST_LATENCY, tlength is the whole latency, ours and the server's. The server asks for
// a refill whenever minreq bytes have room, so most of the buffer stays queued.
pa_buffer_attr PulseSynthOutput::Attributes(int bufferFrames) const {
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<uint32_t>(-1);
  // With 882 frames queued and refills of 220, tlength is 7056 bytes and minreq 1760. The fields
  // set to -1 leave the choice to the server.
  attributes.tlength = static_cast<uint32_t>(bufferFrames * kFrameBytes);
  attributes.prebuf = static_cast<uint32_t>(-1);
  attributes.minreq = static_cast<uint32_t>(refillFrames_ * kFrameBytes);
  attributes.fragsize = static_cast<uint32_t>(-1);
  return attributes;
}

void PulseSynthOutput::SetBufferFrames(int frames) {
  pa_threaded_mainloop_lock(loop_);
  const pa_buffer_attr attributes = Attributes(frames);
  // Dropping the reference does not cancel the request; it only means nobody waits for the
  // outcome. The refill size stays the one given at the start.
  if (pa_operation* operation = pa_stream_set_buffer_attr(stream_, &attributes, nullptr, nullptr))
    pa_operation_unref(operation);
  pa_threaded_mainloop_unlock(loop_);
}

double PulseSynthOutput::LatencyMs() {
  pa_threaded_mainloop_lock(loop_);
  pa_usec_t latency = 0;
  int negative = 0;
  const bool known = pa_stream_get_latency(stream_, &latency, &negative) == 0;
  pa_threaded_mainloop_unlock(loop_);
  if (!known) return -1;
  // A negative latency is reported as 0, because callers read -1 as not yet known.
  return negative ? 0.0 : static_cast<double>(latency) / 1000.0;
}

PulseSynthOutput::~PulseSynthOutput() {
  if (!loop_) return;
  pa_threaded_mainloop_lock(loop_);
  if (stream_) {
    // Callbacks are removed before disconnecting, so the state changes that follow do not reach an
    // object being destroyed. Stream and context may be null here after a connect that failed
    // halfway.
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
  }
  if (context_) {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  pa_threaded_mainloop_unlock(loop_);
  // The lock must be released first: stopping waits for the loop's thread to end, and that thread
  // needs the lock to finish.
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
}

// The state is tested again after every wake-up, as a signal may come from any of the callbacks.
// It is tested before the deadline, so a connection that settles just as time runs out still
// counts.
bool PulseSynthOutput::WaitFor(bool (PulseSynthOutput::*settled)() const) {
  while (!(this->*settled)()) {
    if (timeUp_) return false;
    pa_threaded_mainloop_wait(loop_);
  }
  return true;
}

bool PulseSynthOutput::ContextSettled() const {
  const pa_context_state_t state = pa_context_get_state(context_);
  return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

bool PulseSynthOutput::StreamSettled() const {
  const pa_stream_state_t state = pa_stream_get_state(stream_);
  return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
}

void PulseSynthOutput::ContextChanged(pa_context* context, void* self) {
  auto* output = static_cast<PulseSynthOutput*>(self);
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) output->broken_ = true;
  pa_threaded_mainloop_signal(output->loop_, 0);
}

void PulseSynthOutput::StreamChanged(pa_stream* stream, void* self) {
  auto* output = static_cast<PulseSynthOutput*>(self);
  if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) output->broken_ = true;
  pa_threaded_mainloop_signal(output->loop_, 0);
}

void PulseSynthOutput::TimedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                void* self) {
  auto* output = static_cast<PulseSynthOutput*>(self);
  output->timeUp_ = true;
  pa_threaded_mainloop_signal(output->loop_, 0);
}

// The server asks for `bytes`: rendered straight into its own memory where it offers it.
void PulseSynthOutput::Writable(pa_stream* stream, size_t bytes, void* self) {
  // Runs on the loop's thread with its lock held, so a slow render delays everyone waiting for
  // that lock.
  auto* output = static_cast<PulseSynthOutput*>(self);
  while (bytes >= kFrameBytes) {
    void* buffer = nullptr;
    // Size goes in as the bytes wanted and comes back as the room offered, which may be less; the
    // loop then asks again for the rest.
    size_t size = bytes;
    if (pa_stream_begin_write(stream, &buffer, &size) < 0 || !buffer) {
      output->broken_ = true;
      return;
    }
    // Only whole frames are rendered: room for 1001 bytes becomes 1000, or 125 frames. If not even
    // one frame fits, the write that was begun has to be cancelled.
    size -= size % kFrameBytes;
    if (size == 0) {
      pa_stream_cancel_write(stream);
      return;
    }
    output->render_(output->renderData_, static_cast<float*>(buffer),
                    static_cast<int>(size / kFrameBytes));
    if (pa_stream_write(stream, buffer, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
      output->broken_ = true;
      return;
    }
    bytes -= size;
  }
}

}  // namespace orvane::composer
