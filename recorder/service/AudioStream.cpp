/*
 * Opens, starts and stops one PortAudio stream. Stop, Abort and the destructor all end in Halt,
 * which takes the pointer out of stream_ before it waits, so the first of them does the work and
 * later ones repeat its answer. Start needs a successful Open before it and otherwise answers
 * paBadStreamPtr.
 */
#include "service/AudioStream.h"

#include <mutex>
#include <vector>

#include "service/DeadlineRun.h"

namespace orvane::recorder {

AudioStream::~AudioStream() { Abort(); }

PaError AudioStream::Open(const PaStreamParameters* input, const PaStreamParameters* output,
                          double sampleRate, PaStreamFlags flags, PaStreamCallback* callback,
                          void* context) {
  const PaError error = Pa_OpenStream(&stream_, input, output, sampleRate,
                                      paFramesPerBufferUnspecified, flags, callback, context);
  // Null is what Start, Active and Halt take for "no stream", so a failed open must leave exactly
  // that.
  if (error != paNoError) stream_ = nullptr;
  return error;
}

PaError AudioStream::Start() {
  return stream_ == nullptr ? paBadStreamPtr : Pa_StartStream(stream_);
}

bool AudioStream::Stop() { return Halt(&Pa_StopStream); }

bool AudioStream::Abort() { return Halt(&Pa_AbortStream); }

bool AudioStream::DefaultOutput(int channels, PaSampleFormat sampleFormat,
                                PaStreamParameters* output) {
  const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
  const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
  if (info == nullptr || info->maxOutputChannels < channels) return false;
  *output = PaStreamParameters{};
  output->device = device;
  output->channelCount = channels;
  output->sampleFormat = sampleFormat;
  output->suggestedLatency = info->defaultHighOutputLatency;
  return true;
}

bool AudioStream::Halt(PaError (*how)(PaStream*)) {
  if (stream_ == nullptr) return !leftBehind_;
  PaStream* stream = stream_;
  stream_ = nullptr;
  // The work holds copies of the pointer and the function, not `this`: it may return after the
  // deadline, when this object could be gone.
  leftBehind_ = !RunWithDeadline(
      [stream, how] {
        how(stream);
        Pa_CloseStream(stream);
      },
      kStopLimit);
  return !leftBehind_;
}

void AudioStream::KeepForever(const void* object) {
  // Reachable from here, so that a leak checker does not count it either.
  static auto* const kept = new std::vector<const void*>;
  // Allocated and never destroyed, like the vector, so both still work for a thread that calls
  // during process exit.
  static auto* const keptMutex = new std::mutex;
  std::lock_guard lock(*keptMutex);
  kept->push_back(object);
}

}  // namespace orvane::recorder
