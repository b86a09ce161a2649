#include "capture/service/PortAudioSession.h"

#include <portaudio.h>

#include "capture/service/LibraryMessages.h"

namespace orvane {

PortAudioSession::PortAudioSession() {
  RouteLibraryMessages();
  ok_ = Pa_Initialize() == paNoError;
}

PortAudioSession::~PortAudioSession() {
  if (ok_) Pa_Terminate();
}

}  // namespace orvane
