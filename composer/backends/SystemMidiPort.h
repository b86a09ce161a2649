#pragma once
// A MIDI output port of the system through RtMidi: the ALSA sequencer, or JACK when it runs.
// RtMidi reports errors by throwing (its constructor throws on a machine without
// /dev/snd/seq); nothing thrown leaves this class.
#include <memory>
#include <string>
#include <vector>

#include "backends/MidiSink.h"

class RtMidiOut;

namespace orvane::composer {

class SystemMidiPort : public MidiSink {
 public:
  // Full names of the output ports, in port order; empty when there is no MIDI system.
  static std::vector<std::string> PortNames();
  // Port index 0.. of PortNames; null with result set to an OpenResult code on failure.
  static std::unique_ptr<SystemMidiPort> Open(int port, int& result);

  ~SystemMidiPort() override;
  void Send(uint32_t message) override;

 private:
  explicit SystemMidiPort(std::unique_ptr<RtMidiOut> port);
  std::unique_ptr<RtMidiOut> port_;
};

}  // namespace orvane::composer
