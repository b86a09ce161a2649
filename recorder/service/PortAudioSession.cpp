#include "service/PortAudioSession.h"

#include <portaudio.h>

#include <atomic>
#include <mutex>

#include "service/DeadlineRun.h"
#include "service/LibraryMessages.h"

namespace orvane::recorder {

namespace {

std::atomic<std::uint64_t> starts{0};
// The audio system's start and end are not safe against each other across threads, and a
// service starts its own off the thread that made it.
std::mutex startMutex;

}  // namespace

PortAudioSession::PortAudioSession() {
  RouteLibraryMessages();
  starts.fetch_add(1, std::memory_order_relaxed);
  const std::lock_guard lock(startMutex);
  ok_ = Pa_Initialize() == paNoError;
}

PortAudioSession::~PortAudioSession() {
  // Terminating closes every open stream, and a stream left stopping on a wedged thread would
  // hang it; such a process keeps the audio system until it ends.
  if (!ok_ || WorkLeftBehind()) return;
  const std::lock_guard lock(startMutex);
  Pa_Terminate();
}

std::uint64_t PortAudioSession::Starts() { return starts.load(std::memory_order_relaxed); }

}  // namespace orvane::recorder
