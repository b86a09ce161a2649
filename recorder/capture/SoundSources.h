#pragma once
// The sound system's capture sources as the user chooses among them: microphones and line
// inputs, and the monitors of the outputs (what the computer plays). A seam: the real list
// comes from the sound server (PulseSoundSources in the windows' layer), tests script one.
#include <optional>
#include <string>
#include <vector>

namespace orvane::recorder {

struct SoundSource {
  std::string name;  // the server's name, e.g. "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor"
  std::string description;  // what the user reads, e.g. "Monitor of Built-in Audio Analog Stereo"
};

class SoundSources {
 public:
  virtual ~SoundSources() = default;
  // The sources in the server's order; nullopt when no sound server answered in time.
  virtual std::optional<std::vector<SoundSource>> List() = 0;
};

// True when `sources` holds one named `name`.
bool HasSource(const std::vector<SoundSource>& sources, const std::string& name);

}  // namespace orvane::recorder
