#pragma once
// The sequencer device: one Standard MIDI File rendered by FluidSynth. Started while a capture
// device is open, it plays into that capture's recording (clocked by the recording from its first
// frame, in place of the live input); otherwise it plays on the default audio output.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "service/CaptureDevice.h"
#include "service/MediaCommand.h"
#include "service/MediaResult.h"
#include "service/MidiRenderer.h"
#include "service/SoundFontSynth.h"
#include "service/SynthOutputStream.h"

namespace orvane::recorder {

class SequencerDevice {
 public:
  // Reads the whole file and checks that it can be played; starts loading the soundfont into
  // `synth` (which must outlive the device) unless that has been done. kBadFileName,
  // kFileUnreadable (also for anything but a regular file), kNotMidiFile or kNoSoundFont (none
  // found, not a soundfont, or its load has failed before) on failure.
  static MediaResult Open(const std::string& path, SoundFontSynth* synth,
                          std::unique_ptr<SequencerDevice>* device);
  ~SequencerDevice();

  SequencerDevice(const SequencerDevice&) = delete;
  SequencerDevice& operator=(const SequencerDevice&) = delete;

  // Into `capture` when it is not null, else on the default output. Resumes after Stop; starts
  // again from the beginning after the end.
  MediaResult Play(CaptureDevice* capture);
  // kAudioFailure when the output stream would not stop (AudioStream::kStopLimit).
  MediaResult Stop();
  bool Playing() const { return renderer_->Playing(); }
  // Playing into a capture that does not record: nothing renders the file, so it stands still.
  bool Stalled();
  // "mode" ("playing" or "stopped", which includes paused), "length" (the file's playing time,
  // MidiFileTiming), "position" (both in milliseconds; the length once the file has ended) and
  // "ready" ("false" while the soundfont loads); kUnsupportedByDevice for the rest. kNoSoundFont
  // once the soundfont's load failed.
  MediaResult Status(StatusItem item, std::string* reply) const;
  // `capture` is about to close: stop playing into it.
  void ReleaseCapture(const CaptureDevice* capture);

  // Whether the file plays on towards its end (*running) and how many frames have been
  // rendered (*progress), so that a caller can tell a stream that no longer moves. Returns kOk,
  // or why the file cannot play on: kWaitWithoutEnd while Stalled, kAudioFailure when the
  // output stream failed (the sequencer is then stopped), kNoSoundFont when the soundfont's
  // load failed.
  MediaResult Poll(bool* running, std::uint64_t* progress);

 private:
  SequencerDevice() = default;
  // Stops rendering into the capture or the output, leaving the renderer's state alone; false
  // when the output stream was left behind (AudioStream).
  bool Unplug();

  std::vector<std::uint8_t> midiFile_;
  std::int64_t lengthMilliseconds_ = 0;
  SoundFontSynth* synth_ = nullptr;
  // Shared with the output stream, which keeps it should the stream be left behind.
  std::shared_ptr<MidiRenderer> renderer_;
  SynthOutputStream::Handle output_;
  CaptureDevice* capture_ = nullptr;
  std::uint64_t loadingPolls_ = 0;  // Poll's progress while the soundfont loads
};

}  // namespace orvane::recorder
