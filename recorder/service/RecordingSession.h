#pragma once
// One run of recording: the default audio input feeds a PortAudio callback that only copies the
// frames into a lock-free ring; a writer thread moves them from the ring to the spool file,
// replacing them with the sound of a plugged-in source (the sequencer) when there is one. The
// ring holds two seconds; should the writer ever fall that far behind, the frames that did not
// fit are written as silence, so the recording keeps the length of the time it ran.
//
// A session may be given an end (at Start or by EndAfter): the callback then takes frames up to
// exactly that count, completes the input stream by itself, and Stop leaves exactly that many
// frames of this session in the spool (not one buffer more or less).
//
// PortAudio's ALSA thread can wedge when the sound server dies under it: it spins on the
// server's error, the stream looks active for ever and stopping it never returns. A session
// therefore counts a stream that has delivered nothing for a while, with the audio libraries
// reporting errors since, as failed; and its AudioStream waits only so long for the stream to
// stop. Sessions live only in a Handle, which keeps one whose stream was left behind.
//
// The session also measures the level of what it records (InputLevel): the callback notes the
// peak of each input buffer; while a plugged-in source replaces the input, the writer notes the
// peak of the source's sound instead, so that the level is always that of what is kept.
#include <portaudio.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "service/AudioStream.h"
#include "service/InputLevel.h"
#include "service/MediaResult.h"
#include "service/PauseSeam.h"
#include "service/PcmFormat.h"
#include "service/SampleRing.h"
#include "service/SourceSlot.h"
#include "service/SpoolFile.h"
#include "service/StreamWorker.h"

namespace orvane::recorder {

class RecordingSession {
 public:
  using Handle = AudioStream::Owned<RecordingSession>;

  // How long a stream may deliver nothing, with library errors reported, before it counts as
  // failed; and how long Stop waits for the audio system to stop the stream.
  static constexpr std::chrono::milliseconds kSilentFailureLimit{1000};
  static constexpr std::chrono::milliseconds kStopLimit = AudioStream::kStopLimit;

  // Opens the input `source` (empty: the default input; see InputDevice) in `format` and starts
  // appending to the spool; the session ends by itself after `endFrames` frames (the maximum: no
  // end). kNoAudioInput when there is no such input or it cannot be opened, kAudioFailure when
  // the audio system refuses to start the stream.
  static MediaResult Start(const PcmFormat& format, SpoolFile* spool, SourceSlot* slot,
                           std::uint64_t endFrames, Handle* session,
                           const std::string& source = {});

  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;

  // Stops the input and writes out what is left; kSpoolFailed when the spool could not take
  // all of it, kAudioFailure when the audio system did not stop the stream within kStopLimit
  // (what was stored is kept). Further calls return the same.
  MediaResult Stop();

  // Frames captured so far (any thread).
  std::uint64_t CapturedFrames() const { return captured_.load(std::memory_order_relaxed); }

  // Moves the end: the session ends by itself once it holds `frames` frames (fewer than it
  // holds already: at its next input buffer, cut back to `frames` by Stop). Only before Stop.
  void EndAfter(std::uint64_t frames) { endFrames_.store(frames, std::memory_order_release); }
  // True once the input stream has completed at the end set by EndAfter (any thread).
  bool Complete() const { return complete_.load(std::memory_order_acquire); }
  // False once the input stream no longer runs: completed, or stopped by a failure of the audio
  // system. Read it before Complete to tell the two apart.
  bool StreamActive() const;
  // True once the stream has delivered no input for kSilentFailureLimit while the audio
  // libraries reported an error: a stream that still looks active but failed. The polling
  // thread only.
  bool FailedSilently();
  // True once the spool could not take what was recorded (a full disk); the session then
  // stores nothing more (any thread).
  bool SpoolFailed() const { return spoolFailed_.load(std::memory_order_acquire); }

  // The peak of what was recorded since the last call, 0..kFullScale (any one thread); while
  // paused, of the input that is left out.
  std::uint32_t TakeLevel() { return level_.Take(); }

  // Pauses or resumes the session from the stream's next input buffer on (see PauseSeam).
  void SetPaused(bool paused) { pauseWanted_.store(paused, std::memory_order_release); }
  bool Paused() const { return pauseWanted_.load(std::memory_order_acquire); }
  // Frames the input stream has delivered, kept or not (any thread).
  std::uint64_t InputFrames() const { return inputFrames_.load(std::memory_order_relaxed); }

  const AudioStream& Stream() const { return stream_; }

 private:
  friend struct AudioStream::Disposer<RecordingSession>;

  RecordingSession(const PcmFormat& format, SpoolFile* spool, SourceSlot* slot);
  ~RecordingSession();

  static int OnInput(const void* input, void* output, unsigned long frames,
                     const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags, void* self);
  bool WriteSilence(std::size_t bytes);
  // After the writer has gone: makes a complete session exactly its end long.
  void CutToEnd();
  void WriterLoop();
  void Drain();

  PcmFormat format_;
  SpoolFile* spool_;
  std::uint64_t startBytes_;  // the spool's size when the session began
  SourceSlot* slot_;
  SampleRing ring_;
  std::vector<std::uint8_t> silence_;  // a block of silence for the callback, never resized
  std::vector<std::uint8_t> chunk_;    // the writer's buffer
  AudioStream stream_;
  StreamWorker writer_;
  bool stopped_ = false;
  MediaResult stopResult_ = MediaResult::kOk;
  std::atomic<std::uint64_t> captured_{0};
  std::atomic<std::uint64_t> endFrames_{std::numeric_limits<std::uint64_t>::max()};
  std::atomic<bool> complete_{false};
  std::uint64_t missedFrames_ = 0;  // callback thread only
  std::atomic<bool> spoolFailed_{false};
  std::atomic<std::uint64_t> callbacks_{0};  // input buffers delivered
  std::atomic<std::uint64_t> inputFrames_{0};
  std::atomic<bool> pauseWanted_{false};
  PauseSeam seam_;  // callback thread only
  InputLevel level_;
  std::atomic<bool> sourceSound_{false};  // the writer replaces the input with a source's sound
  // FailedSilently's view: the callbacks and library errors it last saw, and since when.
  std::uint64_t watchedCallbacks_ = 0;
  std::uint64_t watchedErrors_ = 0;
  std::chrono::steady_clock::time_point watchedSince_;
};

}  // namespace orvane::recorder
