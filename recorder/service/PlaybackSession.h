#pragma once
// One run of playback: a reader thread moves frames from the spool file into a lock-free ring,
// and the PortAudio output callback takes them from there, so the callback never touches the
// file. The stream ends by itself after the last frame. Sessions live only in a Handle, which
// keeps one whose stream was left behind (see AudioStream).
#include <portaudio.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "service/AudioStream.h"
#include "service/MediaResult.h"
#include "service/PcmFormat.h"
#include "service/SampleRing.h"
#include "service/SpoolFile.h"
#include "service/StreamWorker.h"

namespace orvane::recorder {

class PlaybackSession {
 public:
  // Plays frames firstFrame..endFrame-1 of the spool on the default output. kNoAudioOutput
  // when there is no output, kAudioFailure when the audio system refuses the stream.
  using Handle = AudioStream::Owned<PlaybackSession>;

  static MediaResult Start(const PcmFormat& format, const SpoolFile& spool,
                           std::uint64_t firstFrame, std::uint64_t endFrame, Handle* session);

  PlaybackSession(const PlaybackSession&) = delete;
  PlaybackSession& operator=(const PlaybackSession&) = delete;

  // Stops at once; the position stays where the sound stopped. kAudioFailure when the audio
  // system did not stop the stream within AudioStream::kStopLimit. Further calls return the
  // same.
  MediaResult Stop();

  // The frame to be played next (any thread).
  std::uint64_t Position() const { return firstFrame_ + played_.load(std::memory_order_relaxed); }
  // True once every frame has been handed to the output.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // False once the output stream no longer runs: finished, or stopped by a failure of the audio
  // system. Read it before Finished to tell the two apart.
  bool StreamActive() const { return stream_.Active(); }

  const AudioStream& Stream() const { return stream_; }

 private:
  friend struct AudioStream::Disposer<PlaybackSession>;
  ~PlaybackSession();

  PlaybackSession(const PcmFormat& format, const SpoolFile& spool, std::uint64_t firstFrame,
                  std::uint64_t endFrame);

  static int OnOutput(const void* input, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags,
                      void* self);
  void ReaderLoop();
  // Moves as much of the spool into the ring as fits; true when the spool is exhausted.
  bool Fill();

  PcmFormat format_;
  const SpoolFile& spool_;
  std::uint64_t firstFrame_;
  std::uint64_t endByte_;
  std::uint64_t nextByte_;  // reader thread only
  SampleRing ring_;
  std::vector<std::uint8_t> chunk_;
  AudioStream stream_;
  StreamWorker reader_;
  bool stopped_ = false;
  MediaResult stopResult_ = MediaResult::kOk;
  std::atomic<bool> readerDone_{false};
  std::atomic<bool> finished_{false};
  std::atomic<std::uint64_t> played_{0};
};

}  // namespace orvane::recorder
