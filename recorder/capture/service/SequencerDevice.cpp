#include "capture/service/SequencerDevice.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "capture/service/SoundFontLocator.h"

namespace orvane {

namespace {

// Far beyond any real song; keeps a wrong file from filling the memory.
constexpr std::streamoff kMaxMidiFileBytes = 64 * 1024 * 1024;

MediaResult ReadMidiFile(const std::string& path, std::vector<std::uint8_t>* data) {
  if (path.empty() || path.find('\0') != std::string::npos) return MediaResult::kBadFileName;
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
  Unplug();
  const int rate = capture != nullptr ? capture->Format().samplesPerSecond
                                      : renderer_->SampleRate();
  if (rate != renderer_->SampleRate()) {
    std::unique_ptr<MidiRenderer> renderer;
    if (const MediaResult r = MidiRenderer::Create(midiFile_, rate, soundFont_, &renderer);
        r != MediaResult::kOk) {
      return r;
    }
    renderer_ = std::move(renderer);
  }
  if (const MediaResult r = renderer_->Play(); r != MediaResult::kOk) return r;
  if (capture != nullptr) {
    capture->AttachSource(renderer_.get());
    capture_ = capture;
    return MediaResult::kOk;
  }
  const MediaResult started = SynthOutputStream::Start(renderer_.get(), rate, &output_);
  if (started != MediaResult::kOk) renderer_->Pause();
  return started;
}

MediaResult SequencerDevice::Stop() {
  Unplug();
  if (renderer_) renderer_->Pause();
  return MediaResult::kOk;
}

void SequencerDevice::ReleaseCapture(const CaptureDevice* capture) {
  if (capture_ != nullptr && capture_ == capture) Stop();
}

}  // namespace orvane
