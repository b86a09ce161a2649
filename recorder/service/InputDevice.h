#pragma once
// Where a recording's input stream opens: the audio system's default input, or a capture source
// of the sound server chosen by its name (a microphone, or the monitor of an output).
//
// A chosen source is reached through ALSA's pulse plugin with the device string
// pulse:DEVICE="NAME", which both PulseAudio and PipeWire's Pulse server answer. The string
// names the source for this one stream. The other route libpulse offers, the PULSE_SOURCE
// environment variable, would have to be set for the whole process right before the stream
// opens; setenv is not safe against getenv on the process's other threads (Qt's, the audio
// libraries', time-zone lookups), so the recorder does not touch its environment.
#include <portaudio.h>

#include <string>
#include <string_view>

#if __has_include(<pa_linux_alsa.h>)
#include <pa_linux_alsa.h>
#define ORVANE_HAVE_PA_ALSA 1
#endif

#include "service/MediaResult.h"

namespace orvane::recorder {

// True when `name` can name a source in the device string: not empty, and without double
// quotes, backslashes or control characters (no server gives its sources such names).
bool IsUsableSourceName(std::string_view name);

// The parameters of an input stream; it points into itself, so it stays where it was filled.
class InputDevice {
 public:
  InputDevice() = default;
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  // Fills the parameters for `channels` channels of `sampleFormat` from `source` (empty: the
  // default input), asking for at least `latency` seconds. kNoAudioInput when there is no
  // default input with that many channels, or no way to a chosen source (no ALSA in PortAudio).
  MediaResult Choose(const std::string& source, int channels, PaSampleFormat sampleFormat,
                     double latency);

  const PaStreamParameters* Parameters() const { return &parameters_; }

 private:
  PaStreamParameters parameters_{};
  std::string deviceString_;
#ifdef ORVANE_HAVE_PA_ALSA
  PaAlsaStreamInfo alsa_{};
#endif
};

}  // namespace orvane::recorder
