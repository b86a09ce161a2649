#include "backends/PulseSynthOutput.h"

namespace orvane::composer {

namespace {

// A server that accepts the connection but never answers must not hold the window's start.
constexpr pa_usec_t kConnectTimeoutUs = 3'000'000;
constexpr size_t kFrameBytes = 2 * sizeof(float);

}  // namespace

std::unique_ptr<PulseSynthOutput> PulseSynthOutput::Start(int sampleRate, int bufferFrames,
                                                          int refillFrames, RenderFunction render,
                                                          void* data) {
  std::unique_ptr<PulseSynthOutput> output(new PulseSynthOutput(render, data));
  if (!output->Connect(sampleRate, bufferFrames, refillFrames)) return nullptr;
  return output;
}

bool PulseSynthOutput::Connect(int sampleRate, int bufferFrames, int refillFrames) {
  Loop = pa_threaded_mainloop_new();
  if (!Loop) return false;
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Orvane Tarnello");
  pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
  Context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(Loop), "Orvane Tarnello",
                                         properties);
  pa_proplist_free(properties);
  if (!Context) return false;
  pa_context_set_state_callback(Context, &PulseSynthOutput::ContextChanged, this);
  if (pa_context_connect(Context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;

  pa_threaded_mainloop_lock(Loop);
  pa_time_event* timer = pa_context_rttime_new(Context, pa_rtclock_now() + kConnectTimeoutUs,
                                               &PulseSynthOutput::TimedOut, this);
  if (pa_threaded_mainloop_start(Loop) < 0) {
    pa_threaded_mainloop_unlock(Loop);
    return false;
  }
  bool ok = WaitFor(&PulseSynthOutput::ContextSettled) &&
            pa_context_get_state(Context) == PA_CONTEXT_READY;
  if (ok) {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(sampleRate), 2};
    pa_proplist* streamProperties = pa_proplist_new();
    pa_proplist_sets(streamProperties, PA_PROP_MEDIA_ROLE, "music");
    Stream = pa_stream_new_with_proplist(Context, "Synthesizer", &spec, nullptr, streamProperties);
    pa_proplist_free(streamProperties);
    ok = Stream != nullptr;
  }
  if (ok) {
    pa_stream_set_state_callback(Stream, &PulseSynthOutput::StreamChanged, this);
    pa_stream_set_write_callback(Stream, &PulseSynthOutput::Writable, this);
    // With ADJUST_LATENCY, tlength is the whole latency, ours and the server's. The server asks
    // for a refill whenever minreq bytes have room, so most of the buffer stays queued.
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.tlength = static_cast<uint32_t>(bufferFrames * kFrameBytes);
    attributes.prebuf = static_cast<uint32_t>(-1);
    attributes.minreq = static_cast<uint32_t>(refillFrames * kFrameBytes);
    attributes.fragsize = static_cast<uint32_t>(-1);
    ok = pa_stream_connect_playback(Stream, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr,
                                    nullptr) == 0 &&
         WaitFor(&PulseSynthOutput::StreamSettled) &&
         pa_stream_get_state(Stream) == PA_STREAM_READY;
  }
  if (timer) pa_threaded_mainloop_get_api(Loop)->time_free(timer);
  pa_threaded_mainloop_unlock(Loop);
  return ok;
}

PulseSynthOutput::~PulseSynthOutput() {
  if (!Loop) return;
  pa_threaded_mainloop_lock(Loop);
  if (Stream) {
    pa_stream_set_write_callback(Stream, nullptr, nullptr);
    pa_stream_set_state_callback(Stream, nullptr, nullptr);
    pa_stream_disconnect(Stream);
    pa_stream_unref(Stream);
  }
  if (Context) {
    pa_context_set_state_callback(Context, nullptr, nullptr);
    pa_context_disconnect(Context);
    pa_context_unref(Context);
  }
  pa_threaded_mainloop_unlock(Loop);
  pa_threaded_mainloop_stop(Loop);
  pa_threaded_mainloop_free(Loop);
}

bool PulseSynthOutput::WaitFor(bool (PulseSynthOutput::*settled)() const) {
  while (!(this->*settled)()) {
    if (TimeUp) return false;
    pa_threaded_mainloop_wait(Loop);
  }
  return true;
}

bool PulseSynthOutput::ContextSettled() const {
  const pa_context_state_t state = pa_context_get_state(Context);
  return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

bool PulseSynthOutput::StreamSettled() const {
  const pa_stream_state_t state = pa_stream_get_state(Stream);
  return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
}

void PulseSynthOutput::ContextChanged(pa_context* context, void* self) {
  auto* output = static_cast<PulseSynthOutput*>(self);
  if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) output->Broken = true;
  pa_threaded_mainloop_signal(output->Loop, 0);
}

void PulseSynthOutput::StreamChanged(pa_stream* stream, void* self) {
  auto* output = static_cast<PulseSynthOutput*>(self);
  if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) output->Broken = true;
  pa_threaded_mainloop_signal(output->Loop, 0);
}

void PulseSynthOutput::TimedOut(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                                void* self) {
  auto* output = static_cast<PulseSynthOutput*>(self);
  output->TimeUp = true;
  pa_threaded_mainloop_signal(output->Loop, 0);
}

// The server asks for `bytes`: rendered straight into its own memory where it offers it.
void PulseSynthOutput::Writable(pa_stream* stream, size_t bytes, void* self) {
  auto* output = static_cast<PulseSynthOutput*>(self);
  while (bytes >= kFrameBytes) {
    void* buffer = nullptr;
    size_t size = bytes;
    if (pa_stream_begin_write(stream, &buffer, &size) < 0 || !buffer) {
      output->Broken = true;
      return;
    }
    size -= size % kFrameBytes;
    if (size == 0) {
      pa_stream_cancel_write(stream);
      return;
    }
    output->Render(output->RenderData, static_cast<float*>(buffer),
                   static_cast<int>(size / kFrameBytes));
    if (pa_stream_write(stream, buffer, size, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
      output->Broken = true;
      return;
    }
    bytes -= size;
  }
}

}  // namespace orvane::composer
