#include "backends/EmbeddedSynth.h"

#include <fluidsynth.h>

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

std::unique_ptr<EmbeddedSynth> EmbeddedSynth::Create(const std::string& soundFontPath, int& result) {
  QuietFluidSynthLog();
  if (soundFontPath.empty()) {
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
  fluid_settings_setint(fluid.Settings, "audio.realtime-prio", 0);
  fluid_settings_setstr(fluid.Settings, "audio.pulseaudio.media-role", "music");
  fluid.Synth = new_fluid_synth(fluid.Settings);
  if (!fluid.Synth) {
    result = kOpenFailed;
    return nullptr;
  }
  if (fluid_synth_sfload(fluid.Synth, soundFontPath.c_str(), 1) == FLUID_FAILED) {
    result = kOpenNoSoundFont;
    return nullptr;
  }
  // Debian's default driver (alsa, 64 x 16 frames) would ignore a desktop's sound server and
  // buffer 23 ms, so every driver is named in the order a desktop most likely runs them.
  for (const char* driver : {"pulseaudio", "pipewire", "alsa", "jack"}) {
    if (fluid_settings_setstr(fluid.Settings, "audio.driver", driver) != FLUID_OK) continue;
    fluid.Driver = new_fluid_audio_driver(fluid.Settings, fluid.Synth);
    if (fluid.Driver) {
      synth->DriverName = driver;
      result = kOpenDone;
      return synth;
    }
  }
  result = kOpenNoAudio;
  return nullptr;
}

EmbeddedSynth::~EmbeddedSynth() = default;

void EmbeddedSynth::Send(uint32_t message) { SendToFluidSynth(Fluid->Synth, message); }

}  // namespace orvane
