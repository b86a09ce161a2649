/*
 * Asks the sound server for its capture sources and blocks until the list is complete, the query
 * fails or the deadline passes. A private main loop drives it on the calling thread: OnState
 * requests the list once the context is ready, OnSource collects the entries, and both report
 * through one Query on List's stack. An empty vector means the server answered with no sources,
 * nullopt that no full answer came.
 */
#include "app/PulseSoundSources.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <memory>

#include "app/ProgramTitle.h"

namespace orvane::recorder {

namespace {

struct Query {
  std::vector<SoundSource> sources;
  bool done = false;
  bool failed = false;
};

void OnSource(pa_context*, const pa_source_info* info, int last, void* data) {
  auto* query = static_cast<Query*>(data);
  // The library calls this once per source with last at 0, then once more with a positive value at
  // the end of the list, or a negative one on error.
  if (last < 0) {
    query->failed = true;
  } else if (last > 0) {
    query->done = true;
  } else if (info != nullptr && info->name != nullptr) {
    const char* description = info->description != nullptr && info->description[0] != '\0'
                                  ? info->description
                                  : info->name;
    query->sources.push_back({info->name, description});
  }
}

void OnState(pa_context* context, void* data) {
  auto* query = static_cast<Query*>(data);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      if (pa_operation* operation = pa_context_get_source_info_list(context, OnSource, query)) {
        pa_operation_unref(operation);
      } else {
        query->failed = true;
      }
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      query->failed = true;
      break;
    default:
      break;
  }
}

}  // namespace

std::optional<std::vector<SoundSource>> PulseSoundSources::List() {
  const std::unique_ptr<pa_mainloop, decltype(&pa_mainloop_free)> loop(pa_mainloop_new(),
                                                                       &pa_mainloop_free);
  if (!loop) return std::nullopt;
  const std::unique_ptr<pa_context, decltype(&pa_context_unref)> context(
      pa_context_new(pa_mainloop_get_api(loop.get()), kProgramTitle), &pa_context_unref);
  if (!context) return std::nullopt;
  Query query;
  pa_context_set_state_callback(context.get(), OnState, &query);
  // Never starts a server of its own: the list is of the server the recordings go to.
  if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return std::nullopt;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + deadline_;
  while (!query.done && !query.failed) {
    // Recomputed on each pass so that the deadline bounds the whole query: with 300 ms of 1000
    // used, the next poll waits at most 700000 microseconds.
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    if (pa_mainloop_prepare(loop.get(), static_cast<int>(left.count())) < 0 ||
        pa_mainloop_poll(loop.get()) < 0 || pa_mainloop_dispatch(loop.get()) < 0) {
      break;
    }
  }
  // Detached first, because disconnecting changes the state to terminated and would call OnState
  // again.
  pa_context_set_state_callback(context.get(), nullptr, nullptr);
  pa_context_disconnect(context.get());
  // Entries gathered before a timeout or failure are dropped, so a partial list is never returned.
  if (!query.done) return std::nullopt;
  return std::move(query.sources);
}

}  // namespace orvane::recorder
