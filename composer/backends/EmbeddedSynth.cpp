#include "backends/EmbeddedSynth.h"

#include <fluidsynth.h>

#include <array>
#include <fstream>

#include "backends/FluidSynthLog.h"
#include "backends/FluidSynthMessage.h"
#include "backends/OpenResult.h"

namespace orvane {

struct EmbeddedSynth::Parts {
  fluid_settings_t* Settings = nullptr;
  fluid_synth_t* Synth = nullptr;
  fluid_audio_driver_t* Driver = nullptr;
  ~Parts() {
    // The driver's thread calls into the synthesizer, so it goes first.
    if (Driver) delete_fluid_audio_driver(Driver);
    if (Synth) delete_fluid_synth(Synth);
    if (Settings) delete_fluid_settings(Settings);
  }
};

namespace {

// A SoundFont 2 file opens with "RIFF", a size and "sfbk"; anything else would only fail later,
// on the loading thread, where nobody could be told.
bool LooksLikeSoundFont(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<char, 12> head{};
  if (!file.read(head.data(), head.size())) return false;
  return std::string(head.data(), 4) == "RIFF" && std::string(head.data() + 8, 4) == "sfbk";
}

}  // namespace

std::unique_ptr<EmbeddedSynth> EmbeddedSynth::Create(const std::string& soundFontPath, int& result) {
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
  fluid_settings_setnum(fluid.Settings, "synth.sample-rate", kSampleRate);
  fluid_settings_setint(fluid.Settings, "audio.period-size", kPeriodFrames);
  fluid_settings_setint(fluid.Settings, "audio.periods", kPeriodCount);
  fluid_settings_setstr(fluid.Settings, "audio.pulseaudio.media-role", "music");
  fluid.Synth = new_fluid_synth(fluid.Settings);
  if (!fluid.Synth) {
    result = kOpenFailed;
    return nullptr;
  }
  // Debian's default driver (alsa, 64 x 16 frames) would ignore a desktop's sound server and
  // buffer 23 ms, so every driver is named in the order a desktop most likely runs them.
  for (const char* driver : {"pulseaudio", "pipewire", "alsa", "jack"}) {
    if (fluid_settings_setstr(fluid.Settings, "audio.driver", driver) != FLUID_OK) continue;
    fluid.Driver = new_fluid_audio_driver(fluid.Settings, fluid.Synth);
    if (fluid.Driver) {
      synth->DriverName = driver;
      synth->Loader = std::thread(&EmbeddedSynth::LoadSoundFont, synth.get(), soundFontPath);
      result = kOpenDone;
      return synth;
    }
  }
  result = kOpenNoAudio;
  return nullptr;
}

EmbeddedSynth::~EmbeddedSynth() {
  if (Loader.joinable()) Loader.join();
}

void EmbeddedSynth::LoadSoundFont(std::string path) {
  const bool loaded = fluid_synth_sfload(Fluid->Synth, path.c_str(), 1) != FLUID_FAILED;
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
    SendToFluidSynth(Fluid->Synth, message);
    return;
  }
  // A note played before the instruments exist would be silent anyway; a program chosen then
  // must still hold once they do.
  const uint32_t status = message & 0xF0u;
  if (Loading && (status == 0xB0u || status == 0xC0u)) HeldMessages.push_back(message);
}

}  // namespace orvane
