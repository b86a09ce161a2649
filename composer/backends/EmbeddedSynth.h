#pragma once
// The "MIDI Mapper" entry: a FluidSynth synthesizer with a General MIDI soundfont, sounding
// through a SynthStream (open only while something sounds). The soundfont loads on a thread of
// its own, so that the window appears at once: until it has loaded, notes are dropped and the
// instrument messages are kept and replayed once it has.
//
// Samples load on demand: a whole General MIDI soundfont (FluidR3_GM: about 150 MB) would
// otherwise stay in memory for the few instruments a song uses. The instruments of the song
// (KeepSoundsReady) and of each channel's current program are held loaded; any other program
// loads when it is chosen, before its note-on can be sent.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/MidiSink.h"

namespace orvane::composer {

class EmbeddedSynth : public MidiSink {
 public:
  // The synthesizer sounding through an audio driver, its soundfont loading from
  // soundFontPath; null with result set to an OpenResult code when the file is no soundfont or
  // no audio driver starts. Returns within the time an audio driver takes to start.
  static std::unique_ptr<EmbeddedSynth> Create(const std::string& soundFontPath, int& result);

  ~EmbeddedSynth() override;  // waits for a load still running

  // Closing and opening the "MIDI Mapper" again keeps the loaded soundfont, which would take
  // seconds to load anew. Park closes the stream, ends every sound, resets the channels as a
  // new synthesizer has them and lets the kept sounds go; nothing may be sent until Reopen.
  void Park();
  // Whether a parked synthesizer can serve for a new open of soundFontPath: its soundfont is
  // that file and has not failed to load.
  bool CanReopen(const std::string& soundFontPath);
  // Opens the stream of a parked synthesizer: an OpenResult code; it stays parked on failure.
  int Reopen();

  void Send(uint32_t message) override;
  // Ahead of time, through the stream's queue (SynthStream::SendAt).
  bool PlaysAhead() override { return true; }
  void SendAt(uint32_t message, uint32_t tick) override;
  void RetimeQueued(uint32_t from, uint32_t to) override;
  void CancelQueued() override;
  void UseLongBuffer(bool useLong) override;
  double BufferMs() override;
  void KeepSoundsReady(const SongSounds& sounds) override;
  // Blocks until the soundfont load (and the loading of the sounds kept ready) has ended; true
  // when it loaded.
  bool WaitUntilLoaded();

  const std::string& AudioDriver() const;  // e.g. "pulseaudio"
  bool StreamOpen() const;                 // false while idle
  bool RealTimeAudio() const;              // the stream's audio thread runs in real time
  int ActiveVoices() const;                // voices playing or releasing, heard or not
  // The buffer between the synthesizer and the audio driver, in milliseconds.
  static double ConfiguredLatencyMs();

 private:
  EmbeddedSynth() = default;
  void LoadSoundFont(std::string path);
  void ApplyPins();  // pinMutex_ held
  struct Parts;
  std::unique_ptr<Parts> fluid_;
  std::string soundFontPath_;
  std::mutex loadMutex_;  // guards the fields below and orders sends around the load's end
  std::condition_variable loadEnded_;
  bool loading_ = true;
  bool loaded_ = false;
  std::vector<uint32_t> heldMessages_;  // instrument messages sent while loading
  std::mutex pinMutex_;                 // guards the sounds below; held while their samples load
  int soundFontId_ = -1;                // once loaded
  SongSounds wanted_;
  SongSounds pinned_;
  std::thread loader_;
};

}  // namespace orvane::composer
