#pragma once
// The "MIDI Mapper" entry: a FluidSynth synthesizer with a General MIDI soundfont, playing
// through the first audio driver that starts (pulseaudio, pipewire, alsa, jack) with a buffer
// of at most 10 ms. The soundfont (FluidR3_GM: about 0.6 s and 150 MB) loads on a thread of its
// own, so that the window appears at once: until it has loaded, notes are dropped and the
// instrument messages are kept and replayed once it has.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/MidiSink.h"

namespace orvane {

class EmbeddedSynth : public MidiSink {
 public:
  static constexpr int kSampleRate = 44100;       // Hz
  static constexpr int kPeriodFrames = 64;        // frames per audio period
  static constexpr int kPeriodCount = 4;          // periods in the audio buffer

  // The synthesizer sounding through an audio driver, its soundfont loading from
  // soundFontPath; null with result set to an OpenResult code when the file is no soundfont or
  // no audio driver starts. Returns within the time an audio driver takes to start.
  static std::unique_ptr<EmbeddedSynth> Create(const std::string& soundFontPath, int& result);

  ~EmbeddedSynth() override;  // waits for a load still running
  void Send(uint32_t message) override;
  // Blocks until the soundfont load has ended; true when it loaded.
  bool WaitUntilLoaded();

  const std::string& AudioDriver() const { return DriverName; }  // e.g. "pulseaudio"
  // The buffer between the synthesizer and the audio driver, in milliseconds.
  static double ConfiguredLatencyMs() { return 1000.0 * kPeriodFrames * kPeriodCount / kSampleRate; }

 private:
  EmbeddedSynth() = default;
  void LoadSoundFont(std::string path);
  struct Parts;
  std::unique_ptr<Parts> Fluid;
  std::string DriverName;
  std::mutex LoadMutex;  // guards the fields below and orders sends around the load's end
  std::condition_variable LoadEnded;
  bool Loading = true;
  bool Loaded = false;
  std::vector<uint32_t> HeldMessages;  // instrument messages sent while loading
  std::thread Loader;
};

}  // namespace orvane
