#include "backends/SynthStream.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/FluidSynthMessage.h"
#include "backends/PulseSynthOutput.h"
#include "backends/ThreadPriority.h"

namespace orvane::composer {

namespace {

constexpr auto kCheckInterval = std::chrono::milliseconds(500);
constexpr auto kIdleClose = std::chrono::milliseconds(SynthStream::kIdleCloseMs);
// How far the frames rendered may run ahead of, or fall behind, the clock before the clock is
// taken anew: a stream that has just asked for a whole buffer, or that was closed or stalled.
constexpr int64_t kAheadLimitNs = 50'000'000;
constexpr int64_t kBehindLimitNs = 150'000'000;

int64_t NowNs() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

// The steady clock's millisecond of a 32-bit tick, the one nearest to now.
int64_t MsOfTick(uint32_t tick) {
  const int64_t nowMs = NowNs() / 1'000'000;
  return nowMs + static_cast<int32_t>(tick - static_cast<uint32_t>(nowMs));
}

bool IsNoteOn(uint32_t message) {
  return (message & 0xF0u) == 0x90u && ((message >> 16) & 0x7Fu) != 0;
}

}  // namespace

class SynthStream::Output {
 public:
  virtual ~Output() = default;
  // The stream broke (its server went away): the next note should open a new one.
  virtual bool Failed() const { return false; }
  // Whether SetBufferFrames changes anything.
  virtual bool BufferAdjustable() const { return false; }
  virtual void SetBufferFrames(int frames) { (void)frames; }
  virtual double LatencyMs() { return -1; }
};

class SynthStream::FluidDriverOutput : public Output {
 public:
  explicit FluidDriverOutput(fluid_audio_driver_t* driver) : driver_(driver) {}
  ~FluidDriverOutput() override { delete_fluid_audio_driver(driver_); }

 private:
  fluid_audio_driver_t* driver_;
};

class SynthStream::PulseOutput : public Output {
 public:
  explicit PulseOutput(std::unique_ptr<PulseSynthOutput> stream) : stream_(std::move(stream)) {}
  bool Failed() const override { return stream_->Failed(); }
  bool BufferAdjustable() const override { return true; }
  void SetBufferFrames(int frames) override { stream_->SetBufferFrames(frames); }
  double LatencyMs() override { return stream_->LatencyMs(); }

 private:
  std::unique_ptr<PulseSynthOutput> stream_;
};

void SynthStream::Configure(fluid_settings_t* settings) {
  fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
  fluid_settings_setint(settings, "audio.period-size", kBufferFrames / kPeriodCount);
  fluid_settings_setint(settings, "audio.periods", kPeriodCount);
  fluid_settings_setint(settings, "audio.realtime-prio", kRealTimePriority);
  fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "music");
}

SynthStream::SynthStream(fluid_settings_t* settings, fluid_synth_t* synth)
    : settings_(settings), synth_(synth) {}

std::unique_ptr<SynthStream> SynthStream::Open(fluid_settings_t* settings, fluid_synth_t* synth) {
  std::unique_ptr<SynthStream> stream(new SynthStream(settings, synth));
  stream->keeper_ = std::thread(&SynthStream::Keep, stream.get());
  bool opened = false;
  {
    std::unique_lock lock(stream->mutex_);
    stream->wake_.wait(lock, [&] { return stream->firstOpenEnded_; });
    opened = stream->running_ != nullptr;
  }
  if (!opened) return nullptr;  // the keeper has ended; the destructor joins it
  return stream;
}

SynthStream::~SynthStream() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  if (keeper_.joinable()) keeper_.join();
  // The driver's thread calls into the synthesizer, which the owner deletes next.
  running_.reset();
}

std::unique_ptr<SynthStream::Output> SynthStream::StartDriver(const char* driver) {
  if (std::string_view(driver) == "pulseaudio") {
    std::unique_ptr<PulseSynthOutput> stream =
        PulseSynthOutput::Start(kSampleRate, longBuffer_ ? kLongBufferFrames : kBufferFrames,
                                kRefillFrames, &SynthStream::RenderInterleaved, this);
    if (!stream) return nullptr;
    return std::make_unique<PulseOutput>(std::move(stream));
  }
  if (fluid_settings_setstr(settings_, "audio.driver", driver) != FLUID_OK) return nullptr;
  fluid_settings_setint(settings_, "audio.period-size", kBufferFrames / kPeriodCount);
  fluid_audio_driver_t* started = new_fluid_audio_driver2(settings_, &SynthStream::Render, this);
  // A driver without callbacks still sounds, at FluidSynth's own priority.
  if (!started) started = new_fluid_audio_driver(settings_, synth_);
  if (!started) return nullptr;
  return std::make_unique<FluidDriverOutput>(started);
}

// FluidSynth asks for audio.realtime-prio when it starts its thread, and our PulseAudio stream's
// thread inherits the keeper's; where the system refused, a better nice value still keeps the
// stream ahead of busy ordinary threads.
void SynthStream::CheckAudioThreadPriority() {
  thread_local bool priorityChecked = false;
  if (priorityChecked) return;
  priorityChecked = true;
  if (!RunsInRealTime()) RaiseThreadPriority();
  realTime_ = RunsInRealTime();
}

void SynthStream::RenderInterleaved(void* data, float* interleaved, int frames) {
  auto* stream = static_cast<SynthStream*>(data);
  stream->CheckAudioThreadPriority();
  // The reverb and chorus are mixed into the dry sound.
  stream->RenderScheduled(frames, [&](int offset, int count) {
    float* piece = interleaved + 2 * offset;
    fluid_synth_write_float(stream->synth_, count, piece, 0, 2, piece, 1, 2);
  });
  stream->WatchLevel(interleaved, 2 * frames);
}

template <typename RenderPiece>
void SynthStream::RenderScheduled(int frames, RenderPiece renderPiece) {
  const int64_t nowNs = NowNs();
  std::unique_lock lock(queueMutex_);
  const int64_t head = renderedFrames_;
  if (anchored_) {
    const int64_t expected = anchorFrame_ + (nowNs - anchorNs_) * kSampleRate / 1'000'000'000;
    const int64_t leadNs = (head - expected) * 1'000'000'000 / kSampleRate;
    if (leadNs > kAheadLimitNs || leadNs < -kBehindLimitNs) anchored_ = false;
  }
  if (!anchored_) {
    anchored_ = true;
    anchorNs_ = nowNs;
    anchorFrame_ = head;
  }
  int done = 0;
  while (done < frames) {
    int piece = frames - done;
    while (!queued_.empty()) {
      const int64_t at = anchorFrame_ + (queued_.front().AtMs * 1'000'000 - anchorNs_) *
                                            kSampleRate / 1'000'000'000;
      if (at > head + done) {
        piece = static_cast<int>(std::min<int64_t>(piece, at - (head + done)));
        break;
      }
      SendToFluidSynth(synth_, queued_.front().Message);
      queued_.pop_front();
    }
    lock.unlock();
    renderPiece(done, piece);
    lock.lock();
    done += piece;
  }
  renderedFrames_ += frames;
}

void SynthStream::SendAt(uint32_t message, uint32_t tick) {
  const int64_t atMs = MsOfTick(tick);
  {
    std::lock_guard lock(queueMutex_);
    auto place = std::upper_bound(queued_.begin(), queued_.end(), atMs,
                                  [](int64_t at, const Queued& q) { return at < q.AtMs; });
    queued_.insert(place, Queued{atMs, message});
  }
  // A closed stream opens for whatever is queued, so the queue is always played out.
  NoteStarted();
}

void SynthStream::Retime(uint32_t from, uint32_t to) {
  const int64_t fromMs = MsOfTick(from);
  const int64_t shift = MsOfTick(to) - fromMs;
  std::lock_guard lock(queueMutex_);
  for (Queued& q : queued_)
    if (q.AtMs >= fromMs) q.AtMs += shift;
  std::stable_sort(queued_.begin(), queued_.end(),
                   [](const Queued& a, const Queued& b) { return a.AtMs < b.AtMs; });
}

void SynthStream::CancelQueued() {
  std::lock_guard lock(queueMutex_);
  for (const Queued& q : queued_)
    if (!IsNoteOn(q.Message)) SendToFluidSynth(synth_, q.Message);
  queued_.clear();
}

bool SynthStream::HasQueued() {
  std::lock_guard lock(queueMutex_);
  return !queued_.empty();
}

void SynthStream::UseLongBuffer(bool useLong) {
  std::lock_guard lock(mutex_);
  longBuffer_ = useLong;
  // Shrinking the buffer under a song's last release tail can starve the stream for a moment;
  // the keeper shrinks it once the sound has died away.
  shrinkWanted_ = !useLong;
  if (running_ && useLong) running_->SetBufferFrames(kLongBufferFrames);
}

double SynthStream::CurrentBufferMs() {
  std::lock_guard lock(mutex_);
  if (running_) {
    const double reported = running_->LatencyMs();
    if (reported >= 0) return reported;
  }
  const bool adjustable = running_ && running_->BufferAdjustable();
  return 1000.0 * (longBuffer_ && adjustable ? kLongBufferFrames : kBufferFrames) / kSampleRate;
}

void SynthStream::WatchLevel(const float* samples, int count) {
  levelWatched_.store(true, std::memory_order_relaxed);
  for (int i = 0; i < count; ++i) {
    if (samples[i] > kAudibleLevel || samples[i] < -kAudibleLevel) {
      lastAudibleNs_.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                           std::memory_order_relaxed);
      return;
    }
  }
}

bool SynthStream::HeardSince(std::chrono::steady_clock::time_point since) {
  if (!levelWatched_.load()) return fluid_synth_get_active_voice_count(synth_) > 0;
  return lastAudibleNs_.load() >= since.time_since_epoch().count();
}

int SynthStream::Render(void* data, int frames, int fxCount, float* fx[], int outCount,
                        float* out[]) {
  auto* stream = static_cast<SynthStream*>(data);
  stream->CheckAudioThreadPriority();
  // Drivers other than JACK's give no effect buffers; the reverb and chorus are then mixed into
  // the dry sound, as the synthesizer's own rendering does.
  int result = 0;
  stream->RenderScheduled(frames, [&](int offset, int count) {
    std::vector<float*> outs(static_cast<size_t>(outCount));
    for (int i = 0; i < outCount; ++i) outs[static_cast<size_t>(i)] = out[i] + offset;
    if (fxCount == 0 && outCount >= 2) {
      float* mixed[4] = {outs[0], outs[1], outs[0], outs[1]};
      result = fluid_synth_process(stream->synth_, count, 4, mixed, outCount, outs.data());
    } else {
      std::vector<float*> fxs(static_cast<size_t>(fxCount));
      for (int i = 0; i < fxCount; ++i) fxs[static_cast<size_t>(i)] = fx[i] + offset;
      result =
          fluid_synth_process(stream->synth_, count, fxCount, fxs.data(), outCount, outs.data());
    }
  });
  for (int i = 0; i < outCount; ++i) stream->WatchLevel(out[i], frames);
  return result;
}

void SynthStream::NoteStarted() {
  std::lock_guard lock(mutex_);
  noteSeen_ = true;
  if (running_ == nullptr && !openWanted_) {
    openWanted_ = true;
    wake_.notify_all();
  }
}

bool SynthStream::IsOpen() {
  std::lock_guard lock(mutex_);
  return running_ != nullptr;
}

void SynthStream::Keep() {
  using Clock = std::chrono::steady_clock;
  // Every driver starts on this thread, so that the threads the sound server's client library
  // starts with it (the ones that carry the samples to the server) inherit this priority too:
  // at an ordinary priority they miss a 20 ms buffer's deadlines on busy cores.
  RaiseThreadPriority();
  std::unique_ptr<Output> first;
  std::string firstName;
  // Debian's default driver (alsa) would pass by a desktop's sound server, so every driver is
  // named in the order a desktop most likely runs them.
  for (const char* driver : {"pulseaudio", "pipewire", "alsa", "jack"}) {
    first = StartDriver(driver);
    if (!first) continue;
    firstName = driver;
    break;
  }
  std::unique_lock lock(mutex_);
  running_ = std::move(first);
  driverName_ = firstName;
  firstOpenEnded_ = true;
  wake_.notify_all();
  if (!running_) return;
  Clock::time_point quietSince = Clock::now();
  while (!ending_) {
    if (running_ == nullptr) {
      // Closed, the keeper sleeps until a note comes: nothing wakes the program while idle.
      wake_.wait(lock, [this] { return ending_ || openWanted_; });
      if (ending_) break;
      lock.unlock();
      std::unique_ptr<Output> opened = StartDriver(driverName_.c_str());
      lock.lock();
      // When the server has gone, the next note tries again.
      running_ = std::move(opened);
      openWanted_ = false;
      shrinkWanted_ = false;  // a new stream starts with the buffer wanted
      noteSeen_ = false;
      quietSince = Clock::now();
      continue;
    }
    const Clock::time_point checked = Clock::now();
    wake_.wait_for(lock, kCheckInterval, [this] { return ending_; });
    if (ending_) break;
    const bool noteSeen = std::exchange(noteSeen_, false);
    // The synthesizer's lock may be held for a while by an instrument being loaded; senders
    // must not wait behind it for this lock.
    lock.unlock();
    const bool heard = HeardSince(checked);
    lock.lock();
    // A broken stream (its server restarted) is replaced at once while something sounds.
    const bool broken = running_->Failed();
    if (shrinkWanted_ && !heard && !broken) {
      running_->SetBufferFrames(kBufferFrames);
      shrinkWanted_ = false;
    }
    if (!broken && (noteSeen || noteSeen_ || heard || HasQueued())) {
      quietSince = Clock::now();
      continue;
    }
    if (!broken && Clock::now() - quietSince < kIdleClose) continue;
    // A note sent from here on finds the stream closed and has it opened again.
    std::unique_ptr<Output> closing = std::move(running_);
    lock.unlock();
    closing.reset();
    lock.lock();
    if (broken && heard) openWanted_ = true;
  }
}

}  // namespace orvane::composer
