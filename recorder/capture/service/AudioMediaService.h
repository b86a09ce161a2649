#pragma once
// The media service on real audio: text commands drive one waveaudio capture device (recording
// from the default input through PortAudio, WAV files through libsndfile) and one sequencer
// device (MIDI files through FluidSynth). SendString may be called from any thread; commands are
// carried out one at a time. No exception leaves it.
#include <memory>
#include <mutex>
#include <string>

#include "capture/MediaService.h"
#include "capture/service/CaptureDevice.h"
#include "capture/service/MediaCommand.h"
#include "capture/service/MediaResult.h"
#include "capture/service/PortAudioSession.h"
#include "capture/service/SequencerDevice.h"

namespace orvane {

class AudioMediaService : public MediaService {
 public:
  AudioMediaService();
  ~AudioMediaService() override;

  AudioMediaService(const AudioMediaService&) = delete;
  AudioMediaService& operator=(const AudioMediaService&) = delete;

  int SendString(const std::string& command, std::string* reply) override;

 private:
  MediaResult Execute(const std::string& command, std::string* reply);

  MediaResult Run(const OpenCommand& command, std::string* reply);
  MediaResult Run(const CloseCommand& command, std::string* reply);
  MediaResult Run(const SeekCommand& command, std::string* reply);
  MediaResult Run(const SetTimeFormatCommand& command, std::string* reply);
  MediaResult Run(const SetWaveFormatCommand& command, std::string* reply);
  MediaResult Run(const RecordCommand& command, std::string* reply);
  MediaResult Run(const PlayCommand& command, std::string* reply);
  MediaResult Run(const StopCommand& command, std::string* reply);
  MediaResult Run(const StatusCommand& command, std::string* reply);
  MediaResult Run(const SaveCommand& command, std::string* reply);

  // kOk with *device set when `alias` names the open capture device; kUnsupportedByDevice when
  // it names the sequencer, kUnknownDevice otherwise.
  MediaResult FindCapture(const std::string& alias, CaptureDevice** device);
  bool IsSequencer(const std::string& alias) const;
  // Starts the audio system afresh when no device uses it, so that devices and sound servers
  // that appeared since are found.
  void RefreshAudioSystem();
  void CloseCapture();
  void CloseSequencer();

  std::mutex mutex_;
  std::unique_ptr<PortAudioSession> audio_;  // declared first: the devices go before it
  std::string captureAlias_;
  std::unique_ptr<CaptureDevice> capture_;
  std::string sequencerAlias_;
  std::unique_ptr<SequencerDevice> sequencer_;
};

}  // namespace orvane
