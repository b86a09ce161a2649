#pragma once
// One run of recording: the default audio input feeds a PortAudio callback that only copies the
// frames into a lock-free ring; a writer thread moves them from the ring to the spool file,
// replacing them with the sound of a plugged-in source (the sequencer) when there is one. The
// ring holds two seconds; should the writer ever fall that far behind, the frames that did not
// fit are written as silence, so the recording keeps the length of the time it ran.
#include <portaudio.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "capture/service/MediaResult.h"
#include "capture/service/PcmFormat.h"
#include "capture/service/SampleRing.h"
#include "capture/service/SourceSlot.h"
#include "capture/service/SpoolFile.h"

namespace orvane {

class RecordingSession {
 public:
  // Opens the default input in `format` and starts appending to the spool. kNoAudioInput when
  // there is no input, kAudioFailure when the audio system refuses the stream.
  static MediaResult Start(const PcmFormat& format, SpoolFile* spool, SourceSlot* slot,
                           std::unique_ptr<RecordingSession>* session);
  ~RecordingSession();

  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;

  // Stops the input and writes out what is left; kSpoolFailed when the spool could not take
  // all of it. Further calls return the same.
  MediaResult Stop();

  // Frames captured so far (any thread).
  std::uint64_t CapturedFrames() const { return captured_.load(std::memory_order_relaxed); }

 private:
  RecordingSession(const PcmFormat& format, SpoolFile* spool, SourceSlot* slot);

  static int OnInput(const void* input, void* output, unsigned long frames,
                     const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags,
                     void* self);
  bool WriteSilence(std::size_t bytes);
  void WriterLoop();
  void Drain();

  PcmFormat format_;
  SpoolFile* spool_;
  SourceSlot* slot_;
  SampleRing ring_;
  std::vector<std::uint8_t> silence_;  // a block of silence for the callback, never resized
  std::vector<std::uint8_t> chunk_;    // the writer's buffer
  PaStream* stream_ = nullptr;
  std::thread writer_;
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool stopped_ = false;
  MediaResult stopResult_ = MediaResult::kOk;
  std::atomic<std::uint64_t> captured_{0};
  std::uint64_t missedFrames_ = 0;  // callback thread only
  std::atomic<bool> spoolFailed_{false};
};

}  // namespace orvane
