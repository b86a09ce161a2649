#include "backends/SystemMidiOutput.h"

#include "backends/EmbeddedSynth.h"
#include "backends/MidiLibraryMessages.h"
#include "backends/OpenResult.h"
#include "backends/SoundFontLocator.h"
#include "backends/SystemMidiPort.h"

namespace orvane::composer {

SystemMidiOutput::SystemMidiOutput(std::string soundFontPath)
    : soundFontPath_(std::move(soundFontPath)) {
  // Before the synthesizer's audio drivers try the ALSA devices, which would print their misses.
  RouteMidiLibraryMessages();
}

SystemMidiOutput::~SystemMidiOutput() {
  Close();
  std::lock_guard openLock(openMutex_);
  parkedSynth_.reset();
}

std::vector<std::string> SystemMidiOutput::ListDevices() { return SystemMidiPort::PortNames(); }

int SystemMidiOutput::Open(int deviceId) {
  std::lock_guard openLock(openMutex_);
  CloseOpenSink();
  int result = kOpenFailed;
  std::unique_ptr<MidiSink> opened;
  std::string driver;
  EmbeddedSynth* openedSynth = nullptr;
  if (deviceId == -1) {
    const std::string soundFont = soundFontPath_.empty() ? FindSoundFont() : soundFontPath_;
    std::unique_ptr<EmbeddedSynth> synth;
    if (parkedSynth_ && parkedSynth_->CanReopen(soundFont)) {
      result = parkedSynth_->Reopen();
      if (result == kOpenDone) synth = std::move(parkedSynth_);
    } else {
      parkedSynth_.reset();
      synth = EmbeddedSynth::Create(soundFont, result);
    }
    if (synth) driver = synth->AudioDriver();
    openedSynth = synth.get();
    opened = std::move(synth);
  } else {
    opened = SystemMidiPort::Open(deviceId, result);
  }
  // The new output has its sounds ready before the first note reaches it.
  if (opened) opened->KeepSoundsReady(sounds_);
  std::lock_guard sendLock(sendMutex_);
  sink_ = std::move(opened);
  openSynth_ = openedSynth;
  driverName_ = driver;
  return result;
}

namespace {

// The playback thread's send time; the window's thread never sets one.
thread_local std::optional<uint32_t> tSendTime;

}  // namespace

void SystemMidiOutput::Send(uint32_t message) {
  std::lock_guard sendLock(sendMutex_);
  if (!sink_) return;
  if (tSendTime && sink_->PlaysAhead())
    sink_->SendAt(message, *tSendTime);
  else
    sink_->Send(message);
}

void SystemMidiOutput::SetSendTime(std::optional<uint32_t> tick) { tSendTime = tick; }

bool SystemMidiOutput::BeginAhead() {
  std::lock_guard sendLock(sendMutex_);
  if (!sink_ || !sink_->PlaysAhead()) return false;
  sink_->UseLongBuffer(true);
  return true;
}

void SystemMidiOutput::EndAhead() {
  std::lock_guard sendLock(sendMutex_);
  if (sink_) sink_->UseLongBuffer(false);
}

uint32_t SystemMidiOutput::AheadLatencyMs() {
  std::lock_guard sendLock(sendMutex_);
  return sink_ ? static_cast<uint32_t>(sink_->BufferMs() + 0.5) : 0;
}

void SystemMidiOutput::RetimeAhead(uint32_t from, uint32_t to) {
  std::lock_guard sendLock(sendMutex_);
  if (sink_) sink_->RetimeQueued(from, to);
}

void SystemMidiOutput::CancelAhead() {
  std::lock_guard sendLock(sendMutex_);
  if (sink_) sink_->CancelQueued();
}

void SystemMidiOutput::Close() {
  std::lock_guard openLock(openMutex_);
  CloseOpenSink();
}

void SystemMidiOutput::CloseOpenSink() {
  std::unique_ptr<MidiSink> previous;
  bool synth = false;
  {
    std::lock_guard sendLock(sendMutex_);
    previous = std::move(sink_);
    synth = openSynth_ != nullptr;
    openSynth_ = nullptr;
    driverName_.clear();
  }
  // Stopping an audio driver waits for its thread; Send need not wait with it. A port closes
  // as it goes.
  if (!synth) return;
  parkedSynth_.reset(static_cast<EmbeddedSynth*>(previous.release()));
  parkedSynth_->Park();
}

bool SystemMidiOutput::WaitUntilReady() {
  // Holding openMutex_ keeps the synthesizer from being closed while it is waited for; Send
  // does not need that lock.
  std::lock_guard openLock(openMutex_);
  EmbeddedSynth* synth = nullptr;
  {
    std::lock_guard sendLock(sendMutex_);
    if (!sink_) return false;
    synth = openSynth_;
  }
  return synth == nullptr || synth->WaitUntilLoaded();
}

void SystemMidiOutput::KeepSoundsReady(const SongSounds& sounds) {
  // Loading instruments takes a while; holding openMutex_ (not sendMutex_) keeps the output from
  // closing meanwhile without holding up the notes sent to it.
  std::lock_guard openLock(openMutex_);
  sounds_ = sounds;
  MidiSink* sink = nullptr;
  {
    std::lock_guard sendLock(sendMutex_);
    sink = sink_.get();
  }
  if (sink) sink->KeepSoundsReady(sounds);
}

bool SystemMidiOutput::SoundStreamOpen() {
  std::lock_guard openLock(openMutex_);
  return openSynth_ != nullptr && openSynth_->StreamOpen();
}

bool SystemMidiOutput::RealTimeAudio() {
  std::lock_guard openLock(openMutex_);
  return openSynth_ != nullptr && openSynth_->RealTimeAudio();
}

std::string SystemMidiOutput::AudioDriver() {
  std::lock_guard sendLock(sendMutex_);
  return driverName_;
}

}  // namespace orvane::composer
