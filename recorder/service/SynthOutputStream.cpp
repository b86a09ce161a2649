/*
 * Plays a FrameSource through a stereo float PortAudio stream. Start opens and starts the stream
 * with the new object as callback data, and fills the caller's Handle only when both succeed. From
 * then on OnOutput pulls frames from the source until it has finished.
 */
#include "service/SynthOutputStream.h"

namespace orvane::recorder {

MediaResult SynthOutputStream::Start(std::shared_ptr<FrameSource> source, int sampleRate,
                                     Handle* stream) {
  PaStreamParameters output;
  if (!AudioStream::DefaultOutput(2, paFloat32 | paNonInterleaved, &output)) {
    return MediaResult::kNoAudioOutput;
  }
  Handle created(new SynthOutputStream(std::move(source)));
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
  // With paNonInterleaved the output is an array of buffer pointers, one for each channel.
  auto** channels = static_cast<float**>(output);
  stream->source_->Render(channels[0], channels[1], frames);
  // paComplete lets the buffers already rendered play out, where paAbort would cut them off.
  return stream->source_->Finished() ? paComplete : paContinue;
}

}  // namespace orvane::recorder
