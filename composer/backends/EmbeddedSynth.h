#pragma once
// The "MIDI Mapper" entry: a FluidSynth synthesizer with a General MIDI soundfont, playing
// through the first audio driver that starts (pulseaudio, pipewire, alsa, jack) with a buffer
// of at most 10 ms. Creating one loads the soundfont (FluidR3_GM: about 0.6 s and 150 MB), so
// callers create it off the GUI thread.
#include <memory>
#include <string>

#include "backends/MidiSink.h"

namespace orvane {

class EmbeddedSynth : public MidiSink {
 public:
  static constexpr int kSampleRate = 44100;       // Hz
  static constexpr int kPeriodFrames = 64;        // frames per audio period
  static constexpr int kPeriodCount = 4;          // periods in the audio buffer

  // The synthesizer with the soundfont at soundFontPath, sounding through an audio driver;
  // null with result set to an OpenResult code when it cannot be made.
  static std::unique_ptr<EmbeddedSynth> Create(const std::string& soundFontPath, int& result);

  ~EmbeddedSynth() override;
  void Send(uint32_t message) override;

  const std::string& AudioDriver() const { return DriverName; }  // e.g. "pulseaudio"
  // The buffer between the synthesizer and the audio driver, in milliseconds.
  static double ConfiguredLatencyMs() { return 1000.0 * kPeriodFrames * kPeriodCount / kSampleRate; }

 private:
  EmbeddedSynth() = default;
  struct Parts;
  std::unique_ptr<Parts> Fluid;
  std::string DriverName;
};

}  // namespace orvane
