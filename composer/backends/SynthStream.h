#pragma once
// The output stream of a FluidSynth synthesizer: its audio driver, held open only while there is
// something to hear. An open stream costs the program and the sound server a steady share of a
// core even when it carries silence, so a keeper thread closes it once nothing audible has been
// rendered for kIdleCloseMs, and opens it again when the next note starts. Audible means the
// rendered sound itself rises above kAudibleLevel: a voice in a long release (a bell rings on
// inaudibly for seconds after it has faded) does not hold the stream open. Closing and opening
// happen on the keeper thread only: NoteStarted, called by whoever sends the note, returns at once.
//
// The buffer is kBufferFrames: at 2 ms and below a busy machine breaks the stream up into gaps
// of silence; much more would make drawn notes lag behind the mouse. While a song plays, its
// messages come ahead of time (SendAt) and the stream runs with kLongBufferFrames instead, which
// rides out a busy machine: the render callback places each message at the sample frame of its
// time, so the columns keep their spacing however late the callback runs.
#include <fluidsynth.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orvane::composer {

class SynthStream {
 public:
  static constexpr int kSampleRate = 44100;  // Hz
  static constexpr int kBufferFrames = 882;  // 20 ms at kSampleRate
  static constexpr int kPeriodCount = 2;     // for drivers that split their buffer
  static constexpr int kRefillFrames = 220;  // 5 ms: how much the sound server asks for at a time
  // 250 ms while a song plays ahead of time. The server may keep part of it as its sink's
  // latency; what is granted is read back (CurrentBufferMs).
  static constexpr int kLongBufferFrames = 11025;
  static constexpr int kIdleCloseMs = 3000;  // silence after which the stream closes
  // Peak sample (of -1..1) below which a rendered piece counts as silence: -80 dBFS, under the
  // last bit of 16-bit sound at any listening level short of a studio's.
  static constexpr float kAudibleLevel = 1e-4f;
  // Above the playback thread (which sends the notes) and ordinary threads: the audio thread
  // renders a period in a fraction of it and then waits for the server.
  static constexpr int kRealTimePriority = 20;

  // Writes the audio settings into settings, which the synthesizer must then be made with.
  static void Configure(fluid_settings_t* settings);
  // The stream of synth, open (the first audio driver that starts: pulseaudio (our own writer),
  // then FluidSynth's pipewire, alsa and jack); null when none starts. settings and synth must
  // outlive the stream. The drivers start on the keeper thread; this waits for the first.
  static std::unique_ptr<SynthStream> Open(fluid_settings_t* settings, fluid_synth_t* synth);
  ~SynthStream();  // closes the stream

  SynthStream(const SynthStream&) = delete;
  SynthStream& operator=(const SynthStream&) = delete;

  // A note-on has been given to the synthesizer: the stream stays open, or opens again (within
  // the time a driver takes to start). Any thread; never waits for the driver.
  void NoteStarted();

  // Ahead of time: `message` is rendered at steady-clock tick `tick` (milliseconds, cut to 32
  // bits as SteadyClock counts them) and heard BufferMs later. A tick already past renders at
  // once. Any thread; never waits for the audio thread's render.
  void SendAt(uint32_t message, uint32_t tick);
  // The messages still queued for `from` and later move by to - from.
  void Retime(uint32_t from, uint32_t to);
  // Every queued message goes at once, except the note-ons, which are dropped: nothing is left
  // to sound later, and no note that was ended stays on.
  void CancelQueued();
  // The long buffer while a song plays ahead of time, the short one otherwise.
  void UseLongBuffer(bool useLong);
  // The time from rendering to hearing, in milliseconds: as the server reports it where it
  // does, else the buffer configured.
  double CurrentBufferMs();

  const std::string& Driver() const { return driverName_; }
  bool IsOpen();
  // Whether the audio thread of the stream last opened runs with a real-time priority.
  bool RealTimeAudio() const { return realTime_.load(); }
  // The buffer between the synthesizer and the driver as configured, in milliseconds.
  static double BufferMs() { return 1000.0 * kBufferFrames / kSampleRate; }

 private:
  class Output;  // one open stream, of whichever driver
  class FluidDriverOutput;
  class PulseOutput;

  SynthStream(fluid_settings_t* settings, fluid_synth_t* synth);
  static int Render(void* data, int frames, int fxCount, float* fx[], int outCount, float* out[]);
  // Renders `frames` through `renderPiece(offset, count)`, giving the synthesizer each queued
  // message at its own frame. Audio thread.
  template <typename RenderPiece>
  void RenderScheduled(int frames, RenderPiece renderPiece);
  bool HasQueued();
  static void RenderInterleaved(void* data, float* interleaved, int frames);
  void CheckAudioThreadPriority();
  // Notes the time when a rendered piece of `count` samples is audible. Audio thread.
  void WatchLevel(const float* samples, int count);
  // Whether the rendered sound was audible since `since`; by the voices alone where the driver
  // renders without us.
  bool HeardSince(std::chrono::steady_clock::time_point since);
  std::unique_ptr<Output> StartDriver(const char* driver);
  void Keep();

  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
  std::string driverName_;
  std::atomic<bool> realTime_{false};
  std::atomic<bool> levelWatched_{false};          // our render callbacks run
  std::atomic<int64_t> lastAudibleNs_{INT64_MIN};  // steady clock, nanoseconds
  std::atomic<bool> longBuffer_{false};

  struct Queued {
    int64_t AtMs;  // steady clock, milliseconds
    uint32_t Message;
  };
  std::mutex queueMutex_;       // guards the fields below; the audio thread holds it only briefly
  std::deque<Queued> queued_;   // in time order, equal times in the order sent
  int64_t renderedFrames_ = 0;  // since the stream was made
  bool anchored_ = false;       // the frame at anchorMs_ is known
  int64_t anchorNs_ = 0;        // a callback's steady-clock time...
  int64_t anchorFrame_ = 0;     // ...and the frame it began to render

  std::mutex mutex_;  // guards the fields below; never held while a driver starts or stops
  std::condition_variable wake_;
  std::unique_ptr<Output> running_;  // null while closed
  bool openWanted_ = false;          // a note started while the stream was closed
  bool noteSeen_ = false;            // a note started since the keeper last looked
  bool firstOpenEnded_ = false;      // Open may return
  bool shrinkWanted_ = false;        // back to the short buffer once nothing is heard
  bool ending_ = false;
  std::thread keeper_;
};

}  // namespace orvane::composer
