/*
 * Plays a MIDI file held in memory through a FluidSynth player and hands out stereo float frames,
 * directly or through libsamplerate when the output rate differs. Render pulls the sound: it
 * starts the player if need be, then calls RenderSynth or reads from the resampler, which calls
 * back into SupplyResampler and so into RenderSynth. RenderSynth itself moves state_ from playing
 * to releasing to finished as the file ends, while Play and Pause move it from outside. started_
 * tells whether player_ belongs to the current run or has still to be made.
 */
#include "service/MidiRenderer.h"

#include <algorithm>
#include <new>

namespace orvane::recorder {

namespace {

// FluidSynth's own block size: the player's timer fires between blocks, so checking for the
// end after each one finds it to the block.
constexpr std::size_t kBlockFrames = 64;
// What the resampler is fed at a time.
constexpr std::size_t kSupplyFrames = 256;
constexpr int kSustainPedal = 64;
constexpr int kSostenutoPedal = 66;

}  // namespace

// The file's bytes are copied because NewPlayer loads them again for each run from the beginning.
// The buffers for feeding the resampler get their full size here, so SupplyResampler never has to
// grow them.
MediaResult MidiRenderer::Create(const std::vector<std::uint8_t>& midiFile, SoundFontSynth* synth,
                                 std::unique_ptr<MidiRenderer>* renderer) {
  std::unique_ptr<MidiRenderer> created(new (std::nothrow) MidiRenderer());
  if (!created) return MediaResult::kOutOfMemory;
  created->midiFile_ = midiFile;
  created->synth_ = synth;
  created->synthLeft_.resize(kSupplyFrames);
  created->synthRight_.resize(kSupplyFrames);
  created->interleaved_.resize(2 * kSupplyFrames);
  *renderer = std::move(created);
  return MediaResult::kOk;
}

MidiRenderer::~MidiRenderer() {
  if (player_ != nullptr) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    // The synthesizer stays for the next file: nothing of this one may sound on in it.
    fluid_synth_system_reset(synth_->Synth());
  }
  if (resampler_ != nullptr) src_delete(resampler_);
}

// An unchanged rate keeps the resampler and the sound it still holds. At the synthesizer's own
// rate resampler_ stays null, which is what Render tests to take the direct path.
MediaResult MidiRenderer::SetOutput(int sampleRate, bool mayWait) {
  mayWait_ = mayWait;
  if (sampleRate == outputRate_) return MediaResult::kOk;
  if (resampler_ != nullptr) {
    src_delete(resampler_);
    resampler_ = nullptr;
  }
  outputRate_ = sampleRate;
  if (sampleRate == SoundFontSynth::kSampleRate) return MediaResult::kOk;
  int error = 0;
  resampler_ = src_callback_new(&MidiRenderer::SupplyResampler, SRC_SINC_FASTEST, 2, &error, this);
  return resampler_ != nullptr ? MediaResult::kOk : MediaResult::kSynthFailure;
}

// The old player is deleted before another is made, so two players never drive the synthesizer
// together. A new player also begins at the file's first event, which is how a replay rewinds. The
// chain stops at its first failing step; a player left over from that is deleted by the next call
// or the destructor.
bool MidiRenderer::NewPlayer() {
  if (player_ != nullptr) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
  }
  player_ = new_fluid_player(synth_->Synth());
  return player_ != nullptr &&
         fluid_player_add_mem(player_, midiFile_.data(), midiFile_.size()) == FLUID_OK &&
         fluid_player_play(player_) == FLUID_OK;
}

// A false return has two meanings. While the soundfont loads and waiting is not allowed, state_
// stays kPlaying, so the next Render tries again; when the load or the player fails, state_
// becomes kFinished and Render stays silent until Play is called.
bool MidiRenderer::EnsureStarted() {
  if (started_) return true;
  const SoundFontSynth::State load = synth_->Current();
  if (load == SoundFontSynth::State::kLoading && !mayWait_) return false;
  if (!synth_->WaitUntilLoaded() || !NewPlayer()) {
    state_.store(State::kFinished, std::memory_order_release);
    return false;
  }
  started_ = true;
  return true;
}

MediaResult MidiRenderer::Play() {
  switch (state_.load()) {
    case State::kPlaying:
    case State::kReleasing:
      return MediaResult::kOk;
    case State::kFinished:
      // Clears voices and controllers left by the previous run. With started_ then false, a new
      // player is made below or by the rendering thread.
      if (started_) fluid_synth_system_reset(synth_->Synth());
      started_ = false;
      rendered_.store(0, std::memory_order_relaxed);
      // Drops the input the resampler still holds, which would otherwise sound at the start of the
      // new run.
      if (resampler_ != nullptr) src_reset(resampler_);
      break;
    case State::kReady:
      break;
    case State::kPaused:
      // Resuming the same player keeps its position in the file. A pause that came before the
      // player was started has nothing to resume and goes on to the start below.
      if (started_ && fluid_player_play(player_) != FLUID_OK) return MediaResult::kSynthFailure;
      break;
  }
  state_ = State::kPlaying;
  // Where the soundfont is ready the player starts now; otherwise the rendering thread starts it.
  if (synth_->Current() == SoundFontSynth::State::kReady && !started_) {
    if (!NewPlayer()) {
      state_ = State::kFinished;
      return MediaResult::kSynthFailure;
    }
    started_ = true;
  }
  return MediaResult::kOk;
}

// Pausing during the release finishes the run, since the file has already ended: the next Play
// then starts from the beginning rather than resuming a player with nothing left.
void MidiRenderer::Pause() {
  const State state = state_.load();
  if (state != State::kPlaying && state != State::kReleasing) return;
  if (started_) {
    fluid_player_stop(player_);
    SilenceAll();
  }
  state_ = state == State::kReleasing ? State::kFinished : State::kPaused;
}

bool MidiRenderer::Playing() const {
  const State state = state_.load(std::memory_order_acquire);
  return state == State::kPlaying || state == State::kReleasing;
}

bool MidiRenderer::PastEnd() const {
  const State state = state_.load(std::memory_order_acquire);
  return state == State::kReleasing || state == State::kFinished;
}

bool MidiRenderer::AtEnd() {
  if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE) return true;
  const int total = fluid_player_get_total_ticks(player_);
  // A total of 0 ticks must not count as an end, because the current tick 0 would already have
  // reached it.
  return total > 0 && fluid_player_get_current_tick(player_) >= total;
}

void MidiRenderer::BeginRelease() {
  fluid_player_stop(player_);
  fluid_synth_t* synth = synth_->Synth();
  const int channels = fluid_synth_count_midi_channels(synth);
  for (int channel = 0; channel < channels; ++channel) {
    // Both pedals are lifted as well as the notes, because a held pedal would keep released notes
    // sounding.
    fluid_synth_cc(synth, channel, kSustainPedal, 0);
    fluid_synth_cc(synth, channel, kSostenutoPedal, 0);
    fluid_synth_all_notes_off(synth, channel);
  }
  // Counted in synthesizer frames, whatever the output rate. A rate of 44100, for instance, would
  // give 22050 frames, used up after 345 blocks of 64.
  releaseFramesLeft_ = static_cast<std::int64_t>(SoundFontSynth::kSampleRate * kReleaseSeconds);
  state_.store(State::kReleasing, std::memory_order_release);
}

// Unlike the note-offs in BeginRelease, this cuts the voices without letting their release sound.
void MidiRenderer::SilenceAll() {
  fluid_synth_t* synth = synth_->Synth();
  const int channels = fluid_synth_count_midi_channels(synth);
  for (int channel = 0; channel < channels; ++channel) fluid_synth_all_sounds_off(synth, channel);
}

void MidiRenderer::RenderSynth(float* left, float* right, std::size_t frames) {
  std::size_t done = 0;
  while (done < frames) {
    // Read again for each block, because the block before may have ended the release; the rest of
    // the buffer is then filled with zeros below.
    const State state = state_.load(std::memory_order_relaxed);
    if (state != State::kPlaying && state != State::kReleasing) break;
    // A request of 100 frames, for example, is rendered as 64 and then 36.
    const std::size_t count = std::min(kBlockFrames, frames - done);
    fluid_synth_write_float(synth_->Synth(), static_cast<int>(count), left + done, 0, 1,
                            right + done, 0, 1);
    done += count;
    rendered_.fetch_add(count, std::memory_order_relaxed);
    if (state == State::kPlaying) {
      if (AtEnd()) BeginRelease();
    } else {
      // state was read before the block was rendered, so the block in which the end is found is
      // not taken off the release time.
      releaseFramesLeft_ -= static_cast<std::int64_t>(count);
      if (releaseFramesLeft_ <= 0) {
        SilenceAll();
        state_.store(State::kFinished, std::memory_order_release);
      }
    }
  }
  std::fill(left + done, left + frames, 0.0f);
  std::fill(right + done, right + frames, 0.0f);
}

long MidiRenderer::SupplyResampler(void* self, float** data) {
  auto* renderer = static_cast<MidiRenderer*>(self);
  renderer->RenderSynth(renderer->synthLeft_.data(), renderer->synthRight_.data(), kSupplyFrames);
  for (std::size_t i = 0; i < kSupplyFrames; ++i) {
    renderer->interleaved_[2 * i] = renderer->synthLeft_[i];
    renderer->interleaved_[2 * i + 1] = renderer->synthRight_[i];
  }
  *data = renderer->interleaved_.data();
  // The full count is returned even when part of it is silence, since 0 would tell libsamplerate
  // that the input has ended.
  return static_cast<long>(kSupplyFrames);
}

void MidiRenderer::Render(float* left, float* right, std::size_t frames) {
  if (!Playing() || !EnsureStarted()) {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    return;
  }
  if (resampler_ == nullptr) {
    RenderSynth(left, right, frames);
    return;
  }
  // Grows to the largest request seen and never shrinks, so later calls of that size or less
  // allocate nothing.
  if (resampled_.size() < 2 * frames) resampled_.resize(2 * frames);
  // Output rate over input rate, as libsamplerate expects: above 1 it makes more frames than it
  // takes.
  const double ratio = static_cast<double>(outputRate_) / SoundFontSynth::kSampleRate;
  const long got =
      src_callback_read(resampler_, ratio, static_cast<long>(frames), resampled_.data());
  // An error or an empty read counts as no frames, and the whole buffer becomes silence.
  const std::size_t produced = got > 0 ? static_cast<std::size_t>(got) : 0;
  for (std::size_t i = 0; i < produced; ++i) {
    left[i] = resampled_[2 * i];
    right[i] = resampled_[2 * i + 1];
  }
  std::fill(left + produced, left + frames, 0.0f);
  std::fill(right + produced, right + frames, 0.0f);
}

}  // namespace orvane::recorder
