#include "capture/service/PortAudioSession.h"

#include <portaudio.h>

#include "capture/service/DeadlineRun.h"
#include "capture/service/LibraryMessages.h"

namespace orvane {

PortAudioSession::PortAudioSession() {
  RouteLibraryMessages();
  ok_ = Pa_Initialize() == paNoError;
}

PortAudioSession::~PortAudioSession() {
  // Terminating closes every open stream, and a stream left stopping on a wedged thread would
  // hang it; such a process keeps the audio system until it ends.
  if (ok_ && !WorkLeftBehind()) Pa_Terminate();
}

}  // namespace orvane
