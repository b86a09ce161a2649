/*
 * Plays one MIDI file, either into a capture device's recording or through an output stream. Open
 * checks the file, finds a soundfont and builds the renderer; Play hands that renderer to one of
 * the two users. Both pull frames on threads of their own, so Unplug takes the renderer away
 * before it is started again, paused or replaced. Poll tells a waiting caller whether playback
 * goes on, has ended or cannot continue.
 */
#include "capture/service/SequencerDevice.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "capture/service/MidiFileTiming.h"
#include "capture/service/SoundFontLocator.h"

namespace orvane {

namespace {

// Far beyond any real song; keeps a wrong file from filling the memory.
constexpr std::streamoff kMaxMidiFileBytes = 64 * 1024 * 1024;

MediaResult ReadMidiFile(const std::string& path, std::vector<std::uint8_t>* data) {
  // A zero byte inside the name would end it early as a C string, and a different file could be
  // opened.
  if (path.empty() || path.find('\0') != std::string::npos) return MediaResult::kBadFileName;
  // A named pipe or a device could block the open or the read forever.
  std::error_code error;
  // With the error argument a missing or unreachable path gives false instead of an exception.
  if (!std::filesystem::is_regular_file(path, error)) return MediaResult::kFileUnreadable;
  // Opened at its end so that tellg gives the size before anything is read into memory.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return MediaResult::kFileUnreadable;
  const std::streamoff size = file.tellg();
  if (size < 0) return MediaResult::kFileUnreadable;
  if (size > kMaxMidiFileBytes) return MediaResult::kNotMidiFile;
  file.seekg(0);
  data->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) return MediaResult::kFileUnreadable;
  // The header chunk: "MThd", its length 6, format, track count, division.
  if (data->size() < 14 || std::memcmp(data->data(), "MThd", 4) != 0) {
    // The smallest header takes 4 + 4 + 6 = 14 bytes; testing the size first also keeps memcmp
    // inside the data.
    return MediaResult::kNotMidiFile;
  }
  return MediaResult::kOk;
}

}  // namespace

MediaResult SequencerDevice::Open(const std::string& path, int sampleRate,
                                  std::unique_ptr<SequencerDevice>* device) {
  std::unique_ptr<SequencerDevice> created(new SequencerDevice());
  if (const MediaResult r = ReadMidiFile(path, &created->midiFile_); r != MediaResult::kOk) {
    return r;
  }
  // A file the player takes although its tracks cannot be timed has no known length (0).
  MidiFileMilliseconds(created->midiFile_, &created->lengthMilliseconds_);
  created->soundFont_ = FindGeneralMidiSoundFont();
  if (created->soundFont_.empty()) return MediaResult::kNoSoundFont;
  if (const MediaResult r = MidiRenderer::Create(created->midiFile_, sampleRate,
                                                 created->soundFont_, &created->renderer_);
      r != MediaResult::kOk) {
    return r;
  }
  *device = std::move(created);
  return MediaResult::kOk;
}

// The renderer must be detached before the members are destroyed, or its user would go on
// rendering a deleted object.
SequencerDevice::~SequencerDevice() { Stop(); }

void SequencerDevice::Unplug() {
  if (capture_ != nullptr) {
    capture_->DetachSource();
    capture_ = nullptr;
  }
  output_.reset();
}

MediaResult SequencerDevice::Play(CaptureDevice* capture) {
  if (Playing()) return MediaResult::kOk;
  // A file that ended by itself is still attached to its last user, as nothing unplugs it at that
  // moment.
  Unplug();
  const int rate = capture != nullptr ? capture->Format().samplesPerSecond
                                      : renderer_->SampleRate();
  // A renderer keeps the rate it was created with, so a recording at 11025 Hz cannot use one made
  // for 44100 Hz. The replacement starts from the beginning, which gives up a paused position; if
  // it cannot be created, the old one stays.
  if (rate != renderer_->SampleRate()) {
    std::unique_ptr<MidiRenderer> renderer;
    if (const MediaResult r = MidiRenderer::Create(midiFile_, rate, soundFont_, &renderer);
        r != MediaResult::kOk) {
      return r;
    }
    renderer_ = std::move(renderer);
  }
  // Started before it is attached, because a renderer that is not playing counts as finished and
  // yields only silence.
  if (const MediaResult r = renderer_->Play(); r != MediaResult::kOk) return r;
  if (capture != nullptr) {
    capture->AttachSource(renderer_.get());
    capture_ = capture;
    return MediaResult::kOk;
  }
  const MediaResult started = SynthOutputStream::Start(renderer_.get(), rate, &output_);
  // Without a stream nothing would advance the player, and Playing would stay true.
  if (started != MediaResult::kOk) renderer_->Pause();
  return started;
}

MediaResult SequencerDevice::Stop() {
  Unplug();
  // The renderer is null when Open gave up before creating it and the destructor runs.
  if (renderer_) renderer_->Pause();
  return MediaResult::kOk;
}

void SequencerDevice::ReleaseCapture(const CaptureDevice* capture) {
  // Does nothing when the file plays elsewhere, so closing an unrelated device does not interrupt
  // it.
  if (capture_ != nullptr && capture_ == capture) Stop();
}

// Plugged into a capture device, the file advances only while that device records.
bool SequencerDevice::Stalled() { return Playing() && capture_ != nullptr && !capture_->Recording(); }

MediaResult SequencerDevice::Status(StatusItem item, std::string* reply) const {
  switch (item) {
    case StatusItem::kMode:
      *reply = Playing() ? "playing" : "stopped";
      return MediaResult::kOk;
    case StatusItem::kLength:
      *reply = std::to_string(lengthMilliseconds_);
      return MediaResult::kOk;
    case StatusItem::kPosition: {
      // Starts from the length, which is also the answer past the end and the upper limit before
      // it. At 11025 Hz, 16537 frames give 1 * 1000 + 5512 * 1000 / 11025 = 1499 ms. An unknown
      // length of 0 keeps the position at 0.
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
      *reply = "true";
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
  // The normal end: kOk with *running false.
  if (!Playing()) return MediaResult::kOk;
  if (Stalled()) return MediaResult::kWaitWithoutEnd;
  // A stopped stream asks for no more frames, so the file would never reach its end; playback is
  // stopped and reported as failed.
  if (capture_ == nullptr && !outputActive) {
    Stop();
    return MediaResult::kAudioFailure;
  }
  *running = true;
  return MediaResult::kOk;
}

}  // namespace orvane
