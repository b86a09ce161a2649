/*
 * Plays a stretch of a spool file through a PortAudio stream. Fill copies samples from the spool
 * into ring_, once in Start and then repeatedly on the reader thread, while OnOutput empties the
 * ring in the audio callback. readerDone_ links the two: an empty ring ends playback only once
 * that flag is set, and before that it merely gives silence.
 */
#include "service/PlaybackSession.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "service/PcmEncoding.h"

namespace orvane::recorder {

namespace {

constexpr double kRingSeconds = 1.0;
// The ring is refilled far more often than its one second runs out, which leaves time for a slow
// read.
constexpr auto kFillPeriod = std::chrono::milliseconds(20);
constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

PlaybackSession::PlaybackSession(const PcmFormat& format, const SpoolFile& spool,
                                 std::uint64_t firstFrame, std::uint64_t endFrame)
    : format_(format),
      spool_(spool),
      firstFrame_(firstFrame),
      endByte_(endFrame * static_cast<std::uint64_t>(format.BlockAlign())),
      nextByte_(firstFrame * static_cast<std::uint64_t>(format.BlockAlign())),
      ring_(static_cast<std::size_t>(format.BytesPerSecond() * kRingSeconds)),
      chunk_(kChunkBytes) {}

MediaResult PlaybackSession::Start(const PcmFormat& format, const SpoolFile& spool,
                                   std::uint64_t firstFrame, std::uint64_t endFrame,
                                   Handle* session) {
  PaStreamParameters output;
  if (!AudioStream::DefaultOutput(format.channels, format.bitsPerSample == 8 ? paUInt8 : paInt16,
                                  &output)) {
    return MediaResult::kNoAudioOutput;
  }
  Handle created(new PlaybackSession(format, spool, firstFrame, endFrame));
  // The first second is in the ring before the stream starts, so playback opens without a gap.
  created->readerDone_ = created->Fill();
  if (created->stream_.Open(nullptr, &output, format.samplesPerSecond, paClipOff | paDitherOff,
                            &PlaybackSession::OnOutput, created.get()) != paNoError) {
    return MediaResult::kNoAudioOutput;
  }
  // A stretch that fits into the ring whole needs no thread. Otherwise the thread takes over
  // filling only after the first Fill has returned, so the ring has one writer at a time.
  if (!created->readerDone_) {
    created->reader_.Start([s = created.get()] { s->ReaderLoop(); });
  }
  if (created->stream_.Start() != paNoError) {
    // The reader thread may already be running here, and Stop ends it too.
    created->Stop();
    return MediaResult::kAudioFailure;
  }
  *session = std::move(created);
  return MediaResult::kOk;
}

PlaybackSession::~PlaybackSession() { Stop(); }

// Only the first call does the work; later ones, the destructor's included, return its result.
MediaResult PlaybackSession::Stop() {
  if (stopped_) return stopResult_;
  stopped_ = true;
  if (!stream_.Abort()) stopResult_ = MediaResult::kAudioFailure;
  reader_.Finish();
  return stopResult_;
}

// True means that nothing more will be written, false that the ring is full and Fill must be
// called again later.
bool PlaybackSession::Fill() {
  const auto align = static_cast<std::size_t>(format_.BlockAlign());
  while (nextByte_ < endByte_) {
    std::size_t room = ring_.WriteAvailable();
    // Only whole frames go into the ring: with 4-byte frames, room for 10 bytes counts as 8.
    room -= room % align;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(
        {room, chunk_.size() - chunk_.size() % align, endByte_ - nextByte_}));
    if (want == 0) return false;
    const std::size_t got = spool_.ReadAt(nextByte_, chunk_.data(), want);
    const std::size_t whole = got - got % align;
    // A spool that ends early (it cannot, short of a disk error) ends the playback there.
    if (whole == 0) return true;
    ring_.Write(chunk_.data(), whole);
    // Moves on by whole frames only, so a frame that was read in part is read again on the next
    // pass.
    nextByte_ += whole;
  }
  return true;
}

void PlaybackSession::ReaderLoop() {
  try {
    while (!Fill()) {
      // Leaves without setting readerDone_, since the samples have not all been written.
      if (reader_.Wait(kFillPeriod)) return;
    }
  } catch (...) {
  }
  // Also reached after an exception, so that playback ends once the ring is empty instead of
  // giving silence without end.
  readerDone_.store(true, std::memory_order_release);
}

int PlaybackSession::OnOutput(const void*, void* output, unsigned long frames,
                              const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self) {
  auto* session = static_cast<PlaybackSession*>(self);
  const auto align = static_cast<std::size_t>(session->format_.BlockAlign());
  const std::size_t bytes = frames * align;
  // Read the reader's flag first: if it was done, everything it wrote is already in the ring.
  const bool readerDone = session->readerDone_.load(std::memory_order_acquire);
  const std::size_t got = session->ring_.Read(output, bytes);
  // Counts frames taken from the ring, not the silence filled in below.
  session->played_.fetch_add(got / align, std::memory_order_relaxed);
  if (got < bytes) {
    FillSilence(static_cast<std::uint8_t*>(output) + got, bytes - got, session->format_);
  }
  // Uses the flag as it was before the read. If the reader finishes in between, the next callback
  // ends the playback. paComplete lets the buffers already handed over play out.
  if (readerDone && session->ring_.ReadAvailable() == 0) {
    session->finished_.store(true, std::memory_order_release);
    return paComplete;
  }
  return paContinue;
}

}  // namespace orvane::recorder
