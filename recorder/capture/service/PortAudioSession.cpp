#include "capture/service/PortAudioSession.h"

#include <portaudio.h>

#include "capture/service/QuietAudioLibraries.h"

namespace orvane {

PortAudioSession::PortAudioSession() {
  QuietAudioLibraries();
  ok_ = Pa_Initialize() == paNoError;
}

PortAudioSession::~PortAudioSession() {
  if (ok_) Pa_Terminate();
}

}  // namespace orvane
