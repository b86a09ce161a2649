/*
 * Fills PortAudio's stream parameters for an input: the default device when no source is named,
 * otherwise, where built with ALSA support, a source opened by name through ALSA's pulse device.
 */
#include "service/InputDevice.h"

#include <algorithm>

namespace orvane::recorder {

bool IsUsableSourceName(std::string_view name) {
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, UTF-8 bytes are negative and would count as control characters without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || c == '\\' || byte < 32 || byte == 127;
  });
}

MediaResult InputDevice::Choose(const std::string& source, int channels,
                                PaSampleFormat sampleFormat, double latency) {
  // Clears what an earlier choice left, such as the ALSA stream info pointer.
  parameters_ = PaStreamParameters{};
  parameters_.channelCount = channels;
  parameters_.sampleFormat = sampleFormat;
  if (source.empty()) {
    const PaDeviceIndex device = Pa_GetDefaultInputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (info == nullptr || info->maxInputChannels < channels) return MediaResult::kNoAudioInput;
    parameters_.device = device;
    parameters_.suggestedLatency = std::max(info->defaultHighInputLatency, latency);
    return MediaResult::kOk;
  }
#ifdef ORVANE_HAVE_PA_ALSA
  if (!IsUsableSourceName(source) || Pa_HostApiTypeIdToHostApiIndex(paALSA) < 0) {
    return MediaResult::kNoAudioInput;
  }
  deviceString_ = "pulse:DEVICE=\"" + source + "\"";
  PaAlsa_InitializeStreamInfo(&alsa_);
  // Only pointers are stored here and below, so deviceString_ and alsa_ must stay unchanged and in
  // place while parameters_ is used.
  alsa_.deviceString = deviceString_.c_str();
  parameters_.device = paUseHostApiSpecificDeviceSpecification;
  parameters_.suggestedLatency = latency;
  parameters_.hostApiSpecificStreamInfo = &alsa_;
  return MediaResult::kOk;
#else
  return MediaResult::kNoAudioInput;
#endif
}

}  // namespace orvane::recorder
