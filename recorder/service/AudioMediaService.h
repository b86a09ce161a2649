#pragma once
// The media service on real audio: text commands drive one waveaudio capture device (recording
// from the default input through PortAudio, sound files through libsndfile) and one sequencer
// device (MIDI files through FluidSynth). SendString may be called from any thread; commands are
// carried out one at a time. No exception leaves it. A failed command's reply is the last error
// message a sound library gave while it ran (often none); see LibraryMessages.
//
// A "play" or "record" with "wait" returns when what it started has ended: the playback at its
// end or "to" position, the recording at its "to" length, the MIDI file at its end (with the
// release of its last notes). The service is not locked while such a command waits, so commands
// from other threads go on meanwhile; one that stops or closes the device ends the wait with
// code 0. A stream that fails ends it with kAudioFailure and what it played or recorded is
// stopped. A stream that stands still for the stall limit (a sound server that hangs) also ends
// it with kAudioFailure, but is left as it is: stopping it could hang as well.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "service/CaptureDevice.h"
#include "service/EncodingChoice.h"
#include "service/MediaCommand.h"
#include "service/MediaResult.h"
#include "service/MediaService.h"
#include "service/PortAudioSession.h"
#include "service/SequencerDevice.h"
#include "service/SoundFontSynth.h"

namespace orvane::recorder {

class AudioMediaService : public MediaService {
 public:
  // Long enough for a sound server that delivers the first input late (up to two seconds).
  static constexpr std::chrono::milliseconds kStallLimit{10000};

  explicit AudioMediaService(std::chrono::milliseconds stallLimit = kStallLimit);
  ~AudioMediaService() override;

  AudioMediaService(const AudioMediaService&) = delete;
  AudioMediaService& operator=(const AudioMediaService&) = delete;

  int SendString(const std::string& command, std::string* reply) override;

  // The folder for the spool files of recordings started from now on (made when missing; empty,
  // the default: the system's temporary folder). A spool left there by a process that ended is
  // found by FindLeftOverSpools (SpoolRecovery.h). Any thread.
  void SetSpoolFolder(const std::string& folder);

 private:
  MediaResult Execute(const std::string& command, std::string* reply);

  MediaResult Run(const OpenCommand& command, std::string* reply);
  MediaResult Run(const CloseCommand& command, std::string* reply);
  MediaResult Run(const SeekCommand& command, std::string* reply);
  MediaResult Run(const SetTimeFormatCommand& command, std::string* reply);
  MediaResult Run(const SetWaveFormatCommand& command, std::string* reply);
  MediaResult Run(const RecordCommand& command, std::string* reply);
  MediaResult Run(const PlayCommand& command, std::string* reply);
  MediaResult Run(const StopCommand& command, std::string* reply);
  MediaResult Run(const PauseCommand& command, std::string* reply);
  MediaResult Run(const ResumeCommand& command, std::string* reply);
  MediaResult Run(const StatusCommand& command, std::string* reply);
  MediaResult Run(const SaveCommand& command, std::string* reply);
  MediaResult Run(const SetInputCommand& command, std::string* reply);
  MediaResult Run(const StopSaveCommand& command, std::string* reply);
  MediaResult Run(const PeaksCommand& command, std::string* reply);

  // kOk with *device set when `alias` names the open capture device; kUnsupportedByDevice when
  // it names the sequencer, kUnknownDevice otherwise.
  MediaResult FindCapture(const std::string& alias, CaptureDevice** device);
  bool IsSequencer(const std::string& alias) const;
  // The audio system is started with the service and kept, for a fresh one makes every take
  // start late. It is started afresh, when no device uses it, only where it cannot serve:
  // it has no default input (`input`) or output, or one of its streams has failed since it
  // started, so that devices and sound servers that appeared since are found.
  void RefreshAudioSystem(bool input);
  // Notes a result that tells of an audio system gone bad.
  void WatchAudioResult(MediaResult result);
  void CloseCapture();
  void CloseSequencer();

  // What a command with "wait" waits for: a run of the capture device, or the sequencer's
  // playing, on the device as it was opened then (a device closed and opened again is another).
  struct WaitTarget {
    bool sequencer = false;
    std::uint64_t opening = 0;
    std::uint64_t run = 0;
  };
  // A save taken by Run: written after it, with `lock` released.
  struct SaveJob {
    CaptureDevice::Snapshot snapshot;
    std::string path;
    EncodingChoice choice;
  };
  MediaResult WriteSave(std::unique_lock<std::mutex>& lock, SaveJob job, std::string* note);

  // Returns when the target has ended; `lock` (on mutex_) is released while it waits.
  MediaResult WaitUntilEnded(std::unique_lock<std::mutex>& lock, const WaitTarget& target);
  // See CaptureDevice::Poll; a target whose device has closed has ended.
  MediaResult Poll(const WaitTarget& target, bool* running, std::uint64_t* progress);

  const std::chrono::milliseconds stallLimit_;
  std::mutex mutex_;
  std::condition_variable commandDone_;  // wakes waiting commands after each command
  std::optional<WaitTarget> wait_;       // set by Run for the command being carried out
  std::optional<SaveJob> save_;          // likewise
  // The saves being written, by path, with the flag that stops each.
  std::list<std::pair<std::string, std::atomic<bool>>> saves_;
  std::uint64_t openings_ = 0;        // devices opened so far
  std::uint64_t captureOpening_ = 0;  // the number of the capture's opening
  std::uint64_t sequencerOpening_ = 0;
  SoundFontSynth synth_;  // declared before the devices: the sequencer's renderer uses it
  std::unique_ptr<PortAudioSession> audio_;  // declared first: the devices go before it
  std::future<std::unique_ptr<PortAudioSession>> starting_;  // the one started with the service
  bool audioFailed_ = false;  // a stream of audio_ failed, or it had no device to offer
  std::string captureAlias_;
  std::unique_ptr<CaptureDevice> capture_;
  std::string spoolFolder_;
  std::string sequencerAlias_;
  std::unique_ptr<SequencerDevice> sequencer_;
};

}  // namespace orvane::recorder
