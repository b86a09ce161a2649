#pragma once
// Renders a Standard MIDI File on the service's SoundFontSynth. No FluidSynth audio driver is
// involved: the player runs on the synthesizer's sample timer, so its time advances exactly with
// the frames rendered, whoever asks for them (the recording's writer thread or an output
// stream's callback). The synthesizer renders at SoundFontSynth::kSampleRate; for another output
// rate its sound is resampled (libsamplerate).
//
// The file's end is its last event by the player's tick count, not the moment the synthesizer
// falls silent: a note that is never released would otherwise keep it playing for ever. At the
// end every note is released and the release sounds for kReleaseSeconds, then all is silent.
//
// While the soundfont is still loading, the file waits at its start: a renderer that may wait
// (one that plays into a recording, whose writer has seconds of room) blocks in Render until
// the load ends; one that may not (an output stream's callback) renders silence meanwhile.
#include <fluidsynth.h>
#include <samplerate.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "service/FrameSource.h"
#include "service/MediaResult.h"
#include "service/SoundFontSynth.h"

namespace orvane::recorder {

class MidiRenderer : public FrameSource {
 public:
  static constexpr double kReleaseSeconds = 0.5;

  // `synth` must outlive the renderer; only one renderer uses it at a time. kOk or
  // kOutOfMemory.
  static MediaResult Create(const std::vector<std::uint8_t>& midiFile, SoundFontSynth* synth,
                            std::unique_ptr<MidiRenderer>* renderer);
  ~MidiRenderer() override;

  MidiRenderer(const MidiRenderer&) = delete;
  MidiRenderer& operator=(const MidiRenderer&) = delete;

  // Frames per second of RenderedFrames: the synthesizer's.
  int SampleRate() const { return SoundFontSynth::kSampleRate; }

  // The calls below must not overlap Render: the caller unplugs the renderer or stops the
  // stream that renders it first.
  // The rate Render delivers (frames per second, kMinSampleRate..kMaxSampleRate), and whether
  // Render may wait for the soundfont. kSynthFailure when no resampler can be made.
  MediaResult SetOutput(int sampleRate, bool mayWait);
  // Starts, or resumes after Pause; from the beginning once the file has ended.
  // kSynthFailure when the player cannot be made.
  MediaResult Play();
  // Stops the player and silences every voice at once.
  void Pause();

  // Playing, or sounding the release of its last notes (any thread).
  bool Playing() const;
  // The file has been played to its end (its release may still sound) (any thread).
  bool PastEnd() const;
  // Synthesizer frames rendered since the file last started from its beginning (any thread).
  std::uint64_t RenderedFrames() const { return rendered_.load(std::memory_order_relaxed); }

  void Render(float* left, float* right, std::size_t frames) override;
  bool Finished() const override { return !Playing(); }

 private:
  enum class State { kReady, kPlaying, kReleasing, kPaused, kFinished };

  MidiRenderer() = default;
  static long SupplyResampler(void* self, float** data);
  // Makes the player and starts it once the synthesizer is ready; false while it is not (or
  // will never be, the file then finished).
  bool EnsureStarted();
  bool NewPlayer();
  bool AtEnd();
  void BeginRelease();
  void SilenceAll();
  // At the synthesizer's rate.
  void RenderSynth(float* left, float* right, std::size_t frames);

  std::vector<std::uint8_t> midiFile_;
  SoundFontSynth* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  bool started_ = false;  // the player plays (or has played) since the last Play
  bool mayWait_ = false;
  int outputRate_ = SoundFontSynth::kSampleRate;
  SRC_STATE* resampler_ = nullptr;  // for an output rate other than the synthesizer's
  std::vector<float> synthLeft_;
  std::vector<float> synthRight_;
  std::vector<float> interleaved_;  // what the resampler is given
  std::vector<float> resampled_;    // what it gives
  std::atomic<State> state_{State::kReady};
  std::int64_t releaseFramesLeft_ = 0;  // rendering thread only
  std::atomic<std::uint64_t> rendered_{0};
};

}  // namespace orvane::recorder
