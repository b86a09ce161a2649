#pragma once
// The one FluidSynth synthesizer of a media service, with the General MIDI soundfont, made at
// the first need and kept for the rest of the run: reading the soundfont takes a while, so it is
// done once, on a thread of its own, while the caller goes on. It always renders at kSampleRate,
// a rate every synthesizer build takes; MidiRenderer resamples to the rate a recording asks for.
//
// Samples load on demand, so that a file's few instruments do not bring the whole soundfont
// (about 150 MB) into memory. The presets a file chooses are loaded when the file is opened
// (KeepPresetsOf), not when its program changes play: those are applied on the rendering
// thread, which may be an output stream's callback that must never wait for a disk.
#include <fluidsynth.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvane::recorder {

class SoundFontSynth {
 public:
  static constexpr int kSampleRate = 44100;  // frames per second

  enum class State { kIdle, kLoading, kReady, kFailed };

  SoundFontSynth() = default;
  // Waits for a load in progress.
  ~SoundFontSynth();

  SoundFontSynth(const SoundFontSynth&) = delete;
  SoundFontSynth& operator=(const SoundFontSynth&) = delete;

  // Starts making the synthesizer with `soundFont` unless that has started before (whatever the
  // file then); returns at once. Any thread.
  void Load(const std::string& soundFont);
  State Current() const;
  // Returns once the load has ended; true when the synthesizer is ready. Any thread.
  bool WaitUntilLoaded();
  // What the libraries said when the load failed (may be empty). Any thread.
  std::string FailureText() const;
  // Keeps loaded the presets that the Standard MIDI File midiFile chooses (and the ones every
  // channel starts with), letting go of those a file kept before. Returns when they are loaded;
  // while the soundfont still loads, at once, and they are loaded before it is ready. Any thread.
  void KeepPresetsOf(const std::vector<std::uint8_t>& midiFile);
  // Only once ready; the caller keeps its uses from overlapping.
  fluid_synth_t* Synth() const { return synth_; }

 private:
  using Preset = std::pair<int, int>;  // bank, program
  void LoadOnThread(std::string soundFont);
  void ApplyPins();  // pinMutex_ held

  mutable std::mutex mutex_;
  std::condition_variable loaded_;
  State state_ = State::kIdle;
  std::string failureText_;
  std::thread loader_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::mutex pinMutex_;  // held while presets are pinned (samples load); guards pinned_
  std::set<Preset> pinned_;
  std::mutex wantMutex_;               // guards the fields below; held only to read or write them
  fluid_synth_t* pinSynth_ = nullptr;  // synth_, once its soundfont has loaded
  int soundFontId_ = -1;
  std::set<Preset> wanted_;
};

}  // namespace orvane::recorder
