#pragma once
// The one FluidSynth synthesizer of a media service, with the General MIDI soundfont, made at
// the first need and kept for the rest of the run: loading the soundfont takes most of a second
// and a few hundred megabytes, so it is done once, on a thread of its own, while the caller goes
// on. It always renders at kSampleRate, a rate every synthesizer build takes; MidiRenderer
// resamples to the rate a recording asks for.
#include <fluidsynth.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace orvane {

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
  // Only once ready; the caller keeps its uses from overlapping.
  fluid_synth_t* Synth() const { return synth_; }

 private:
  void LoadOnThread(std::string soundFont);

  mutable std::mutex mutex_;
  std::condition_variable loaded_;
  State state_ = State::kIdle;
  std::string failureText_;
  std::thread loader_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
};

}  // namespace orvane
