/*
 * Loads a soundfont on its own thread so that the caller need not wait. The thread builds settings
 * and synthesizer in local variables without the lock, then publishes them together with the new
 * state under it and wakes the waiters.
 */
#include "capture/service/SoundFontSynth.h"

#include "capture/service/LibraryMessages.h"

namespace orvane {

SoundFontSynth::~SoundFontSynth() {
  // The loader writes the members freed below, so it must have finished first.
  if (loader_.joinable()) loader_.join();
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
}

void SoundFontSynth::Load(const std::string& soundFont) {
  std::lock_guard lock(mutex_);
  // Only the first call loads; after a failure the state stays kFailed and later calls change
  // nothing.
  if (state_ != State::kIdle) return;
  state_ = State::kLoading;
  loader_ = std::thread([this, soundFont] { LoadOnThread(soundFont); });
}

SoundFontSynth::State SoundFontSynth::Current() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string SoundFontSynth::FailureText() const {
  std::lock_guard lock(mutex_);
  return failureText_;
}

bool SoundFontSynth::WaitUntilLoaded() {
  std::unique_lock lock(mutex_);
  // Before any Load the state is kIdle, so this returns false at once.
  loaded_.wait(lock, [this] { return state_ != State::kLoading; });
  return state_ == State::kReady;
}

void SoundFontSynth::LoadOnThread(std::string soundFont) {
  RouteLibraryMessages();
  bool ok = false;
  fluid_settings_t* settings = new_fluid_settings();
  fluid_synth_t* synth = nullptr;
  if (settings != nullptr) {
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    // The players of this synthesizer follow the frames rendered, not the wall clock.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    synth = new_fluid_synth(settings);
    ok = synth != nullptr && fluid_synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED;
  }
  const std::string failure = ok ? std::string() : LastLibraryError();
  std::lock_guard lock(mutex_);
  failureText_ = failure.empty() && !ok ? "cannot load the soundfont " + soundFont : failure;
  // Stored even after a failure, so that the destructor frees them.
  settings_ = settings;
  synth_ = synth;
  state_ = ok ? State::kReady : State::kFailed;
  loaded_.notify_all();
}

}  // namespace orvane
