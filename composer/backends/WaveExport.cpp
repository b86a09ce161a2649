#include "backends/WaveExport.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "backends/FluidSynthLog.h"
#include "backends/SoundFontLocator.h"
#include "backends/WaveImage.h"
#include "files/AtomicFile.h"
#include "files/MidiExport.h"

namespace orvane::composer {

namespace {

constexpr int kBlockFrames = 512;
// The longest song (1001 columns at 20 beats per minute) lasts about 12.5 minutes; a player
// that never reports its end must not render without bound.
constexpr int64_t kMaxFrames = int64_t{20} * 60 * kWaveSampleRate;
// What the second synthesizer renders ahead of the first: two pieces of about 0.4 s each, so
// that neither thread waits for the other while both have a core.
constexpr int kPieceFrames = 32 * kBlockFrames;
constexpr size_t kPiecesAhead = 2;

// The channels one synthesizer sounds: bit n for MIDI channel n (0-based).
using ChannelSet = uint16_t;
constexpr ChannelSet kAllChannels = 0xFFFF;

// FluidSynth fills its shared tables (the default modulators among them) when its first
// synthesizer is made, and a second one made meanwhile on another thread would not wait for them.
void MakeFirstSynthesizer() {
  static const bool made = [] {
    fluid_settings_t* settings = new_fluid_settings();
    if (settings) {
      if (fluid_synth_t* synth = new_fluid_synth(settings)) delete_fluid_synth(synth);
      delete_fluid_settings(settings);
    }
    return true;
  }();
  (void)made;
}

// One synthesizer playing the MIDI image, sounding only the channel messages of its channels.
// All of them read the whole image, so that tempo and timing are the same in each.
class GroupRenderer {
 public:
  GroupRenderer() = default;
  GroupRenderer(const GroupRenderer&) = delete;
  GroupRenderer& operator=(const GroupRenderer&) = delete;
  ~GroupRenderer() {
    if (player_) {
      fluid_player_stop(player_);
      delete_fluid_player(player_);
    }
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  FileResult Start(const std::vector<uint8_t>& midiImage, const std::string& soundFontPath,
                   ChannelSet channels) {
    channels_ = channels;
    settings_ = new_fluid_settings();
    if (!settings_) return FileResult::Failure("The synthesizer could not be started");
    fluid_settings_setnum(settings_, "synth.sample-rate", kWaveSampleRate);
    // The player must follow the rendered samples, not the wall clock, to render faster than
    // real time.
    fluid_settings_setstr(settings_, "player.timing-source", "sample");
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    // Only the song's instruments are read from the soundfont: the load takes a fifth of the
    // time, so that a render cancelled (or a window closed) in it ends soon.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    // A reset at the start would choose the piano on every channel again (below).
    fluid_settings_setint(settings_, "player.reset-synth", 0);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return FileResult::Failure("The synthesizer could not be started");
    if (fluid_synth_sfload(synth_, soundFontPath.c_str(), 1) == FLUID_FAILED)
      return FileResult::Failure("Could not load the soundfont \"" + soundFontPath + "\"");
    // Every channel starts on the piano (the percussion channel on the drum kit), whose samples
    // would stay loaded in each synthesizer although few songs play them. A channel takes its
    // instrument with its first program change, or the default one with a note before any.
    for (int channel = 0; channel < fluid_synth_count_midi_channels(synth_); ++channel)
      fluid_synth_unset_program(synth_, channel);
    player_ = new_fluid_player(synth_);
    if (!player_ || fluid_player_set_playback_callback(player_, &Deliver, this) != FLUID_OK ||
        fluid_player_add_mem(player_, midiImage.data(), midiImage.size()) != FLUID_OK ||
        fluid_player_play(player_) != FLUID_OK)
      return FileResult::Failure("The song's MIDI data could not be played");
    return FileResult::Success();
  }

  void Render(int frames, float* left, float* right) {
    fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
  }

  // The player reads the image during the first block. It reports its end only once the last
  // voice has died away (reverb included), which would make the tail depend on the soundfont,
  // so the song ends at its last tick.
  bool SongEnded() const {
    if (fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) return true;
    const int total = fluid_player_get_total_ticks(player_);
    return total > 0 && fluid_player_get_current_tick(player_) >= total;
  }

  double Fraction() const {
    const int total = fluid_player_get_total_ticks(player_);
    if (total <= 0) return 0.0;
    const double fraction = static_cast<double>(fluid_player_get_current_tick(player_)) / total;
    return fraction < 1.0 ? fraction : 1.0;
  }

 private:
  static int Deliver(void* data, fluid_midi_event_t* event) {
    auto* self = static_cast<GroupRenderer*>(data);
    const int type = fluid_midi_event_get_type(event);
    const bool channelMessage = type >= 0x80 && type < 0xF0;
    const int channel = fluid_midi_event_get_channel(event);
    if (channelMessage && !(self->channels_ >> channel & 1u)) return FLUID_OK;
    if (type == 0x90 && fluid_synth_get_channel_preset(self->synth_, channel) == nullptr)
      fluid_synth_program_change(self->synth_, channel, 0);
    return fluid_synth_handle_midi_event(self->synth_, event);
  }

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  ChannelSet channels_ = kAllChannels;
};

// The second synthesizer on a thread of its own: it loads, then renders piece after piece
// ahead of the one that leads, until it is told to stop. It never knows where the song ends;
// the leading synthesizer decides and takes only as many frames as it rendered itself.
class FollowingRender {
 public:
  FollowingRender(const std::vector<uint8_t>& midiImage, const std::string& soundFontPath,
                  ChannelSet channels) {
    thread_ = std::thread(
        [this, &midiImage, soundFontPath, channels] { Run(midiImage, soundFontPath, channels); });
  }
  ~FollowingRender() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // Waits for the load to end: its result.
  FileResult Started() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_.has_value(); });
    return *started_;
  }

  // Adds the next frames of this synthesizer, left and right interleaved, to mix (which holds
  // them as float samples).
  void AddTo(float* mix, int frames) {
    while (frames > 0) {
      if (offset_ == current_.size()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty(); });
        spare_ = std::move(current_);
        current_ = std::move(ready_.front());
        ready_.pop_front();
        offset_ = 0;
        lock.unlock();
        changed_.notify_all();
      }
      const size_t count =
          std::min(static_cast<size_t>(frames) * kWaveChannels, current_.size() - offset_);
      for (size_t i = 0; i < count; ++i) mix[i] += current_[offset_ + i];
      offset_ += count;
      mix += count;
      frames -= static_cast<int>(count / kWaveChannels);
    }
  }

 private:
  void Run(const std::vector<uint8_t>& midiImage, const std::string& soundFontPath,
           ChannelSet channels) {
    GroupRenderer renderer;
    const FileResult started = renderer.Start(midiImage, soundFontPath, channels);
    {
      std::lock_guard lock(mutex_);
      started_ = started;
    }
    changed_.notify_all();
    if (!started.Ok) return;
    std::vector<float> left(kPieceFrames), right(kPieceFrames), piece;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return stop_ || ready_.size() < kPiecesAhead; });
        if (stop_) return;
        piece = std::move(spare_);
      }
      renderer.Render(kPieceFrames, left.data(), right.data());
      piece.resize(static_cast<size_t>(kPieceFrames) * kWaveChannels);
      for (int i = 0; i < kPieceFrames; ++i) {
        piece[2 * static_cast<size_t>(i)] = left[static_cast<size_t>(i)];
        piece[2 * static_cast<size_t>(i) + 1] = right[static_cast<size_t>(i)];
      }
      {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(piece));
      }
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<FileResult> started_;
  bool stop_ = false;
  std::deque<std::vector<float>> ready_;
  std::vector<float> spare_;  // a used piece's storage, handed back for the next one
  // The piece being taken from, on the leading thread only.
  std::vector<float> current_;
  size_t offset_ = 0;
  std::thread thread_;
};

// The float samples as 16-bit, clipped, rounded to the nearest step.
void ToSixteenBit(const std::vector<float>& mix, std::vector<int16_t>& samples) {
  samples.resize(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    const float scaled = std::clamp(mix[i] * 32768.0f, -32768.0f, 32767.0f);
    samples[i] = static_cast<int16_t>(std::lrint(scaled));
  }
}

}  // namespace

FileResult RenderMidiImage(const std::vector<uint8_t>& midiImage, const std::string& soundFontPath,
                           const SampleSink& sink, const RenderProgress& progress,
                           int synthesizers) {
  QuietFluidSynthLog();
  if (soundFontPath.empty()) return FileResult::Failure("No General MIDI soundfont was found");
  // Channels alternate between the two synthesizers, which shares the song's eight tracks (and
  // percussion) evenly between them.
  constexpr ChannelSet kEvenChannels = 0x5555;
  const bool split = synthesizers > 1;
  MakeFirstSynthesizer();
  std::optional<FollowingRender> follower;
  if (split) follower.emplace(midiImage, soundFontPath, static_cast<ChannelSet>(~kEvenChannels));
  GroupRenderer leader;
  if (FileResult started =
          leader.Start(midiImage, soundFontPath, split ? kEvenChannels : kAllChannels);
      !started.Ok)
    return started;
  if (follower)
    if (FileResult started = follower->Started(); !started.Ok) return started;

  std::vector<float> left(kBlockFrames), right(kBlockFrames), mix;
  std::vector<int16_t> block;
  const auto renderBlock = [&](int frames) {
    leader.Render(frames, left.data(), right.data());
    mix.resize(static_cast<size_t>(frames) * kWaveChannels);
    for (size_t i = 0; i < static_cast<size_t>(frames); ++i) {
      mix[2 * i] = left[i];
      mix[2 * i + 1] = right[i];
    }
    if (follower) follower->AddTo(mix.data(), frames);
    ToSixteenBit(mix, block);
    return sink(block.data(), block.size());
  };

  int64_t frames = 0;
  for (;;) {
    if (frames >= kMaxFrames) return FileResult::Failure("The song did not end");
    if (!renderBlock(kBlockFrames)) return FileResult::Failure("The samples could not be kept");
    frames += kBlockFrames;
    if (leader.SongEnded()) break;
    if (progress && (frames / kBlockFrames) % 64 == 0 && !progress(leader.Fraction()))
      return FileResult::Failure("The render was cancelled");
  }
  for (int tail = kReleaseTailMs * kWaveSampleRate / 1000; tail > 0; tail -= kBlockFrames)
    if (!renderBlock(std::min(tail, kBlockFrames)))
      return FileResult::Failure("The samples could not be kept");
  if (progress) progress(1.0);
  return FileResult::Success();
}

FileResult RenderMidiImage(const std::vector<uint8_t>& midiImage, const std::string& soundFontPath,
                           std::vector<int16_t>& samples, const RenderProgress& progress,
                           int synthesizers) {
  samples.clear();
  return RenderMidiImage(
      midiImage, soundFontPath,
      [&samples](const int16_t* block, size_t count) {
        samples.insert(samples.end(), block, block + count);
        return true;
      },
      progress, synthesizers);
}

FileResult WriteWaveFile(const Song& song, const TrackFlags& visible, const std::string& path,
                         const std::string& soundFontPath, const RenderProgress& progress) {
  const std::string soundFont = soundFontPath.empty() ? FindSoundFont() : soundFontPath;
  const std::vector<uint8_t> midiImage = BuildMidiImage(song, visible);
  // The samples go to the file as they are rendered: a long song would otherwise be held in
  // memory twice over (samples and file image), several times what the synthesizers need.
  return WriteFileAtomically(
      path,
      [&](std::FILE* file) {
        const std::string placeholder(WaveHeader(0, kWaveChannels, kWaveSampleRate).size(), '\0');
        uint64_t written = 0;
        int writeError = 0;
        std::string bytes;
        const auto keep = [&](const int16_t* samples, size_t count) {
          bytes.clear();
          AppendWaveSamples(samples, count, bytes);
          errno = 0;
          if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            writeError = errno != 0 ? errno : EIO;
            return false;
          }
          written += count;
          return true;
        };
        const auto failedWrite = [&] {
          return FileResult::Failure(std::generic_category().message(writeError));
        };
        if (std::fwrite(placeholder.data(), 1, placeholder.size(), file) != placeholder.size())
          return FileResult::Failure(std::generic_category().message(errno != 0 ? errno : EIO));
        if (FileResult rendered = RenderMidiImage(midiImage, soundFont, keep, progress);
            !rendered.Ok)
          return writeError != 0 ? failedWrite() : rendered;
        const std::string header = WaveHeader(written, kWaveChannels, kWaveSampleRate);
        if (header.empty()) return FileResult::Failure("the song is too long for a WAV file");
        if (std::fseek(file, 0, SEEK_SET) != 0 ||
            std::fwrite(header.data(), 1, header.size(), file) != header.size())
          return FileResult::Failure(std::generic_category().message(errno != 0 ? errno : EIO));
        return FileResult::Success();
      },
      "wave file");
}

}  // namespace orvane::composer
