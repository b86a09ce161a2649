/*
 * Gathers candidate paths in order of preference and returns the first that is a regular file, so
 * an override that points nowhere falls through to the next one without an error. Whether the file
 * really is a soundfont is tested later, in SequencerDevice::Open.
 */
#include "service/SoundFontLocator.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace orvane::recorder {

namespace {

std::string FluidSynthDefault() {
  fluid_settings_t* settings = new_fluid_settings();
  if (settings == nullptr) return {};
  std::string result;
  char* path = nullptr;
  if (fluid_settings_dupstr(settings, "synth.default-soundfont", &path) == FLUID_OK &&
      path != nullptr) {
    result = path;
  }
  // fluid_settings_dupstr hands over a copy that the caller must release; result has its own by
  // now.
  fluid_free(path);
  delete_fluid_settings(settings);
  return result;
}

}  // namespace

std::string FindGeneralMidiSoundFont() {
  std::vector<std::string> candidates;
  if (const char* chosen = std::getenv("ORVANE_SOUNDFONT"); chosen != nullptr && *chosen) {
    candidates.emplace_back(chosen);
  }
  candidates.push_back(FluidSynthDefault());
  for (const char* path :
       {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3",
        "/usr/share/soundfonts/default.sf2", "/usr/share/soundfonts/FluidR3_GM.sf2",
        "/usr/share/soundfonts/FluidR3_GM2-2.sf2", "/usr/local/share/soundfonts/default.sf2"}) {
    candidates.emplace_back(path);
  }
  for (const std::string& candidate : candidates) {
    std::error_code error;
    // With the error_code overload a path that cannot be examined counts as absent instead of
    // throwing.
    if (!candidate.empty() && std::filesystem::is_regular_file(candidate, error)) {
      return candidate;
    }
  }
  return {};
}

}  // namespace orvane::recorder
