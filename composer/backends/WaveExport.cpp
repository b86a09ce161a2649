#include "backends/WaveExport.h"

#include <fluidsynth.h>

#include <memory>

#include "backends/FluidSynthLog.h"
#include "backends/SoundFontLocator.h"
#include "backends/WaveImage.h"
#include "files/AtomicFile.h"
#include "files/MidiExport.h"

namespace orvane::composer {

namespace {

constexpr int kBlockFrames = 512;
// The longest song (1001 columns at 20 beats per minute) lasts about 12.5 minutes; a player
// that never reports its end must not render without bound.
constexpr int64_t kMaxFrames = int64_t{20} * 60 * kWaveSampleRate;

struct FluidRenderer {
  fluid_settings_t* Settings = nullptr;
  fluid_synth_t* Synth = nullptr;
  fluid_player_t* Player = nullptr;
  ~FluidRenderer() {
    if (Player) {
      fluid_player_stop(Player);
      delete_fluid_player(Player);
    }
    if (Synth) delete_fluid_synth(Synth);
    if (Settings) delete_fluid_settings(Settings);
  }
};

void RenderBlock(fluid_synth_t* synth, int frames, std::vector<int16_t>& samples) {
  const size_t start = samples.size();
  samples.resize(start + static_cast<size_t>(frames) * kWaveChannels);
  int16_t* out = samples.data() + start;
  fluid_synth_write_s16(synth, frames, out, 0, 2, out, 1, 2);
}

}  // namespace

FileResult RenderMidiImage(const std::vector<uint8_t>& midiImage, const std::string& soundFontPath,
                           std::vector<int16_t>& samples, const RenderProgress& progress) {
  QuietFluidSynthLog();
  samples.clear();
  if (soundFontPath.empty()) return FileResult::Failure("No General MIDI soundfont was found");
  FluidRenderer fluid;
  fluid.Settings = new_fluid_settings();
  if (!fluid.Settings) return FileResult::Failure("The synthesizer could not be started");
  fluid_settings_setnum(fluid.Settings, "synth.sample-rate", kWaveSampleRate);
  // The player must follow the rendered samples, not the wall clock, to render faster than
  // real time.
  fluid_settings_setstr(fluid.Settings, "player.timing-source", "sample");
  fluid_settings_setint(fluid.Settings, "synth.lock-memory", 0);
  // Only the song's instruments are read from the soundfont: the load takes a fifth of the
  // time, so that a render cancelled (or a window closed) in it ends soon.
  fluid_settings_setint(fluid.Settings, "synth.dynamic-sample-loading", 1);
  fluid.Synth = new_fluid_synth(fluid.Settings);
  if (!fluid.Synth) return FileResult::Failure("The synthesizer could not be started");
  if (fluid_synth_sfload(fluid.Synth, soundFontPath.c_str(), 1) == FLUID_FAILED)
    return FileResult::Failure("Could not load the soundfont \"" + soundFontPath + "\"");
  fluid.Player = new_fluid_player(fluid.Synth);
  if (!fluid.Player ||
      fluid_player_add_mem(fluid.Player, midiImage.data(), midiImage.size()) != FLUID_OK ||
      fluid_player_play(fluid.Player) != FLUID_OK)
    return FileResult::Failure("The song's MIDI data could not be played");

  int64_t frames = 0;
  int totalTicks = 0;
  for (;;) {
    if (frames >= kMaxFrames) return FileResult::Failure("The song did not end");
    RenderBlock(fluid.Synth, kBlockFrames, samples);
    frames += kBlockFrames;
    // The player reads the image during the first block. It reports its end only once the
    // last voice has died away (reverb included), which would make the tail depend on the
    // soundfont, so the song ends at its last tick.
    totalTicks = fluid_player_get_total_ticks(fluid.Player);
    if (fluid_player_get_status(fluid.Player) != FLUID_PLAYER_PLAYING) break;
    if (totalTicks > 0 && fluid_player_get_current_tick(fluid.Player) >= totalTicks) break;
    if (progress && (frames / kBlockFrames) % 64 == 0) {
      const double fraction =
          totalTicks > 0
              ? static_cast<double>(fluid_player_get_current_tick(fluid.Player)) / totalTicks
              : 0.0;
      if (!progress(fraction < 1.0 ? fraction : 1.0))
        return FileResult::Failure("The render was cancelled");
    }
  }
  RenderBlock(fluid.Synth, kReleaseTailMs * kWaveSampleRate / 1000, samples);
  if (progress) progress(1.0);
  return FileResult::Success();
}

FileResult WriteWaveFile(const Song& song, const TrackFlags& visible, const std::string& path,
                         const std::string& soundFontPath, const RenderProgress& progress) {
  std::vector<int16_t> samples;
  const std::string soundFont = soundFontPath.empty() ? FindSoundFont() : soundFontPath;
  if (FileResult rendered =
          RenderMidiImage(BuildMidiImage(song, visible), soundFont, samples, progress);
      !rendered.Ok)
    return FileFailure("write", "wave file", path, rendered.Message);
  const std::string image = BuildWaveImage(samples, kWaveChannels, kWaveSampleRate);
  if (image.empty())
    return FileFailure("write", "wave file", path, "the song is too long for a WAV file");
  return WriteFileAtomically(path, image, "wave file");
}

}  // namespace orvane::composer
