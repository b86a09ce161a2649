#include "backends/SystemMidiPort.h"

#include <rtmidi/RtMidi.h>

#include "backends/MidiLibraryMessages.h"
#include "backends/OpenResult.h"
#include "model/ProgramName.h"

namespace orvane::composer {

namespace {

void OnRtMidiError(RtMidiError::Type, const std::string& text, void*) {
  NoteMidiLibraryMessage(text);
}

bool Answers(RtMidi::Api api) {
  switch (api) {
    case RtMidi::LINUX_ALSA:
      return AlsaSequencerAnswers();
    case RtMidi::UNIX_JACK:
      return JackServerAnswers();
    default:
      return true;
  }
}

// The first MIDI system that answers and has ports (ALSA before JACK), else the first that
// answers; null when none does.
std::unique_ptr<RtMidiOut> ConnectToMidiSystem() {
  std::vector<RtMidi::Api> apis;
  RtMidi::getCompiledApi(apis);
  std::unique_ptr<RtMidiOut> firstAnswering;
  RouteMidiLibraryMessages();
  for (RtMidi::Api api : apis) {
    if (api == RtMidi::RTMIDI_DUMMY || !Answers(api)) continue;
    try {
      auto out = std::make_unique<RtMidiOut>(api, kProgramName);
      // From here on errors and warnings go to the handler instead of the terminal, and errors no
      // longer throw: the port count and isPortOpen tell what failed.
      out->setErrorCallback(OnRtMidiError, nullptr);
      if (out->getPortCount() > 0) return out;
      if (!firstAnswering) firstAnswering = std::move(out);
    } catch (const std::exception&) {
      // No such system on this machine (no /dev/snd/seq, JACK not running).
    }
  }
  return firstAnswering;
}

}  // namespace

std::vector<std::string> SystemMidiPort::PortNames() {
  std::vector<std::string> names;
  try {
    std::unique_ptr<RtMidiOut> out = ConnectToMidiSystem();
    if (!out) return names;
    const unsigned count = out->getPortCount();
    for (unsigned i = 0; i < count; ++i) names.push_back(out->getPortName(i));
  } catch (const std::exception&) {
    // A port that vanished while listed: offer the ones named so far.
  }
  return names;
}

std::unique_ptr<SystemMidiPort> SystemMidiPort::Open(int port, int& result) {
  try {
    std::unique_ptr<RtMidiOut> out = ConnectToMidiSystem();
    if (!out || port < 0 || static_cast<unsigned>(port) >= out->getPortCount()) {
      result = kOpenBadDevice;
      return nullptr;
    }
    out->openPort(static_cast<unsigned>(port), kProgramName);
    if (!out->isPortOpen()) {
      result = kOpenFailed;
      return nullptr;
    }
    result = kOpenDone;
    return std::unique_ptr<SystemMidiPort>(new SystemMidiPort(std::move(out)));
  } catch (const std::exception&) {
    result = kOpenFailed;
    return nullptr;
  }
}

SystemMidiPort::SystemMidiPort(std::unique_ptr<RtMidiOut> port) : port_(std::move(port)) {}

SystemMidiPort::~SystemMidiPort() {
  try {
    port_->closePort();
  } catch (const std::exception&) {
  }
}

void SystemMidiPort::Send(uint32_t message) {
  const unsigned char status = static_cast<unsigned char>(message & 0xFFu);
  const unsigned char bytes[3] = {status, static_cast<unsigned char>((message >> 8) & 0x7Fu),
                                  static_cast<unsigned char>((message >> 16) & 0x7Fu)};
  // Program change carries one data byte.
  const size_t size = (status & 0xF0u) == 0xC0u ? 2 : 3;
  try {
    port_->sendMessage(bytes, size);
  } catch (const std::exception&) {
    // A port that went away: like the other sends, this fails silently.
  }
}

}  // namespace orvane::composer
