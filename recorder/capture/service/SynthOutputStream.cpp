/*
 * Connects a FrameSource to a stereo PortAudio stream and lets the source be taken away while the
 * callback may still run. OnOutput counts itself in rendering_ before it looks at unplugged_; Stop
 * sets unplugged_ and then waits for the count to reach zero, after which no callback touches the
 * source.
 */
#include "capture/service/SynthOutputStream.h"

#include <algorithm>
#include <thread>

namespace orvane {

MediaResult SynthOutputStream::Start(FrameSource* source, int sampleRate,
                                     Handle* stream) {
  const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
  const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
  if (info == nullptr || info->maxOutputChannels < 2) return MediaResult::kNoAudioOutput;
  Handle created(new SynthOutputStream(source));
  PaStreamParameters output{};
  output.device = device;
  output.channelCount = 2;
  // Non-interleaved output reaches OnOutput as an array of two float pointers, one per channel.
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

bool SynthOutputStream::Stop() {
  // The source belongs to the caller, who may free it as soon as this returns.
  unplugged_.store(true);
  while (rendering_.load() != 0) std::this_thread::yield();
  return stream_.Abort();
}

int SynthOutputStream::OnOutput(const void*, void* output, unsigned long frames,
                                const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self) {
  auto* stream = static_cast<SynthOutputStream*>(self);
  auto** channels = static_cast<float**>(output);
  // Sequentially consistent with Stop: either Stop sees this render, or this sees Stop.
  stream->rendering_.fetch_add(1);
  if (stream->unplugged_.load()) {
    stream->rendering_.fetch_sub(1);
    // PortAudio plays the buffer even when the callback returns paComplete, so it has to be filled
    // with silence.
    std::fill_n(channels[0], frames, 0.0f);
    std::fill_n(channels[1], frames, 0.0f);
    return paComplete;
  }
  stream->source_->Render(channels[0], channels[1], frames);
  // Asked before the count drops, because Stop may then return and the source be freed.
  const bool finished = stream->source_->Finished();
  stream->rendering_.fetch_sub(1);
  return finished ? paComplete : paContinue;
}

}  // namespace orvane
