#include "backends/SystemMidiOutput.h"

#include "backends/EmbeddedSynth.h"
#include "backends/MidiLibraryMessages.h"
#include "backends/OpenResult.h"
#include "backends/SoundFontLocator.h"
#include "backends/SystemMidiPort.h"

namespace orvane::composer {

SystemMidiOutput::SystemMidiOutput(std::string soundFontPath)
    : SoundFontPath(std::move(soundFontPath)) {
  // Before the synthesizer's audio drivers try the ALSA devices, which would print their misses.
  RouteMidiLibraryMessages();
}

SystemMidiOutput::~SystemMidiOutput() { Close(); }

std::vector<std::string> SystemMidiOutput::ListDevices() { return SystemMidiPort::PortNames(); }

int SystemMidiOutput::Open(int deviceId) {
  std::lock_guard openLock(OpenMutex);
  int result = kOpenFailed;
  std::unique_ptr<MidiSink> opened;
  std::string driver;
  EmbeddedSynth* openedSynth = nullptr;
  if (deviceId == -1) {
    auto synth =
        EmbeddedSynth::Create(SoundFontPath.empty() ? FindSoundFont() : SoundFontPath, result);
    if (synth) driver = synth->AudioDriver();
    openedSynth = synth.get();
    opened = std::move(synth);
  } else {
    opened = SystemMidiPort::Open(deviceId, result);
  }
  // The new output has its sounds ready before the first note reaches it.
  if (opened) opened->KeepSoundsReady(Sounds);
  std::unique_ptr<MidiSink> previous;
  {
    std::lock_guard sendLock(SendMutex);
    previous = std::move(Sink);
    Sink = std::move(opened);
    OpenSynth = openedSynth;
    DriverName = driver;
  }
  // Stopping an audio driver waits for its thread; Send need not wait with it.
  previous.reset();
  return result;
}

void SystemMidiOutput::Send(uint32_t message) {
  std::lock_guard sendLock(SendMutex);
  if (Sink) Sink->Send(message);
}

void SystemMidiOutput::Close() {
  std::lock_guard openLock(OpenMutex);
  std::unique_ptr<MidiSink> previous;
  {
    std::lock_guard sendLock(SendMutex);
    previous = std::move(Sink);
    OpenSynth = nullptr;
    DriverName.clear();
  }
  previous.reset();
}

bool SystemMidiOutput::WaitUntilReady() {
  // Holding OpenMutex keeps the synthesizer from being closed while it is waited for; Send
  // does not need that lock.
  std::lock_guard openLock(OpenMutex);
  EmbeddedSynth* synth = nullptr;
  {
    std::lock_guard sendLock(SendMutex);
    if (!Sink) return false;
    synth = OpenSynth;
  }
  return synth == nullptr || synth->WaitUntilLoaded();
}

void SystemMidiOutput::KeepSoundsReady(const SongSounds& sounds) {
  // Loading instruments takes a while; holding OpenMutex (not SendMutex) keeps the output from
  // closing meanwhile without holding up the notes sent to it.
  std::lock_guard openLock(OpenMutex);
  Sounds = sounds;
  MidiSink* sink = nullptr;
  {
    std::lock_guard sendLock(SendMutex);
    sink = Sink.get();
  }
  if (sink) sink->KeepSoundsReady(sounds);
}

bool SystemMidiOutput::SoundStreamOpen() {
  std::lock_guard openLock(OpenMutex);
  return OpenSynth != nullptr && OpenSynth->StreamOpen();
}

bool SystemMidiOutput::RealTimeAudio() {
  std::lock_guard openLock(OpenMutex);
  return OpenSynth != nullptr && OpenSynth->RealTimeAudio();
}

std::string SystemMidiOutput::AudioDriver() {
  std::lock_guard sendLock(SendMutex);
  return DriverName;
}

}  // namespace orvane::composer
