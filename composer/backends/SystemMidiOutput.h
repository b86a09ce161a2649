#pragma once
// The composer's real MidiOutput. Device id -1 ("MIDI Mapper") is the embedded synthesizer,
// ids 0.. are the system's MIDI ports.
//
// Open, Close and Send may come from different threads (the window, the playback thread, a
// worker opening the synthesizer) and are serialised: a Send never reaches an output that is
// being closed, and none goes out after Close has returned. The slow part of Open (loading the
// soundfont) runs without blocking Send, which meanwhile reaches nothing.
//
// Closing the synthesizer keeps it, silent and without an audio stream, with its soundfont
// loaded: opening the "MIDI Mapper" again (also after a port) then sounds the next note at
// once instead of after the seconds a General MIDI soundfont takes to load. It goes with the
// object.
#include <memory>
#include <mutex>
#include <string>

#include "backends/MidiSink.h"
#include "midi/MidiOutput.h"

namespace orvane::composer {

class EmbeddedSynth;

class SystemMidiOutput : public MidiOutput {
 public:
  // soundFontPath: the synthesizer's soundfont; empty means FindSoundFont().
  explicit SystemMidiOutput(std::string soundFontPath = {});
  ~SystemMidiOutput() override;

  std::vector<std::string> ListDevices() override;  // the system's MIDI ports
  int Open(int deviceId) override;                  // 0, or an OpenResult code
  void Send(uint32_t message) override;
  void Close() override;
  // Passed on to the open output, and to every output opened later until the next call.
  void KeepSoundsReady(const SongSounds& sounds) override;
  // Ahead of time through the synthesizer; a port keeps sending at once.
  bool BeginAhead() override;
  void EndAhead() override;
  uint32_t AheadLatencyMs() override;
  void SetSendTime(std::optional<uint32_t> tick) override;
  void RetimeAhead(uint32_t from, uint32_t to) override;
  void CancelAhead() override;

  // Audio driver of the open synthesizer, empty when another device (or none) is open.
  std::string AudioDriver();
  // Blocks until the open synthesizer's soundfont has loaded (at once for other devices); true
  // when something is open that can sound.
  bool WaitUntilReady();
  // The open synthesizer's audio stream: open now (false while it idles, or for another
  // device), and whether its audio thread got a real-time priority.
  bool SoundStreamOpen();
  bool RealTimeAudio();

 private:
  std::string soundFontPath_;
  std::mutex openMutex_;  // one Open, Close or KeepSoundsReady at a time
  std::mutex sendMutex_;  // held only to use or swap sink_
  std::unique_ptr<MidiSink> sink_;
  std::unique_ptr<EmbeddedSynth> parkedSynth_;  // closed; guarded by openMutex_
  EmbeddedSynth* openSynth_ = nullptr;          // sink_, when it is the synthesizer
  std::string driverName_;
  SongSounds sounds_;  // the latest KeepSoundsReady; guarded by openMutex_

  void CloseOpenSink();  // openMutex_ held
};

}  // namespace orvane::composer
