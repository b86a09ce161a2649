#pragma once
// Keeps the audio system (PortAudio) initialised for as long as the object lives. PortAudio
// lists the devices when it is initialised, so a fresh session also sees a sound server or a
// device that appeared since the last one.

namespace orvane {

class PortAudioSession {
 public:
  PortAudioSession();
  ~PortAudioSession();

  PortAudioSession(const PortAudioSession&) = delete;
  PortAudioSession& operator=(const PortAudioSession&) = delete;

  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace orvane
