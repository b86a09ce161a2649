#pragma once
// Renders a Standard MIDI File with FluidSynth and the General MIDI soundfont. No FluidSynth
// audio driver is involved: the player runs on the synthesizer's sample timer, so its time
// advances exactly with the frames rendered, whoever asks for them (the recording's writer
// thread or an output stream's callback).
//
// The file's end is its last event by the player's tick count, not the moment the synthesizer
// falls silent: a note that is never released would otherwise keep it playing for ever. At the
// end every note is released and the release sounds for kReleaseSeconds, then all is silent.
#include <fluidsynth.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/service/FrameSource.h"
#include "capture/service/MediaResult.h"

namespace orvane {

class MidiRenderer : public FrameSource {
 public:
  static constexpr double kReleaseSeconds = 0.5;

  // kOk, kNoSoundFont (the soundfont cannot be loaded), kNotMidiFile or kSynthFailure.
  static MediaResult Create(const std::vector<std::uint8_t>& midiFile, int sampleRate,
                            const std::string& soundFont, std::unique_ptr<MidiRenderer>* renderer);
  ~MidiRenderer() override;

  MidiRenderer(const MidiRenderer&) = delete;
  MidiRenderer& operator=(const MidiRenderer&) = delete;

  int SampleRate() const { return sampleRate_; }

  // The two calls below must not overlap Render: the caller unplugs the renderer or stops the
  // stream that renders it first.
  // Starts, or resumes after Pause; from the beginning once the file has ended.
  MediaResult Play();
  // Stops the player and silences every voice at once.
  void Pause();

  // Playing, or sounding the release of its last notes (any thread).
  bool Playing() const;
  // The file has been played to its end (its release may still sound) (any thread).
  bool PastEnd() const;
  // Frames rendered since the file last started from its beginning (any thread).
  std::uint64_t RenderedFrames() const { return rendered_.load(std::memory_order_relaxed); }

  void Render(float* left, float* right, std::size_t frames) override;
  bool Finished() const override { return !Playing(); }

 private:
  enum class State { kReady, kPlaying, kReleasing, kPaused, kFinished };

  MidiRenderer() = default;
  bool NewPlayer();
  bool AtEnd();
  void BeginRelease();
  void SilenceAll();

  std::vector<std::uint8_t> midiFile_;
  int sampleRate_ = 0;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  std::atomic<State> state_{State::kReady};
  std::int64_t releaseFramesLeft_ = 0;  // rendering thread only
  std::atomic<std::uint64_t> rendered_{0};
};

}  // namespace orvane
