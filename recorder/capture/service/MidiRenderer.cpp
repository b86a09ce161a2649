/*
 * Turns a MIDI file held in memory into stereo float frames, block by block, under a small state
 * machine. Create builds settings, synthesizer and player; Play enters kPlaying, and Render itself
 * moves on through kReleasing to kFinished. The state is atomic because other threads ask for it,
 * but the FluidSynth objects have no lock here, which is why Play and Pause must not overlap
 * Render.
 */
#include "capture/service/MidiRenderer.h"

#include <algorithm>

#include "capture/service/QuietAudioLibraries.h"

namespace orvane {

namespace {

// FluidSynth's own block size: the player's timer fires between blocks, so checking for the
// end after each one finds it to the block.
constexpr std::size_t kBlockFrames = 64;
constexpr int kSustainPedal = 64;
constexpr int kSostenutoPedal = 66;

}  // namespace

MediaResult MidiRenderer::Create(const std::vector<std::uint8_t>& midiFile, int sampleRate,
                                 const std::string& soundFont,
                                 std::unique_ptr<MidiRenderer>* renderer) {
  QuietAudioLibraries();
  // Owned from the start, so that an early return frees through the destructor whatever was built;
  // the caller's pointer is written only on success.
  std::unique_ptr<MidiRenderer> created(new MidiRenderer());
  created->midiFile_ = midiFile;
  created->sampleRate_ = sampleRate;
  created->settings_ = new_fluid_settings();
  if (created->settings_ == nullptr) return MediaResult::kSynthFailure;
  fluid_settings_setnum(created->settings_, "synth.sample-rate", sampleRate);
  fluid_settings_setstr(created->settings_, "player.timing-source", "sample");
  created->synth_ = new_fluid_synth(created->settings_);
  if (created->synth_ == nullptr) return MediaResult::kSynthFailure;
  if (soundFont.empty() || fluid_synth_sfload(created->synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
    return MediaResult::kNoSoundFont;
  }
  if (!created->NewPlayer()) return MediaResult::kNotMidiFile;
  *renderer = std::move(created);
  return MediaResult::kOk;
}

// The player uses the synthesizer and the synthesizer the settings, so they go in that order;
// after a failed Create some may be null.
MidiRenderer::~MidiRenderer() {
  if (player_ != nullptr) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
  }
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
}

bool MidiRenderer::NewPlayer() {
  if (player_ != nullptr) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
  }
  player_ = new_fluid_player(synth_);
  return player_ != nullptr &&
         fluid_player_add_mem(player_, midiFile_.data(), midiFile_.size()) == FLUID_OK;
}

MediaResult MidiRenderer::Play() {
  switch (state_.load()) {
    case State::kPlaying:
    // A Play during the release neither restarts the file nor cuts the sound off.
    case State::kReleasing:
      return MediaResult::kOk;
    case State::kFinished:
      // Clears the programs and controllers the finished run left behind, so that the repeat
      // starts like the first run.
      fluid_synth_system_reset(synth_);
      if (!NewPlayer()) return MediaResult::kSynthFailure;
      rendered_.store(0, std::memory_order_relaxed);
      break;
    case State::kReady:
    case State::kPaused:
      break;
  }
  if (fluid_player_play(player_) != FLUID_OK) return MediaResult::kSynthFailure;
  state_ = State::kPlaying;
  return MediaResult::kOk;
}

void MidiRenderer::Pause() {
  const State state = state_.load();
  if (state != State::kPlaying && state != State::kReleasing) return;
  fluid_player_stop(player_);
  SilenceAll();
  // A pause during the release comes after the last event, so the next Play starts over instead of
  // resuming.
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
  // A total of 0 means that no length is known yet; without the first test, 0 >= 0 would end the
  // file at once.
  return total > 0 && fluid_player_get_current_tick(player_) >= total;
}

void MidiRenderer::BeginRelease() {
  fluid_player_stop(player_);
  const int channels = fluid_synth_count_midi_channels(synth_);
  for (int channel = 0; channel < channels; ++channel) {
    // A held pedal keeps notes sounding after their note-off, so both pedals are lifted first.
    fluid_synth_cc(synth_, channel, kSustainPedal, 0);
    fluid_synth_cc(synth_, channel, kSostenutoPedal, 0);
    fluid_synth_all_notes_off(synth_, channel);
  }
  // The fraction is dropped: 11025 Hz gives 5512 frames, 44100 Hz gives 22050.
  releaseFramesLeft_ = static_cast<std::int64_t>(sampleRate_ * kReleaseSeconds);
  state_.store(State::kReleasing, std::memory_order_release);
}

void MidiRenderer::SilenceAll() {
  const int channels = fluid_synth_count_midi_channels(synth_);
  for (int channel = 0; channel < channels; ++channel) fluid_synth_all_sounds_off(synth_, channel);
}

void MidiRenderer::Render(float* left, float* right, std::size_t frames) {
  std::size_t done = 0;
  while (done < frames) {
    const State state = state_.load(std::memory_order_relaxed);
    if (state != State::kPlaying && state != State::kReleasing) break;
    // The last block may be short: a request for 150 frames is rendered as 64, 64 and 22.
    const std::size_t count = std::min(kBlockFrames, frames - done);
    fluid_synth_write_float(synth_, static_cast<int>(count), left + done, 0, 1, right + done, 0, 1);
    done += count;
    rendered_.fetch_add(count, std::memory_order_relaxed);
    if (state == State::kPlaying) {
      if (AtEnd()) BeginRelease();
    } else {
      releaseFramesLeft_ -= static_cast<std::int64_t>(count);
      // Counted in whole blocks, so the release can run slightly over: 22050 frames in full blocks
      // of 64 end after 345 blocks, or 22080 frames.
      if (releaseFramesLeft_ <= 0) {
        SilenceAll();
        state_.store(State::kFinished, std::memory_order_release);
      }
    }
  }
  // Whatever was not rendered becomes silence; when nothing plays, that is the whole request.
  std::fill(left + done, left + frames, 0.0f);
  std::fill(right + done, right + frames, 0.0f);
}

}  // namespace orvane
