#include "service/SequencerDevice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "service/LibraryMessages.h"
#include "service/MidiFileCheck.h"
#include "service/MidiFileTiming.h"
#include "service/SoundFontLocator.h"

namespace orvane::recorder {

namespace {

// kNoSoundFont once the soundfont's load has failed, with what the libraries said about it for
// the command's reply; kOk otherwise.
MediaResult SoundFontFailure(const SoundFontSynth& synth) {
  if (synth.Current() != SoundFontSynth::State::kFailed) return MediaResult::kOk;
  RecallLibraryError(synth.FailureText());
  return MediaResult::kNoSoundFont;
}

// Far beyond any real song; keeps a wrong file from filling the memory.
constexpr std::size_t kMaxMidiFileBytes = 64 * 1024 * 1024;

// Only a regular file is read: a pipe would block for ever and a device has no end. The pipe is
// opened without waiting for a writer, and the cap counts the bytes actually read, whatever size
// the file claims.
MediaResult ReadMidiFile(const std::string& path, std::vector<std::uint8_t>* data) {
  if (path.empty() || path.find('\0') != std::string::npos) return MediaResult::kBadFileName;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return MediaResult::kFileUnreadable;
  struct stat status {};
  MediaResult result = MediaResult::kOk;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) result = MediaResult::kFileUnreadable;
  data->clear();
  std::vector<std::uint8_t> block(64 * 1024);
  while (result == MediaResult::kOk) {
    const ssize_t got = read(fd, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) result = MediaResult::kFileUnreadable;
    if (got <= 0) break;
    if (data->size() + static_cast<std::size_t>(got) > kMaxMidiFileBytes) {
      result = MediaResult::kNotMidiFile;
      break;
    }
    data->insert(data->end(), block.begin(), block.begin() + got);
  }
  close(fd);
  if (result != MediaResult::kOk) return result;
  return IsPlayableMidiFile(*data) ? MediaResult::kOk : MediaResult::kNotMidiFile;
}

}  // namespace

MediaResult SequencerDevice::Open(const std::string& path, SoundFontSynth* synth,
                                  std::unique_ptr<SequencerDevice>* device) {
  std::unique_ptr<SequencerDevice> created(new SequencerDevice());
  if (const MediaResult r = ReadMidiFile(path, &created->midiFile_); r != MediaResult::kOk) {
    return r;
  }
  MidiFileMilliseconds(created->midiFile_, &created->lengthMilliseconds_);
  if (synth->Current() == SoundFontSynth::State::kIdle) {
    const std::string soundFont = FindGeneralMidiSoundFont();
    // Only the file's header is read here; the load itself goes on while the caller does.
    if (soundFont.empty() || !fluid_is_soundfont(soundFont.c_str())) {
      return MediaResult::kNoSoundFont;
    }
    synth->Load(soundFont);
  }
  if (const MediaResult r = SoundFontFailure(*synth); r != MediaResult::kOk) return r;
  synth->KeepPresetsOf(created->midiFile_);
  created->synth_ = synth;
  std::unique_ptr<MidiRenderer> renderer;
  if (const MediaResult r = MidiRenderer::Create(created->midiFile_, synth, &renderer);
      r != MediaResult::kOk) {
    return r;
  }
  created->renderer_ = std::move(renderer);
  *device = std::move(created);
  return MediaResult::kOk;
}

SequencerDevice::~SequencerDevice() { Stop(); }

bool SequencerDevice::Unplug() {
  if (capture_ != nullptr) {
    capture_->DetachSource();
    capture_ = nullptr;
  }
  const bool stopped = !output_ || output_->Stop();
  output_.reset();
  return stopped;
}

MediaResult SequencerDevice::Play(CaptureDevice* capture) {
  if (const MediaResult r = SoundFontFailure(*synth_); r != MediaResult::kOk) return r;
  if (Playing()) return MediaResult::kOk;
  Unplug();
  // A recording's writer can wait for the soundfont; an output stream's callback cannot.
  const int rate =
      capture != nullptr ? capture->Format().samplesPerSecond : renderer_->SampleRate();
  if (const MediaResult r = renderer_->SetOutput(rate, capture != nullptr); r != MediaResult::kOk) {
    return r;
  }
  if (const MediaResult r = renderer_->Play(); r != MediaResult::kOk) return r;
  if (capture != nullptr) {
    capture->AttachSource(renderer_.get());
    capture_ = capture;
    return MediaResult::kOk;
  }
  const MediaResult started = SynthOutputStream::Start(renderer_, rate, &output_);
  if (started != MediaResult::kOk) renderer_->Pause();
  return started;
}

MediaResult SequencerDevice::Stop() {
  const bool stopped = Unplug();
  if (renderer_) renderer_->Pause();
  return stopped ? MediaResult::kOk : MediaResult::kAudioFailure;
}

void SequencerDevice::ReleaseCapture(const CaptureDevice* capture) {
  if (capture_ != nullptr && capture_ == capture) Stop();
}

bool SequencerDevice::Stalled() {
  return Playing() && capture_ != nullptr && !capture_->Recording();
}

MediaResult SequencerDevice::Status(StatusItem item, std::string* reply) const {
  if (const MediaResult r = SoundFontFailure(*synth_); r != MediaResult::kOk) return r;
  switch (item) {
    case StatusItem::kMode:
      *reply = Playing() ? "playing" : "stopped";
      return MediaResult::kOk;
    case StatusItem::kLength:
      *reply = std::to_string(lengthMilliseconds_);
      return MediaResult::kOk;
    case StatusItem::kPosition: {
      std::int64_t position = lengthMilliseconds_;
      if (!renderer_->PastEnd()) {
        const std::uint64_t frames = renderer_->RenderedFrames();
        const auto rate = static_cast<std::uint64_t>(renderer_->SampleRate());
        // Frames and milliseconds of a file stay far below the products' limits.
        position = std::min(position, static_cast<std::int64_t>(frames / rate * 1000 +
                                                                frames % rate * 1000 / rate));
      }
      *reply = std::to_string(position);
      return MediaResult::kOk;
    }
    case StatusItem::kReady:
      // Not while the soundfont loads: a file played then starts once it has loaded.
      *reply = synth_->Current() == SoundFontSynth::State::kReady ? "true" : "false";
      return MediaResult::kOk;
    default:
      return MediaResult::kUnsupportedByDevice;
  }
}

MediaResult SequencerDevice::Poll(bool* running, std::uint64_t* progress) {
  // Whether the output still runs is read before whether the file still plays: an output that
  // has stopped after the file's end did not fail.
  const bool outputActive = output_ != nullptr && output_->Active();
  *running = false;
  *progress = renderer_->RenderedFrames();
  if (const MediaResult r = SoundFontFailure(*synth_); r != MediaResult::kOk) return r;
  if (!Playing()) return MediaResult::kOk;
  // A file waiting for its soundfont is not a stream that stands still.
  if (synth_->Current() == SoundFontSynth::State::kLoading) {
    *running = true;
    *progress = ++loadingPolls_;
    return MediaResult::kOk;
  }
  if (Stalled()) return MediaResult::kWaitWithoutEnd;
  if (capture_ == nullptr && !outputActive) {
    Stop();
    return MediaResult::kAudioFailure;
  }
  *running = true;
  return MediaResult::kOk;
}

}  // namespace orvane::recorder
