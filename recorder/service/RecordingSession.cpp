/*
 * Carries sound from the audio callback to the spool in two stages joined by the ring: OnInput
 * decides which frames are kept and writes them, and Drain, on the writer thread, lets the source
 * slot replace them and appends the result. Start sets the end and gets the writer running before
 * the stream; Stop goes the other way round, so that the last drain can take what the callback
 * stored last. Only then does CutToEnd correct the length of a completed session.
 */
#include "service/RecordingSession.h"

#include <algorithm>
#include <chrono>

#include "service/InputDevice.h"
#include "service/LibraryMessages.h"
#include "service/PcmEncoding.h"

namespace orvane::recorder {

namespace {

// A minimum, as SampleRing rounds up to a power of two: 16-bit stereo at 44100 Hz asks for 352800
// bytes and gets 524288, nearly three seconds.
constexpr double kRingSeconds = 2.0;
// Large input buffers and a writer that wakes rarely keep a recording cheap (wake-ups are most of
// its cost); latency does not matter for a recording, and the ring holds far more than a period.
constexpr double kInputLatencySeconds = 0.3;
constexpr auto kDrainPeriod = std::chrono::milliseconds(100);
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kSilenceBytes = 4096;

}  // namespace

// The chunk is cut to whole frames, so that a read never splits one between two Render calls; with
// 6-byte frames it would be 65532 bytes instead of 65536.
RecordingSession::RecordingSession(const PcmFormat& format, SpoolFile* spool, SourceSlot* slot)
    : format_(format),
      spool_(spool),
      startBytes_(spool->Size()),
      slot_(slot),
      ring_(static_cast<std::size_t>(format.BytesPerSecond() * kRingSeconds)),
      silence_(kSilenceBytes),
      seam_(format),
      chunk_(kChunkBytes - kChunkBytes % static_cast<std::size_t>(format.BlockAlign())) {
  // Silence depends on the format: 8-bit input is opened as unsigned samples, whose silence is 128
  // and not 0.
  FillSilence(silence_.data(), silence_.size(), format_);
}

MediaResult RecordingSession::Start(const PcmFormat& format, SpoolFile* spool, SourceSlot* slot,
                                    std::uint64_t endFrames, Handle* session,
                                    const std::string& source) {
  InputDevice input;
  if (const MediaResult chosen =
          input.Choose(source, format.channels, format.bitsPerSample == 8 ? paUInt8 : paInt16,
                       kInputLatencySeconds);
      chosen != MediaResult::kOk) {
    return chosen;
  }
  Handle created(new RecordingSession(format, spool, slot));
  created->EndAfter(endFrames);
  if (created->stream_.Open(input.Parameters(), nullptr, format.samplesPerSecond,
                            paClipOff | paDitherOff, &RecordingSession::OnInput,
                            created.get()) != paNoError) {
    return MediaResult::kNoAudioInput;
  }
  // Must come before the writer starts, since Drain calls the slot's Render.
  slot->BeginRecording();
  created->writer_.Start([s = created.get()] { s->WriterLoop(); });
  if (created->stream_.Start() != paNoError) {
    created->Stop();
    return MediaResult::kAudioFailure;
  }
  // Errors the audio system reported while opening the stream are no sign of its failing.
  created->watchedErrors_ = LibraryErrorCount();
  // The silence limit counts from here, so a stream that never delivers a first buffer is noticed
  // too. Left at its default, the time would make the first new library error look like a failure
  // at once.
  created->watchedSince_ = std::chrono::steady_clock::now();
  *session = std::move(created);
  return MediaResult::kOk;
}

RecordingSession::~RecordingSession() { Stop(); }

// The writer is finished before CutToEnd because both append to the spool. A spool failure
// outranks a stream left behind in the result, and the result is kept because the destructor calls
// Stop again.
MediaResult RecordingSession::Stop() {
  if (stopped_) return stopResult_;
  stopped_ = true;
  stream_.Stop();
  writer_.Finish();
  if (Complete() && !spoolFailed_) CutToEnd();
  stopResult_ = spoolFailed_           ? MediaResult::kSpoolFailed
                : stream_.LeftBehind() ? MediaResult::kAudioFailure
                                       : MediaResult::kOk;
  return stopResult_;
}

bool RecordingSession::StreamActive() const { return stream_.Active(); }

// Each poll that sees new buffers takes the current error count as its baseline, so errors during
// a working stream are forgiven. The limit therefore runs from the last poll that saw progress,
// not from the last buffer itself.
bool RecordingSession::FailedSilently() {
  const auto now = std::chrono::steady_clock::now();
  const std::uint64_t callbacks = callbacks_.load(std::memory_order_relaxed);
  const std::uint64_t errors = LibraryErrorCount();
  if (callbacks != watchedCallbacks_) {
    watchedCallbacks_ = callbacks;
    watchedErrors_ = errors;
    watchedSince_ = now;
    return false;
  }
  return errors != watchedErrors_ && now - watchedSince_ >= kSilentFailureLimit;
}

void RecordingSession::CutToEnd() {
  const auto align = static_cast<std::uint64_t>(format_.BlockAlign());
  const std::uint64_t frames = endFrames_.load(std::memory_order_acquire);
  // With 4000 bytes in the spool at the start, an end of 500 frames and 4-byte frames, the target
  // is 6000 bytes; earlier content is never cut.
  const std::uint64_t target = startBytes_ + frames * align;
  // Frames that the ring could not take in the last buffers (the writer far behind) are still
  // owed as silence; an end set after the session had passed it is cut back.
  std::uint64_t size = spool_->Size();
  while (size < target && !spoolFailed_) {
    const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(
        target - size, silence_.size() - silence_.size() % static_cast<std::size_t>(align)));
    if (!spool_->Append(silence_.data(), part)) spoolFailed_ = true;
    size = spool_->Size();
  }
  if (size > target && !spool_->Truncate(target)) spoolFailed_ = true;
  captured_.store(frames, std::memory_order_relaxed);
}

bool RecordingSession::WriteSilence(std::size_t bytes) {
  while (bytes > 0) {
    const std::size_t part = std::min(
        bytes, silence_.size() - silence_.size() % static_cast<std::size_t>(format_.BlockAlign()));
    if (!ring_.Write(silence_.data(), part)) return false;
    bytes -= part;
  }
  return true;
}

int RecordingSession::OnInput(const void* input, void*, unsigned long frames,
                              const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self) {
  auto* session = static_cast<RecordingSession*>(self);
  session->callbacks_.fetch_add(1, std::memory_order_relaxed);
  session->inputFrames_.fetch_add(frames, std::memory_order_relaxed);
  // While paused the input is measured but not kept; a buffer without input is owed as silence.
  PauseSeam::Kept kept;
  if (input != nullptr) {
    kept = session->seam_.Process(static_cast<const std::uint8_t*>(input), frames,
                                  session->pauseWanted_.load(std::memory_order_acquire));
    if (!session->sourceSound_.load(std::memory_order_relaxed)) {
      session->level_.Note(PcmPeak(input, frames, session->format_));
    }
  } else if (!session->seam_.Paused()) {
    kept.restFrames = frames;
  }
  // Only as many frames as the session still wants; the rest of the last buffer is dropped.
  const std::uint64_t end = session->endFrames_.load(std::memory_order_acquire);
  const std::uint64_t seen =
      session->captured_.load(std::memory_order_relaxed) + session->missedFrames_;
  // The test keeps the unsigned difference from wrapping when EndAfter set an end already passed.
  // With an end of 1000, 700 captured and 100 missed, 200 frames are still wanted, and a buffer of
  // 512 is cut to those.
  const std::uint64_t wanted = end > seen ? end - seen : 0;
  const std::size_t available = kept.Frames();
  const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(available, wanted));
  const std::size_t joinTake = std::min(kept.joinFrames, take);
  const auto align = static_cast<std::size_t>(session->format_.BlockAlign());
  const std::size_t bytes = take * align;
  const std::size_t missedBytes = session->missedFrames_ * align;
  // Owed silence and the new frames go in together or not at all, which keeps the sound in its
  // place in time. Since only this thread fills the ring, room seen here cannot shrink, and the
  // writes below need no check.
  if (input == nullptr || session->ring_.WriteAvailable() < missedBytes + bytes) {
    session->missedFrames_ += take;
  } else {
    session->WriteSilence(missedBytes);
    if (joinTake > 0) session->ring_.Write(kept.join, joinTake * align);
    if (take > joinTake) session->ring_.Write(kept.rest, (take - joinTake) * align);
    session->captured_.fetch_add(session->missedFrames_ + take, std::memory_order_relaxed);
    session->missedFrames_ = 0;
  }
  // A paused buffer offers no frames and so does not complete a session that still wants some.
  // Frames still missed at this point have no later buffer to carry them; CutToEnd adds their
  // silence.
  if (available >= wanted) {
    session->complete_.store(true, std::memory_order_release);
    return paComplete;
  }
  return paContinue;
}

void RecordingSession::WriterLoop() {
  try {
    while (true) {
      const bool finishing = writer_.Wait(kDrainPeriod);
      // Draining after the wait, also when it reports the finish, gives the ring one last emptying
      // before the thread leaves.
      Drain();
      if (finishing) break;
    }
  } catch (...) {
    spoolFailed_ = true;
  }
}

void RecordingSession::Drain() {
  const auto align = static_cast<std::size_t>(format_.BlockAlign());
  while (true) {
    const std::size_t bytes = ring_.Read(chunk_.data(), chunk_.size());
    if (bytes == 0) return;
    const bool replaced = slot_->Render(chunk_.data(), bytes / align, format_);
    sourceSound_.store(replaced, std::memory_order_relaxed);
    if (replaced) level_.Note(PcmPeak(chunk_.data(), bytes / align, format_));
    // After a failure the loop still empties the ring and feeds the level, but appends nothing
    // more, so the spool gets no gap in its middle.
    if (!spoolFailed_ && !spool_->Append(chunk_.data(), bytes)) spoolFailed_ = true;
  }
}

}  // namespace orvane::recorder
