#include "backends/SoundFontLocator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace orvane::composer {

std::vector<std::string> SoundFontCandidates() {
  std::vector<std::string> candidates;
  if (const char* chosen = std::getenv(kSoundFontVariable); chosen != nullptr && *chosen != '\0')
    candidates.emplace_back(chosen);
  for (const char* path :
       {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2"})
    candidates.emplace_back(path);
  return candidates;
}

std::string FindSoundFont() {
  for (const std::string& candidate : SoundFontCandidates()) {
    std::error_code error;
    // A pipe or device named by the variable would hang or feed the loader without end.
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
    if (std::ifstream(candidate, std::ios::binary).good()) return candidate;
  }
  return {};
}

}  // namespace orvane::composer
