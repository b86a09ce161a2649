#include "service/CaptureDevice.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "service/InputDevice.h"

namespace orvane::recorder {

CaptureDevice::CaptureDevice() = default;

CaptureDevice::~CaptureDevice() {
  // The sessions use the spool and the slot, so they go first.
  recording_.reset();
  playback_.reset();
}

void CaptureDevice::Reap() {
  MediaResult failure = MediaResult::kOk;
  if (playback_) {
    // Whether the stream still runs is read before whether the run has reached its end: a
    // stream that has stopped after reaching it did not fail.
    const bool active = playback_->StreamActive();
    if (playback_->Finished() || !active) {
      const MediaResult stopped = playback_->Stop();
      if (!playback_->Finished() || stopped != MediaResult::kOk) {
        failure = MediaResult::kAudioFailure;
      }
      position_ = playback_->Position();
      playback_.reset();
    }
  }
  if (recording_) {
    const bool active = recording_->StreamActive() && !recording_->FailedSilently();
    const bool complete = recording_->Complete();
    if (complete || !active || recording_->SpoolFailed()) {
      const MediaResult stopped = recording_->Stop();
      recording_.reset();
      position_ = LengthFrames();
      failure = stopped != MediaResult::kOk ? stopped
                : complete                  ? MediaResult::kOk
                                            : MediaResult::kAudioFailure;
    }
  }
  if (failure != MediaResult::kOk) {
    statusFailure_ = failure;
    stopFailure_ = failure;
  }
}

MediaResult CaptureDevice::TakeFailure(MediaResult* pending) {
  return std::exchange(*pending, MediaResult::kOk);
}

MediaResult CaptureDevice::SetFormat(const PcmFormat& format) {
  Reap();
  if (recording_ || playback_) return MediaResult::kBusy;
  if (format == format_) return MediaResult::kOk;
  // A plugged-in sequencer renders at the rate it was started with.
  if (slot_.HasSource()) return MediaResult::kBusy;
  if (LengthFrames() > 0) return MediaResult::kBusy;
  format_ = format;
  position_ = 0;
  return MediaResult::kOk;
}

MediaResult CaptureDevice::SetInput(const std::string& source) {
  Reap();
  if (recording_) return MediaResult::kBusy;
  if (!source.empty() && !IsUsableSourceName(source)) return MediaResult::kBadSourceName;
  input_ = source;
  return MediaResult::kOk;
}

MediaResult CaptureDevice::Seek(const SeekCommand& seek) {
  const MediaResult stopped = Stop();
  std::uint64_t frame = 0;
  switch (seek.target) {
    case SeekCommand::Target::kStart:
      break;
    case SeekCommand::Target::kEnd:
      frame = LengthFrames();
      break;
    case SeekCommand::Target::kPosition:
      if (!FromUnits(seek.position, &frame)) return MediaResult::kBadNumber;
      break;
  }
  position_ = frame;
  return stopped;
}

MediaResult CaptureDevice::Record(std::optional<std::int64_t> to) {
  Reap();
  // A new recording starts afresh; its predecessor's failure has been reported by a status.
  statusFailure_ = stopFailure_ = MediaResult::kOk;
  std::uint64_t end = std::numeric_limits<std::uint64_t>::max();
  if (to && !UnitsToFrames(*to, &end)) return MediaResult::kBadNumber;
  if (recording_) {
    if (!to) return MediaResult::kOk;
    if (end < LengthFrames()) return MediaResult::kBadNumber;
    recording_->EndAfter(end - recordStart_);
    return MediaResult::kOk;
  }
  if (end < (playback_ ? playback_->Position() : position_)) return MediaResult::kBadNumber;
  // A save is reading the recording, which a new take would overwrite.
  if (Saving()) return MediaResult::kBusy;
  if (playback_) {
    position_ = playback_->Position();
    playback_.reset();
  }
  if (!spool_) {
    spool_ = SpoolFile::Create(spoolFolder_, format_);
    if (!spool_) return MediaResult::kSpoolFailed;
  }
  const std::uint64_t align = static_cast<std::uint64_t>(format_.BlockAlign());
  if (!spool_->Truncate(position_ * align)) return MediaResult::kSpoolFailed;
  if (!spool_->MarkSaved(false)) return MediaResult::kSpoolFailed;
  // The format may have changed since the spool was emptied.
  if (spool_->Size() == 0 && !spool_->SetFormat(format_)) return MediaResult::kSpoolFailed;
  position_ = spool_->Size() / align;
  recordStart_ = position_;
  // A take that goes on from where it stood keeps the start of its first frame.
  if (recordStart_ == 0) takeStart_ = std::chrono::system_clock::now();
  // The playback stopped above may have ended past `end`.
  const std::uint64_t frames = to ? (end > recordStart_ ? end - recordStart_ : 0) : end;
  const MediaResult started =
      RecordingSession::Start(format_, spool_.get(), &slot_, frames, &recording_, input_);
  if (started == MediaResult::kOk) ++run_;
  return started;
}

MediaResult CaptureDevice::Play(std::optional<std::int64_t> from, std::optional<std::int64_t> to) {
  const MediaResult stopped = Stop();
  if (stopped != MediaResult::kOk) return stopped;
  const std::uint64_t length = LengthFrames();
  std::uint64_t first = position_;
  if (from) {
    if (!FromUnits(*from, &first)) return MediaResult::kBadNumber;
  } else if (first >= length) {
    first = 0;
  }
  std::uint64_t end = length;
  if (to && (!FromUnits(*to, &end) || end < first)) return MediaResult::kBadNumber;
  ++run_;
  position_ = first;
  if (first >= end) return MediaResult::kOk;
  return PlaybackSession::Start(format_, *spool_, first, end, &playback_);
}

MediaResult CaptureDevice::Pause() {
  Reap();
  if (!recording_) return MediaResult::kNotRecording;
  recording_->SetPaused(true);
  return MediaResult::kOk;
}

MediaResult CaptureDevice::Resume() {
  Reap();
  if (!recording_) return MediaResult::kNotRecording;
  recording_->SetPaused(false);
  return MediaResult::kOk;
}

MediaResult CaptureDevice::Stop() {
  Reap();
  MediaResult result = MediaResult::kOk;
  if (recording_) {
    result = recording_->Stop();
    recording_.reset();
    position_ = LengthFrames();
  }
  if (playback_) {
    const MediaResult stopped = playback_->Stop();
    if (result == MediaResult::kOk) result = stopped;
    position_ = playback_->Position();
    playback_.reset();
  }
  statusFailure_ = MediaResult::kOk;
  const MediaResult earlier = TakeFailure(&stopFailure_);
  return earlier != MediaResult::kOk ? earlier : result;
}

MediaResult CaptureDevice::Status(StatusItem item, std::string* reply) {
  Reap();
  // A meter reads the level many times a second; the failure that ended a recording is kept for
  // the status that reports it.
  if (item == StatusItem::kLevel) {
    *reply = std::to_string(recording_ ? recording_->TakeLevel() : 0);
    return MediaResult::kOk;
  }
  // Asked while a save starts, which must leave the failure of the take for its report.
  if (item == StatusItem::kSaving) {
    *reply = Saving() ? "true" : "false";
    return MediaResult::kOk;
  }
  if (const MediaResult failure = TakeFailure(&statusFailure_); failure != MediaResult::kOk) {
    return failure;
  }
  switch (item) {
    case StatusItem::kPosition:
      *reply = std::to_string(ToUnits(PositionFrame()));
      break;
    case StatusItem::kLength:
      *reply = std::to_string(ToUnits(LengthFrames()));
      break;
    case StatusItem::kChannels:
      *reply = std::to_string(format_.channels);
      break;
    case StatusItem::kBitsPerSample:
      *reply = std::to_string(format_.bitsPerSample);
      break;
    case StatusItem::kSamplesPerSec:
      *reply = std::to_string(format_.samplesPerSecond);
      break;
    case StatusItem::kBytesPerSec:
      *reply = std::to_string(format_.BytesPerSecond());
      break;
    case StatusItem::kAlignment:
      *reply = std::to_string(format_.BlockAlign());
      break;
    case StatusItem::kMode:
      *reply = recording_  ? (recording_->Paused() ? "paused" : "recording")
               : playback_ ? "playing"
                           : "stopped";
      break;
    case StatusItem::kReady:
      *reply = "true";
      break;
    case StatusItem::kInput:
      *reply = input_.empty() ? "default" : input_;
      break;
    case StatusItem::kLevel:
      break;
    case StatusItem::kSaving:
      break;
    case StatusItem::kTimeFormat:
      *reply = timeFormat_ == TimeFormat::kMilliseconds ? "milliseconds"
               : timeFormat_ == TimeFormat::kBytes      ? "bytes"
                                                        : "samples";
      break;
  }
  return MediaResult::kOk;
}

MediaResult CaptureDevice::Peaks(std::int64_t columns, std::optional<std::int64_t> lastMs,
                                 std::string* reply) {
  if (columns < 1 || columns > kMaxPeakColumns) return MediaResult::kBadNumber;
  reply->clear();
  std::uint64_t end = 0;
  std::vector<std::uint16_t> peaks(static_cast<std::size_t>(columns), 0);
  if (spool_) {
    // What the spool holds, also while recording: the summary grows with it.
    end = spool_->Peaks().Frames();
    std::uint64_t first = 0;
    if (lastMs) {
      const auto span = static_cast<std::uint64_t>(*lastMs) *
                        static_cast<std::uint64_t>(format_.samplesPerSecond) / 1000;
      // The stretch ends with the take; before a take as long as it, the take starts it.
      const std::uint64_t stretchEnd = std::max(end, span);
      first = stretchEnd - span;
      end = stretchEnd;
    }
    peaks = spool_->Peaks().Columns(first, end, static_cast<std::size_t>(columns));
  }
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    if (i != 0) *reply += ' ';
    *reply += std::to_string(peaks[i]);
  }
  return MediaResult::kOk;
}

MediaResult CaptureDevice::TakeForSave(Snapshot* snapshot) {
  Reap();
  if (recording_) return MediaResult::kBusy;
  snapshot->spool = spool_;
  snapshot->frames = LengthFrames();
  snapshot->format = format_;
  snapshot->takeStart = snapshot->frames > 0 ? takeStart_ : std::nullopt;
  return MediaResult::kOk;
}

bool CaptureDevice::Saving() const {
  // Every copy of the spool is made and dropped under the service's lock.
  return spool_ != nullptr && spool_.use_count() > 1;
}

void CaptureDevice::KeepRecording() {
  Stop();
  if (spool_ && spool_->Size() > 0) spool_->Keep();
}

bool CaptureDevice::Recording() {
  Reap();
  return recording_ != nullptr;
}

MediaResult CaptureDevice::Poll(std::uint64_t run, bool* running, std::uint64_t* progress) {
  *running = false;
  *progress = 0;
  if (run != run_) return MediaResult::kOk;
  Reap();
  if (recording_ || playback_) {
    *running = true;
    // A paused recording keeps no frames, but its stream still moves.
    *progress = recording_ ? recording_->InputFrames() : playback_->Position();
    return MediaResult::kOk;
  }
  // The waiting command reports the failure that ended its run.
  statusFailure_ = MediaResult::kOk;
  return TakeFailure(&stopFailure_);
}

std::uint64_t CaptureDevice::LengthFrames() const {
  // Once the spool fails, frames captured after it never reach the recording.
  if (recording_ && !recording_->SpoolFailed()) {
    return recordStart_ + recording_->CapturedFrames();
  }
  if (!spool_) return 0;
  return spool_->Size() / static_cast<std::uint64_t>(format_.BlockAlign());
}

std::uint64_t CaptureDevice::PositionFrame() const {
  if (recording_) return LengthFrames();
  if (playback_) return playback_->Position();
  return position_;
}

std::uint64_t CaptureDevice::ToUnits(std::uint64_t frames) const {
  switch (timeFormat_) {
    case TimeFormat::kMilliseconds:
      return frames * 1000 / static_cast<std::uint64_t>(format_.samplesPerSecond);
    case TimeFormat::kBytes:
      return frames * static_cast<std::uint64_t>(format_.BlockAlign());
    case TimeFormat::kSamples:
      break;
  }
  return frames;
}

bool CaptureDevice::UnitsToFrames(std::int64_t units, std::uint64_t* frames) const {
  if (units < 0) return false;
  const auto value = static_cast<std::uint64_t>(units);
  switch (timeFormat_) {
    case TimeFormat::kMilliseconds: {
      const auto rate = static_cast<std::uint64_t>(format_.samplesPerSecond);
      if (value > (std::numeric_limits<std::uint64_t>::max() - 999) / rate) return false;
      // Rounded up, so that the frame reads back as the same number of milliseconds.
      *frames = (value * rate + 999) / 1000;
      return true;
    }
    case TimeFormat::kBytes:
      *frames = value / static_cast<std::uint64_t>(format_.BlockAlign());
      return true;
    case TimeFormat::kSamples:
      break;
  }
  *frames = value;
  return true;
}

bool CaptureDevice::FromUnits(std::int64_t units, std::uint64_t* frame) const {
  std::uint64_t result = 0;
  if (!UnitsToFrames(units, &result) || result > LengthFrames()) return false;
  *frame = result;
  return true;
}

}  // namespace orvane::recorder
