#pragma once
// Keeps the audio system (PortAudio) initialised for as long as the object lives. PortAudio
// lists the devices when it is initialised, so a fresh session also sees a sound server or a
// device that appeared since the last one; but the first input stream of a fresh session
// delivers its first buffer late (up to two seconds), so a session is best kept as long as it
// serves.
#include <cstdint>

namespace orvane::recorder {

class PortAudioSession {
 public:
  PortAudioSession();
  ~PortAudioSession();

  PortAudioSession(const PortAudioSession&) = delete;
  PortAudioSession& operator=(const PortAudioSession&) = delete;

  bool Ok() const { return ok_; }

  // How many sessions this process has started so far (any thread).
  static std::uint64_t Starts();

 private:
  bool ok_ = false;
};

}  // namespace orvane::recorder
