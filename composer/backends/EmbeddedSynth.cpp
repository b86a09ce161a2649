#include "backends/EmbeddedSynth.h"

#include <fluidsynth.h>

#include <array>
#include <fstream>

#include "backends/FluidSynthLog.h"
#include "backends/FluidSynthMessage.h"
#include "backends/OpenResult.h"
#include "backends/SynthStream.h"

namespace orvane::composer {

struct EmbeddedSynth::Parts {
  fluid_settings_t* Settings = nullptr;
  fluid_synth_t* Synth = nullptr;
  std::unique_ptr<SynthStream> Stream;
  ~Parts() {
    // The stream's threads call into the synthesizer, so it goes first.
    Stream.reset();
    if (Synth) delete_fluid_synth(Synth);
    if (Settings) delete_fluid_settings(Settings);
  }
};

namespace {

constexpr int kDrumBank = 128;  // FluidSynth's bank of the percussion channel's kits
constexpr int kStandardKit = 0;

// A SoundFont 2 file opens with "RIFF", a size and "sfbk"; anything else would only fail later,
// on the loading thread, where nobody could be told.
bool LooksLikeSoundFont(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<char, 12> head{};
  if (!file.read(head.data(), head.size())) return false;
  return std::string(head.data(), 4) == "RIFF" && std::string(head.data() + 8, 4) == "sfbk";
}

bool IsNoteOn(uint32_t message) {
  return (message & 0xF0u) == 0x90u && ((message >> 16) & 0x7Fu) != 0;
}

}  // namespace

std::unique_ptr<EmbeddedSynth> EmbeddedSynth::Create(const std::string& soundFontPath,
                                                     int& result) {
  QuietFluidSynthLog();
  if (soundFontPath.empty() || !LooksLikeSoundFont(soundFontPath)) {
    result = kOpenNoSoundFont;
    return nullptr;
  }
  std::unique_ptr<EmbeddedSynth> synth(new EmbeddedSynth);
  synth->fluid_ = std::make_unique<Parts>();
  Parts& fluid = *synth->fluid_;
  fluid.Settings = new_fluid_settings();
  if (!fluid.Settings) {
    result = kOpenFailed;
    return nullptr;
  }
  SynthStream::Configure(fluid.Settings);
  fluid_settings_setint(fluid.Settings, "synth.dynamic-sample-loading", 1);
  fluid.Synth = new_fluid_synth(fluid.Settings);
  if (!fluid.Synth) {
    result = kOpenFailed;
    return nullptr;
  }
  fluid.Stream = SynthStream::Open(fluid.Settings, fluid.Synth);
  if (!fluid.Stream) {
    result = kOpenNoAudio;
    return nullptr;
  }
  synth->soundFontPath_ = soundFontPath;
  synth->loader_ = std::thread(&EmbeddedSynth::LoadSoundFont, synth.get(), soundFontPath);
  result = kOpenDone;
  return synth;
}

EmbeddedSynth::~EmbeddedSynth() {
  if (loader_.joinable()) loader_.join();
}

void EmbeddedSynth::LoadSoundFont(std::string path) {
  const int id = fluid_synth_sfload(fluid_->Synth, path.c_str(), 1);
  const bool loaded = id != FLUID_FAILED;
  if (loaded) {
    std::lock_guard lock(pinMutex_);
    soundFontId_ = id;
    ApplyPins();
  }
  std::lock_guard lock(loadMutex_);
  if (loaded)
    for (uint32_t message : heldMessages_) SendToFluidSynth(fluid_->Synth, message);
  heldMessages_.clear();
  loaded_ = loaded;
  loading_ = false;
  loadEnded_.notify_all();
}

void EmbeddedSynth::Park() {
  // The audio thread renders from the synthesizer; once it has stopped, nothing sounds.
  fluid_->Stream.reset();
  {
    std::lock_guard lock(loadMutex_);
    // Instruments chosen on the closed output do not carry over to the next open.
    heldMessages_.clear();
    // Before the load ends nothing has sounded, and a reset would wait for the load.
    if (loaded_) fluid_synth_system_reset(fluid_->Synth);
  }
  KeepSoundsReady(SongSounds{});
}

bool EmbeddedSynth::CanReopen(const std::string& soundFontPath) {
  std::lock_guard lock(loadMutex_);
  return soundFontPath == soundFontPath_ && (loading_ || loaded_);
}

int EmbeddedSynth::Reopen() {
  fluid_->Stream = SynthStream::Open(fluid_->Settings, fluid_->Synth);
  return fluid_->Stream ? kOpenDone : kOpenNoAudio;
}

bool EmbeddedSynth::WaitUntilLoaded() {
  std::unique_lock lock(loadMutex_);
  loadEnded_.wait(lock, [this] { return !loading_; });
  return loaded_;
}

void EmbeddedSynth::Send(uint32_t message) {
  std::lock_guard lock(loadMutex_);
  if (loaded_) {
    // First, so that a stream that is closing is opened again rather than missing the note.
    if (IsNoteOn(message)) fluid_->Stream->NoteStarted();
    SendToFluidSynth(fluid_->Synth, message);
    return;
  }
  // A note played before the instruments exist would be silent anyway; a program chosen then
  // must still hold once they do.
  const uint32_t status = message & 0xF0u;
  if (loading_ && (status == 0xB0u || status == 0xC0u)) heldMessages_.push_back(message);
}

void EmbeddedSynth::SendAt(uint32_t message, uint32_t tick) {
  {
    std::lock_guard lock(loadMutex_);
    if (loaded_) {
      fluid_->Stream->SendAt(message, tick);
      return;
    }
  }
  Send(message);
}

void EmbeddedSynth::RetimeQueued(uint32_t from, uint32_t to) { fluid_->Stream->Retime(from, to); }

void EmbeddedSynth::CancelQueued() { fluid_->Stream->CancelQueued(); }

void EmbeddedSynth::UseLongBuffer(bool useLong) { fluid_->Stream->UseLongBuffer(useLong); }

double EmbeddedSynth::BufferMs() { return fluid_->Stream->CurrentBufferMs(); }

void EmbeddedSynth::KeepSoundsReady(const SongSounds& sounds) {
  std::lock_guard lock(pinMutex_);
  wanted_ = sounds;
  // Before the load, the loading thread pins them.
  if (soundFontId_ >= 0) ApplyPins();
}

void EmbeddedSynth::ApplyPins() {
  // Pinning loads the preset's samples and keeps them through program changes; unpinning lets
  // them go once no channel has the preset chosen.
  fluid_synth_t* synth = fluid_->Synth;
  for (int program = 0; program < 128; ++program) {
    const bool wanted = wanted_.Programs.test(static_cast<size_t>(program));
    if (wanted == pinned_.Programs.test(static_cast<size_t>(program))) continue;
    if (wanted)
      fluid_synth_pin_preset(synth, soundFontId_, 0, program);
    else
      fluid_synth_unpin_preset(synth, soundFontId_, 0, program);
  }
  if (wanted_.Percussion != pinned_.Percussion) {
    if (wanted_.Percussion)
      fluid_synth_pin_preset(synth, soundFontId_, kDrumBank, kStandardKit);
    else
      fluid_synth_unpin_preset(synth, soundFontId_, kDrumBank, kStandardKit);
  }
  pinned_ = wanted_;
}

const std::string& EmbeddedSynth::AudioDriver() const { return fluid_->Stream->Driver(); }

bool EmbeddedSynth::StreamOpen() const { return fluid_->Stream->IsOpen(); }

bool EmbeddedSynth::RealTimeAudio() const { return fluid_->Stream->RealTimeAudio(); }

int EmbeddedSynth::ActiveVoices() const {
  return fluid_synth_get_active_voice_count(fluid_->Synth);
}

double EmbeddedSynth::ConfiguredLatencyMs() { return SynthStream::BufferMs(); }

}  // namespace orvane::composer
