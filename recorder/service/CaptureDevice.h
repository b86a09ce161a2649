#pragma once
// The waveaudio device: one recording with its PCM format, a position and a time format. It
// records from the default audio input (or from a plugged-in source) into a spool file, plays
// back on the default output and saves sound files (SaveRecordingFile). Called from one thread
// at a time; the audio runs on PortAudio's threads and the device's own worker threads.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "service/FrameSource.h"
#include "service/MediaCommand.h"
#include "service/MediaResult.h"
#include "service/PcmFormat.h"
#include "service/PlaybackSession.h"
#include "service/RecordingSession.h"
#include "service/SourceSlot.h"
#include "service/SpoolFile.h"

namespace orvane::recorder {

class CaptureDevice {
 public:
  // An empty recording of 11025 frames per second, 8-bit mono, positions in milliseconds.
  CaptureDevice();
  ~CaptureDevice();

  CaptureDevice(const CaptureDevice&) = delete;
  CaptureDevice& operator=(const CaptureDevice&) = delete;

  const PcmFormat& Format() const { return format_; }
  // kBusy while recording, playing or a sequencer plays into the device, or when the recording
  // already holds samples of another format. The format itself must have been checked by the
  // caller.
  MediaResult SetFormat(const PcmFormat& format);
  void SetTimeFormat(TimeFormat timeFormat) { timeFormat_ = timeFormat; }
  // Where the recording's spool file is made when it is first needed (empty: the system's
  // temporary folder). A spool made already stays where it is.
  void SetSpoolFolder(const std::string& folder) { spoolFolder_ = folder; }

  // The capture source later recordings come from (empty: the default input; see
  // InputDevice). kBusy while recording, kBadSourceName for a name no source can have.
  MediaResult SetInput(const std::string& source);

  // Stops what runs, then moves the position. kBadNumber beyond the end.
  MediaResult Seek(const SeekCommand& seek);
  // Records from the position on; what lay after it is discarded. With `to` (a length in the
  // time format) the recording stops by itself, as "stop" would stop it, when it is exactly that
  // long; kBadNumber when `to` is shorter than the part kept before the position. Given while
  // recording, `to` sets the end of the running recording (kBadNumber when it is already
  // longer); without it, a running recording just goes on.
  MediaResult Record(std::optional<std::int64_t> to);
  // Plays from `from` (in the time format), or from the position; from the start when the
  // position is at the end. Stops by itself at `to` (in the time format) or at the end.
  // kBadNumber for `from` or `to` beyond the end, or `to` before the first position played.
  MediaResult Play(std::optional<std::int64_t> from, std::optional<std::int64_t> to);
  // Pauses the running recording: its input goes on, and is measured by kLevel, but nothing of
  // it is kept until Resume, which joins what comes then to what came before (PauseSeam). Both
  // are no-ops when already so; kNotRecording when no recording runs.
  MediaResult Pause();
  MediaResult Resume();
  // Stops a recording or a playback; no-op when stopped. Returns the failure that ended the
  // last recording or playback by itself, if it has not been returned by Stop yet.
  MediaResult Stop();
  // The first status after a recording or playback ended by a failure returns that failure
  // (kAudioFailure: its stream died; kSpoolFailed: the spool could not take it); later ones
  // answer again, the device then stopped and holding what was stored up to the failure.
  // kLevel answers 0 when not recording and never returns that failure.
  MediaResult Status(StatusItem item, std::string* reply);
  // The recording's waveform (PeaksCommand): `columns` peaks of the whole recording, or of its
  // last `lastMs` milliseconds. kBadNumber for no columns or more than kMaxPeakColumns.
  MediaResult Peaks(std::int64_t columns, std::optional<std::int64_t> lastMs, std::string* reply);
  static constexpr std::int64_t kMaxPeakColumns = 8192;
  // What a save writes: the recording as it is now. The spool is shared, so that the save may
  // go on, off the service's lock, after the device has closed; while it is held the device
  // records nothing into it (Record answers kBusy) and "status ... saving" answers "true".
  struct Snapshot {
    std::shared_ptr<const SpoolFile> spool;  // null: an empty recording
    std::uint64_t frames = 0;
    PcmFormat format;
    // When the take's first frame was recorded; none for a recording that holds no take.
    std::optional<std::chrono::system_clock::time_point> takeStart;
  };
  // kBusy while recording.
  MediaResult TakeForSave(Snapshot* snapshot);
  // Recording, and not yet at the end set by "record ... to".
  bool Recording();
  // A snapshot of TakeForSave is still held.
  bool Saving() const;
  // Stops, and leaves the recording's spool on disk when the device goes, if it holds any, for
  // FindLeftOverSpools to find (SpoolRecovery).
  void KeepRecording();

  // Every Record that starts a recording and every Play begins a new run.
  std::uint64_t CurrentRun() const { return run_; }
  // Whether run `run` still goes on (*running); a run that has reached its end is tidied away
  // as the next command would. *progress counts the run's frames, so that a caller can tell a
  // stream that no longer moves. Returns kOk, or the failure that ended the run: kAudioFailure
  // when its stream stopped before the end (the run is then stopped), kSpoolFailed when the
  // recording could not be written completely.
  MediaResult Poll(std::uint64_t run, bool* running, std::uint64_t* progress);

  // A source replaces the input of the recording (see SourceSlot).
  void AttachSource(FrameSource* source) { slot_.Attach(source); }
  void DetachSource() { slot_.Detach(); }

 private:
  // Ends a playback that has run out and a recording that has reached its end, and stops one
  // whose stream has failed or whose spool no longer takes its frames, keeping the failure for
  // the next status and the next stop.
  void Reap();
  // Returns the failure kept for `*pending` and forgets it.
  static MediaResult TakeFailure(MediaResult* pending);
  // Converts a number in the time format to frames, rounding milliseconds up; false when the
  // frames would not fit.
  bool UnitsToFrames(std::int64_t units, std::uint64_t* frames) const;
  std::uint64_t LengthFrames() const;
  std::uint64_t PositionFrame() const;
  std::uint64_t ToUnits(std::uint64_t frames) const;
  // Converts a position in the time format to frames; false beyond the end.
  bool FromUnits(std::int64_t units, std::uint64_t* frame) const;

  PcmFormat format_;
  TimeFormat timeFormat_ = TimeFormat::kMilliseconds;
  std::uint64_t position_ = 0;     // frame, when stopped
  std::uint64_t recordStart_ = 0;  // frame where the running recording began
  std::uint64_t run_ = 0;
  MediaResult statusFailure_ = MediaResult::kOk;  // for the next status
  MediaResult stopFailure_ = MediaResult::kOk;    // for the next stop
  SourceSlot slot_;
  std::string spoolFolder_;
  std::string input_;  // empty: the default input
  std::optional<std::chrono::system_clock::time_point> takeStart_;
  std::shared_ptr<SpoolFile> spool_;
  RecordingSession::Handle recording_;
  PlaybackSession::Handle playback_;
};

}  // namespace orvane::recorder
