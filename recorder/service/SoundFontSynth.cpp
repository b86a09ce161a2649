#include "service/SoundFontSynth.h"

#include "service/LibraryMessages.h"

namespace orvane::recorder {

namespace {

constexpr int kDrumChannel = 9;  // MIDI channel 10, FluidSynth's percussion channel
constexpr int kDrumBank = 128;   // where FluidSynth finds the percussion channel's kits

// Reads the Standard MIDI File's track chunks for the presets it chooses: a program change on
// the percussion channel chooses a kit of kDrumBank, on the others a program of the bank that
// controller 0 last selected on the channel (FluidSynth's default bank select). What cannot be
// read is passed over: the file has been checked before, and a preset missed only loads later.
std::set<std::pair<int, int>> PresetsChosenBy(const std::vector<std::uint8_t>& file) {
  std::set<std::pair<int, int>> presets;
  const std::size_t size = file.size();
  auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(file[at]) << 24 |
           static_cast<std::uint32_t>(file[at + 1]) << 16 |
           static_cast<std::uint32_t>(file[at + 2]) << 8 | file[at + 3];
  };
  std::size_t chunk = 0;
  while (chunk + 8 <= size) {
    const std::uint32_t length = word(chunk + 4);
    const bool track = file[chunk] == 'M' && file[chunk + 1] == 'T' && file[chunk + 2] == 'r' &&
                       file[chunk + 3] == 'k';
    const std::size_t end = length > size - chunk - 8 ? size : chunk + 8 + length;
    if (track) {
      int bank[16] = {};
      std::uint8_t status = 0;
      std::size_t at = chunk + 8;
      auto number = [&]() {  // a variable-length quantity
        std::uint32_t value = 0;
        for (int i = 0; i < 4 && at < end; ++i) {
          const std::uint8_t byte = file[at++];
          value = value << 7 | (byte & 0x7Fu);
          if ((byte & 0x80u) == 0) break;
        }
        return value;
      };
      while (at < end) {
        number();  // delta time
        if (at >= end) break;
        if (file[at] & 0x80u) status = file[at++];
        if (status == 0xFF) {
          if (at >= end) break;
          ++at;  // meta type
          const std::uint32_t skip = number();
          at = skip > end - at ? end : at + skip;
        } else if (status == 0xF0 || status == 0xF7) {
          const std::uint32_t skip = number();
          at = skip > end - at ? end : at + skip;
        } else if (status >= 0x80) {
          const int kind = status & 0xF0;
          const int channel = status & 0x0F;
          const std::size_t dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
          if (end - at < dataBytes) break;
          if (kind == 0xB0 && file[at] == 0) bank[channel] = file[at + 1] & 0x7F;
          if (kind == 0xC0) {
            presets.emplace(channel == kDrumChannel ? kDrumBank : bank[channel], file[at] & 0x7F);
          }
          at += dataBytes;
        } else {
          break;  // data without a status: the rest of the track cannot be read
        }
      }
    }
    if (end >= size) break;
    chunk = end;
  }
  return presets;
}

}  // namespace

SoundFontSynth::~SoundFontSynth() {
  if (loader_.joinable()) loader_.join();
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
}

void SoundFontSynth::Load(const std::string& soundFont) {
  std::lock_guard lock(mutex_);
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
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    synth = new_fluid_synth(settings);
    if (synth != nullptr) {
      const int id = fluid_synth_sfload(synth, soundFont.c_str(), 1);
      ok = id != FLUID_FAILED;
      if (ok) {
        {
          std::lock_guard wantLock(wantMutex_);
          pinSynth_ = synth;
          soundFontId_ = id;
        }
        // Before the synthesizer is ready, so that no file that asked meanwhile plays without.
        std::lock_guard pinLock(pinMutex_);
        ApplyPins();
      }
    }
  }
  const std::string failure = ok ? std::string() : LastLibraryError();
  std::lock_guard lock(mutex_);
  failureText_ = failure.empty() && !ok ? "cannot load the soundfont " + soundFont : failure;
  settings_ = settings;
  synth_ = synth;
  state_ = ok ? State::kReady : State::kFailed;
  loaded_.notify_all();
}

}  // namespace orvane::recorder

namespace orvane::recorder {

void SoundFontSynth::KeepPresetsOf(const std::vector<std::uint8_t>& midiFile) {
  std::set<Preset> presets = PresetsChosenBy(midiFile);
  // What every channel plays before its first program change.
  presets.emplace(0, 0);
  presets.emplace(kDrumBank, 0);
  bool ready = false;
  {
    std::lock_guard wantLock(wantMutex_);
    wanted_ = std::move(presets);
    ready = pinSynth_ != nullptr;
  }
  // While the soundfont loads, its loading thread pins them; the caller goes on at once.
  if (!ready) return;
  std::lock_guard pinLock(pinMutex_);
  ApplyPins();
}

void SoundFontSynth::ApplyPins() {
  fluid_synth_t* synth = nullptr;
  int id = -1;
  std::set<Preset> wanted;
  {
    std::lock_guard wantLock(wantMutex_);
    synth = pinSynth_;
    id = soundFontId_;
    wanted = wanted_;
  }
  for (const Preset& preset : pinned_)
    if (wanted.count(preset) == 0) fluid_synth_unpin_preset(synth, id, preset.first, preset.second);
  for (const Preset& preset : wanted) {
    if (pinned_.count(preset) != 0) continue;
    if (fluid_synth_pin_preset(synth, id, preset.first, preset.second) == FLUID_OK) continue;
    // A preset the soundfont lacks: FluidSynth plays the percussion channel's first kit, or
    // the same program of bank 0, in its place.
    const Preset standIn =
        preset.first == kDrumBank ? Preset{kDrumBank, 0} : Preset{0, preset.second};
    fluid_synth_pin_preset(synth, id, standIn.first, standIn.second);
  }
  pinned_ = std::move(wanted);
}

}  // namespace orvane::recorder
