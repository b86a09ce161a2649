/*
 * Turns a text command into a call on the capture or sequencer device and its outcome into a
 * numeric code. SendString takes the mutex and Execute parses the command and dispatches it to a
 * Run overload. A Run does not wait or write a save itself: it leaves a request in wait_ or save_,
 * which SendString carries out afterwards, giving up the lock meanwhile. Each successful open gets
 * a number from openings_, by which a waiting command notices that its device has been replaced.
 */
#include "service/AudioMediaService.h"

#include <portaudio.h>

#include <future>
#include <new>
#include <utility>
#include <variant>
#include <vector>

#include "service/CommandParser.h"
#include "service/CommandTokenizer.h"
#include "service/EncodedExporter.h"
#include "service/LibraryMessages.h"

namespace orvane::recorder {

namespace {

// Merges the numbers of a format command into `format`; false when a number cannot be an int.
bool MergeFormat(const SetWaveFormatCommand& set, PcmFormat* format) {
  // All three numbers are tested before any is merged, so a refusal leaves `format` as it was. A
  // value above 2^30, 1073741824, is turned away, while a number the command did not give is
  // passed over.
  constexpr std::int64_t kIntLimit = 1 << 30;
  for (const auto* value : {&set.bitsPerSample, &set.samplesPerSec, &set.channels}) {
    if (value->has_value() && **value > kIntLimit) return false;
  }
  if (set.bitsPerSample) format->bitsPerSample = static_cast<int>(*set.bitsPerSample);
  if (set.samplesPerSec) format->samplesPerSecond = static_cast<int>(*set.samplesPerSec);
  if (set.channels) format->channels = static_cast<int>(*set.channels);
  return true;
}

// The alignment and bytes per second given must follow from the other numbers.
bool IsConsistent(const SetWaveFormatCommand& set, const PcmFormat& format) {
  if (!IsSupportedPcm(format)) return false;
  // Numbers left out are not checked. For 16-bit stereo at 44100 a given alignment has to be 4 and
  // a given byte rate 44100 * 4 = 176400.
  if (set.alignment && *set.alignment != format.BlockAlign()) return false;
  if (set.bytesPerSec && *set.bytesPerSec != format.BytesPerSecond()) return false;
  return true;
}

// Asks the default input (or, without one, the default output) whether it takes the format.
// With no device at all the format is left for "record" to refuse.
bool AudioSystemAccepts(const PcmFormat& format) {
  PaStreamParameters parameters{};
  parameters.channelCount = format.channels;
  parameters.sampleFormat = format.bitsPerSample == 8 ? paUInt8 : paInt16;
  PaDeviceIndex device = Pa_GetDefaultInputDevice();
  const PaStreamParameters* input = &parameters;
  const PaStreamParameters* output = nullptr;
  if (device == paNoDevice) {
    device = Pa_GetDefaultOutputDevice();
    // The same parameters now describe the output side and the input side is null, which PortAudio
    // reads as a query about playback only.
    std::swap(input, output);
  }
  if (device == paNoDevice) return true;
  parameters.device = device;
  return Pa_IsFormatSupported(input, output, format.samplesPerSecond) == paFormatIsSupported;
}

}  // namespace

// The session started here is collected by RefreshAudioSystem at the first open, which waits if it
// is not ready yet. If no open comes, the destructor of the future from std::async waits for it
// instead.
AudioMediaService::AudioMediaService(std::chrono::milliseconds stallLimit)
    : stallLimit_(stallLimit) {
  RouteLibraryMessages();
  // Started at once and off the caller's thread: a stream of an audio system started at the
  // Record press delivers its first sound late, and the press would lose it.
  starting_ = std::async(std::launch::async, [] { return std::make_unique<PortAudioSession>(); });
}

AudioMediaService::~AudioMediaService() {
  std::lock_guard lock(mutex_);
  // The sequencer goes first because it may be playing into the capture, whose pointer Play handed
  // to it.
  CloseSequencer();
  CloseCapture();
}

int AudioMediaService::SendString(const std::string& command, std::string* reply) {
  int code = 0;
  try {
    if (command.size() > kMaxCommandBytes) {
      if (reply != nullptr) reply->clear();
      return ToCode(MediaResult::kCommandTooLong);
    }
    std::unique_lock lock(mutex_);
    std::string text;
    wait_.reset();
    save_.reset();
    ForgetLibraryErrors();
    MediaResult result = Execute(command, &text);
    // Another thread's command may set wait_ while this one waits.
    const std::optional<WaitTarget> wait = std::exchange(wait_, std::nullopt);
    // WriteSave gives up the lock too, so another thread's save could refill save_; the job is
    // moved out first.
    std::optional<SaveJob> save = std::exchange(save_, std::nullopt);
    if (result == MediaResult::kOk && wait) result = WaitUntilEnded(lock, *wait);
    if (result == MediaResult::kOk && save) result = WriteSave(lock, std::move(*save), &text);
    WatchAudioResult(result);
    if (reply != nullptr) {
      // A failure's reply is what the libraries said about it, if anything.
      *reply = result == MediaResult::kOk ? std::move(text) : LastLibraryError();
    }
    code = ToCode(result);
  } catch (const std::bad_alloc&) {
    code = ToCode(MediaResult::kOutOfMemory);
  } catch (...) {
    code = ToCode(MediaResult::kInternalError);
  }
  // The lock went out of scope with the try block, so a woken waiter can take the mutex at once
  // and poll its target without sitting out the rest of its 10 ms.
  commandDone_.notify_all();
  return code;
}

void AudioMediaService::SetSpoolFolder(const std::string& folder) {
  std::lock_guard lock(mutex_);
  spoolFolder_ = folder;
  if (capture_) capture_->SetSpoolFolder(folder);
}

MediaResult AudioMediaService::WaitUntilEnded(std::unique_lock<std::mutex>& lock,
                                              const WaitTarget& target) {
  // The audio threads never take mutex_, so polling it costs them nothing; the period bounds
  // how late a wait returns after its end.
  constexpr auto kPollPeriod = std::chrono::milliseconds(10);
  using Clock = std::chrono::steady_clock;
  std::uint64_t lastProgress = 0;
  Clock::time_point lastMove = Clock::now();
  while (true) {
    bool running = false;
    std::uint64_t progress = 0;
    const MediaResult result = Poll(target, &running, &progress);
    if (result != MediaResult::kOk || !running) return result;
    const Clock::time_point now = Clock::now();
    // Any change of progress restarts the stall clock. With the default limit of 10000 ms,
    // progress that last changed 2 s into the wait ends it at about 12 s.
    if (progress != lastProgress) {
      lastProgress = progress;
      lastMove = now;
    } else if (now - lastMove >= stallLimit_) {
      return MediaResult::kAudioFailure;
    }
    // wait_for releases mutex_ while it sleeps, which is when other commands get in. Early or
    // spurious wakeups do no harm, since the loop only polls again.
    commandDone_.wait_for(lock, kPollPeriod);
  }
}

MediaResult AudioMediaService::WriteSave(std::unique_lock<std::mutex>& lock, SaveJob job,
                                         std::string* note) {
  // A long save (an hour's MP3 takes minutes) must not hold up a programmed start or the status
  // of a take that records meanwhile.
  saves_.emplace_back(job.path, false);
  // Other saves may be added or erased while the lock is away; a list keeps this iterator, and the
  // address of the stop flag handed to the writer, valid through that.
  const auto entry = std::prev(saves_.end());
  lock.unlock();
  const CaptureDevice::Snapshot& taken = job.snapshot;
  const MediaResult result = SaveRecordingFile(taken.spool.get(), taken.frames, taken.format,
                                               job.path, note, &entry->second, job.choice);
  lock.lock();
  saves_.erase(entry);
  // A spool left behind after this (a crash) holds nothing that was not saved. The device records
  // nothing into it while the save holds it, so the mark is true of all it holds.
  if (result == MediaResult::kOk && taken.spool) taken.spool->MarkSaved(true);
  // The spool goes, or is given back to its device, under the lock.
  job.snapshot.spool.reset();
  return result;
}

MediaResult AudioMediaService::Poll(const WaitTarget& target, bool* running,
                                    std::uint64_t* progress) {
  *running = false;
  *progress = 0;
  if (target.sequencer) {
    // A closed or reopened device counts as ended. If the wait began on opening 3 and the
    // sequencer has since been opened again as number 4, the numbers differ and the wait returns
    // kOk with `running` still false.
    if (!sequencer_ || sequencerOpening_ != target.opening) return MediaResult::kOk;
    return sequencer_->Poll(running, progress);
  }
  if (!capture_ || captureOpening_ != target.opening) return MediaResult::kOk;
  return capture_->Poll(target.run, running, progress);
}

MediaResult AudioMediaService::Execute(const std::string& command, std::string* reply) {
  std::vector<CommandToken> tokens;
  if (!TokenizeCommand(command, &tokens)) return MediaResult::kUnrecognizedCommand;
  MediaCommand parsed;
  if (const MediaResult r = ParseCommand(tokens, &parsed); r != MediaResult::kOk) return r;
  // The type held in `parsed` selects the Run overload, so a new alternative in MediaCommand needs
  // a Run of its own.
  return std::visit([this, reply](const auto& c) { return Run(c, reply); }, parsed);
}

MediaResult AudioMediaService::FindCapture(const std::string& alias, CaptureDevice** device) {
  if (capture_ && alias == captureAlias_) {
    *device = capture_.get();
    return MediaResult::kOk;
  }
  return IsSequencer(alias) ? MediaResult::kUnsupportedByDevice : MediaResult::kUnknownDevice;
}

bool AudioMediaService::IsSequencer(const std::string& alias) const {
  return sequencer_ && alias == sequencerAlias_;
}

void AudioMediaService::RefreshAudioSystem(bool input) {
  // The session is not replaced under an open device, whose streams depend on it.
  if (capture_ || sequencer_) return;
  // A future gives its result once: after this get() it is no longer valid, and later opens skip
  // the line.
  if (starting_.valid()) audio_ = starting_.get();
  if (audio_ && audio_->Ok() && !audioFailed_) {
    const PaDeviceIndex device = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
    if (device != paNoDevice) return;
  }
  // The old session has to go before the new one is made, because PortAudio counts nested
  // initializations and looks for devices again only after the last has been ended.
  audio_.reset();
  audio_ = std::make_unique<PortAudioSession>();
  audioFailed_ = false;
}

// The mark changes nothing for the command at hand; RefreshAudioSystem acts on it at the next open
// made while no device is open.
void AudioMediaService::WatchAudioResult(MediaResult result) {
  if (result == MediaResult::kAudioFailure || result == MediaResult::kNoAudioInput ||
      result == MediaResult::kNoAudioOutput) {
    audioFailed_ = true;
  }
}

void AudioMediaService::CloseCapture() {
  if (!capture_) return;
  // The sequencer may still hold the pointer to this capture, so it has to let go before the
  // object is destroyed.
  if (sequencer_) sequencer_->ReleaseCapture(capture_.get());
  capture_.reset();
  captureAlias_.clear();
}

void AudioMediaService::CloseSequencer() {
  sequencer_.reset();
  sequencerAlias_.clear();
}

MediaResult AudioMediaService::Run(const OpenCommand& command, std::string*) {
  if ((capture_ && command.alias == captureAlias_) || IsSequencer(command.alias)) {
    return MediaResult::kAliasInUse;
  }
  if (command.type == DeviceType::kWaveAudio) {
    // Only new, empty recordings; existing sound files are not opened.
    if (!command.newRecording) return MediaResult::kUnsupportedByDevice;
    // There is one capture at a time, so a second open is refused even under another alias.
    if (capture_) return MediaResult::kAliasInUse;
    // Has to come before the device is created, since it does nothing once capture_ is set.
    RefreshAudioSystem(true);
    capture_ = std::make_unique<CaptureDevice>();
    capture_->SetSpoolFolder(spoolFolder_);
    captureAlias_ = command.alias;
    captureOpening_ = ++openings_;
    return MediaResult::kOk;
  }
  if (command.newRecording) return MediaResult::kUnsupportedByDevice;
  if (sequencer_) return MediaResult::kAliasInUse;
  RefreshAudioSystem(false);
  const MediaResult result = SequencerDevice::Open(command.element, &synth_, &sequencer_);
  if (result == MediaResult::kOk) {
    sequencerAlias_ = command.alias;
    sequencerOpening_ = ++openings_;
  }
  return result;
}

MediaResult AudioMediaService::Run(const CloseCommand& command, std::string*) {
  if (command.all) {
    CloseSequencer();
    CloseCapture();
    return MediaResult::kOk;
  }
  if (IsSequencer(command.alias)) {
    if (command.keep) return MediaResult::kUnsupportedByDevice;
    CloseSequencer();
    return MediaResult::kOk;
  }
  if (capture_ && command.alias == captureAlias_) {
    // KeepRecording has to come before CloseCapture, which destroys the device.
    if (command.keep) capture_->KeepRecording();
    CloseCapture();
    return MediaResult::kOk;
  }
  return MediaResult::kUnknownDevice;
}

MediaResult AudioMediaService::Run(const SeekCommand& command, std::string*) {
  CaptureDevice* device = nullptr;
  // A sequencer alias is answered by this lookup with kUnsupportedByDevice, as in the other
  // commands that only the capture understands.
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  return device->Seek(command);
}

MediaResult AudioMediaService::Run(const SetTimeFormatCommand& command, std::string*) {
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  device->SetTimeFormat(command.format);
  return MediaResult::kOk;
}

MediaResult AudioMediaService::Run(const SetWaveFormatCommand& command, std::string*) {
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  // Merging starts from a copy, so numbers left out keep their values: with 16 bits, 44100 and 2
  // channels in force, a command giving only 1 channel asks for 16, 44100 and 1. The device is
  // untouched until the checks have passed.
  PcmFormat format = device->Format();
  if (!MergeFormat(command, &format) || !IsConsistent(command, format)) {
    return MediaResult::kInconsistentFormat;
  }
  if (format != device->Format() && !AudioSystemAccepts(format)) {
    return MediaResult::kInconsistentFormat;
  }
  return device->SetFormat(format);
}

MediaResult AudioMediaService::Run(const RecordCommand& command, std::string*) {
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  const MediaResult result = device->Record(command.to);
  if (result == MediaResult::kOk && command.wait) {
    wait_ = WaitTarget{false, captureOpening_, device->CurrentRun()};
  }
  return result;
}

MediaResult AudioMediaService::Run(const PlayCommand& command, std::string*) {
  if (IsSequencer(command.alias)) {
    if (command.from || command.to) return MediaResult::kUnsupportedByDevice;
    // Played into a capture, the file moves only while the capture records.
    if (command.wait && capture_ && !capture_->Recording()) return MediaResult::kWaitWithoutEnd;
    const MediaResult result = sequencer_->Play(capture_.get());
    if (result == MediaResult::kOk && command.wait) {
      // Poll does not look at the run for a sequencer, so it stays 0; the opening number alone
      // identifies the target.
      wait_ = WaitTarget{true, sequencerOpening_, 0};
    }
    return result;
  }
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  const MediaResult result = device->Play(command.from, command.to);
  if (result == MediaResult::kOk && command.wait) {
    wait_ = WaitTarget{false, captureOpening_, device->CurrentRun()};
  }
  return result;
}

MediaResult AudioMediaService::Run(const StopCommand& command, std::string*) {
  if (IsSequencer(command.alias)) return sequencer_->Stop();
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  return device->Stop();
}

MediaResult AudioMediaService::Run(const PauseCommand& command, std::string*) {
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  return device->Pause();
}

MediaResult AudioMediaService::Run(const ResumeCommand& command, std::string*) {
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  return device->Resume();
}

MediaResult AudioMediaService::Run(const StatusCommand& command, std::string* reply) {
  if (IsSequencer(command.alias)) return sequencer_->Status(command.item, reply);
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  return device->Status(command.item, reply);
}

MediaResult AudioMediaService::Run(const PeaksCommand& command, std::string* reply) {
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  return device->Peaks(command.columns, command.lastMs, reply);
}

// The reply tells what the file's format made the save convert (a rate, a resolution).
MediaResult AudioMediaService::Run(const SaveCommand& command, std::string* reply) {
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  SaveJob job{{}, command.path, {}};
  if (command.quality) {
    // Checked before the cast to int, so a huge number cannot wrap into the allowed range.
    if (*command.quality < kLowestQuality || *command.quality > kHighestQuality) {
      return MediaResult::kBadNumber;
    }
    job.choice.quality = static_cast<int>(*command.quality);
  }
  if (command.flacLevel) {
    if (*command.flacLevel < kLowestFlacLevel || *command.flacLevel > kHighestFlacLevel) {
      return MediaResult::kBadNumber;
    }
    job.choice.flacLevel = static_cast<int>(*command.flacLevel);
  }
  // Taken only after the quality and level have passed, so a refused number leaves the device's
  // spool alone. kOk from this Run means that the job is waiting in save_; WriteSave writes the
  // file once Execute has returned.
  if (const MediaResult r = device->TakeForSave(&job.snapshot); r != MediaResult::kOk) return r;
  job.choice.takeStart = job.snapshot.takeStart;
  reply->clear();
  save_ = std::move(job);
  return MediaResult::kOk;
}

MediaResult AudioMediaService::Run(const StopSaveCommand& command, std::string*) {
  bool found = false;
  // Every running save with this path is told to stop, not just the first. SendString holds the
  // mutex here, so no entry can be erased during the walk. The command returns without waiting for
  // the writer to notice the flag.
  for (auto& [path, stop] : saves_) {
    if (path != command.path) continue;
    stop.store(true, std::memory_order_relaxed);
    found = true;
  }
  return found ? MediaResult::kOk : MediaResult::kUnknownDevice;
}

MediaResult AudioMediaService::Run(const SetInputCommand& command, std::string*) {
  CaptureDevice* device = nullptr;
  if (const MediaResult r = FindCapture(command.alias, &device); r != MediaResult::kOk) return r;
  return device->SetInput(command.source);
}

}  // namespace orvane::recorder
