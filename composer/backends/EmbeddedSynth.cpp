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
  synth->Fluid = std::make_unique<Parts>();
  Parts& fluid = *synth->Fluid;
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
  synth->Loader = std::thread(&EmbeddedSynth::LoadSoundFont, synth.get(), soundFontPath);
  result = kOpenDone;
  return synth;
}

EmbeddedSynth::~EmbeddedSynth() {
  if (Loader.joinable()) Loader.join();
}

void EmbeddedSynth::LoadSoundFont(std::string path) {
  const int id = fluid_synth_sfload(Fluid->Synth, path.c_str(), 1);
  const bool loaded = id != FLUID_FAILED;
  if (loaded) {
    std::lock_guard lock(PinMutex);
    SoundFontId = id;
    ApplyPins();
  }
  std::lock_guard lock(LoadMutex);
  if (loaded)
    for (uint32_t message : HeldMessages) SendToFluidSynth(Fluid->Synth, message);
  HeldMessages.clear();
  Loaded = loaded;
  Loading = false;
  LoadEnded.notify_all();
}

bool EmbeddedSynth::WaitUntilLoaded() {
  std::unique_lock lock(LoadMutex);
  LoadEnded.wait(lock, [this] { return !Loading; });
  return Loaded;
}

void EmbeddedSynth::Send(uint32_t message) {
  std::lock_guard lock(LoadMutex);
  if (Loaded) {
    // First, so that a stream that is closing is opened again rather than missing the note.
    if (IsNoteOn(message)) Fluid->Stream->NoteStarted();
    SendToFluidSynth(Fluid->Synth, message);
    return;
  }
  // A note played before the instruments exist would be silent anyway; a program chosen then
  // must still hold once they do.
  const uint32_t status = message & 0xF0u;
  if (Loading && (status == 0xB0u || status == 0xC0u)) HeldMessages.push_back(message);
}

void EmbeddedSynth::KeepSoundsReady(const SongSounds& sounds) {
  std::lock_guard lock(PinMutex);
  Wanted = sounds;
  // Before the load, the loading thread pins them.
  if (SoundFontId >= 0) ApplyPins();
}

void EmbeddedSynth::ApplyPins() {
  // Pinning loads the preset's samples and keeps them through program changes; unpinning lets
  // them go once no channel has the preset chosen.
  fluid_synth_t* synth = Fluid->Synth;
  for (int program = 0; program < 128; ++program) {
    const bool wanted = Wanted.Programs.test(static_cast<size_t>(program));
    if (wanted == Pinned.Programs.test(static_cast<size_t>(program))) continue;
    if (wanted)
      fluid_synth_pin_preset(synth, SoundFontId, 0, program);
    else
      fluid_synth_unpin_preset(synth, SoundFontId, 0, program);
  }
  if (Wanted.Percussion != Pinned.Percussion) {
    if (Wanted.Percussion)
      fluid_synth_pin_preset(synth, SoundFontId, kDrumBank, kStandardKit);
    else
      fluid_synth_unpin_preset(synth, SoundFontId, kDrumBank, kStandardKit);
  }
  Pinned = Wanted;
}

const std::string& EmbeddedSynth::AudioDriver() const { return Fluid->Stream->Driver(); }

bool EmbeddedSynth::StreamOpen() const { return Fluid->Stream->IsOpen(); }

bool EmbeddedSynth::RealTimeAudio() const { return Fluid->Stream->RealTimeAudio(); }

double EmbeddedSynth::ConfiguredLatencyMs() { return SynthStream::BufferMs(); }

}  // namespace orvane::composer
