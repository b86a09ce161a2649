#include "service/SynthOutputStream.h"

namespace orvane::recorder {

MediaResult SynthOutputStream::Start(FrameSource* source, int sampleRate, Handle* stream) {
  const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
  const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
  if (info == nullptr || info->maxOutputChannels < 2) return MediaResult::kNoAudioOutput;
  Handle created(new SynthOutputStream(source));
  PaStreamParameters output{};
  output.device = device;
  output.channelCount = 2;
  output.sampleFormat = paFloat32 | paNonInterleaved;
  output.suggestedLatency = info->defaultHighOutputLatency;
  if (created->stream_.Open(nullptr, &output, sampleRate, paNoFlag, &SynthOutputStream::OnOutput,
                            created.get()) != paNoError) {
    return MediaResult::kNoAudioOutput;
  }
  if (created->stream_.Start() != paNoError) return MediaResult::kAudioFailure;
  *stream = std::move(created);
  return MediaResult::kOk;
}

int SynthOutputStream::OnOutput(const void*, void* output, unsigned long frames,
                                const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags,
                                void* self) {
  auto* stream = static_cast<SynthOutputStream*>(self);
  auto** channels = static_cast<float**>(output);
  stream->source_->Render(channels[0], channels[1], frames);
  return stream->source_->Finished() ? paComplete : paContinue;
}

}  // namespace orvane::recorder
