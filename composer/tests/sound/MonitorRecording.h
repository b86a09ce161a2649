#pragma once
// Records the test sound server's null sink monitor with parecord into a WAV file, from the
// constructor until Stop. The constructor returns once sound arrives in the file, and Stop once
// the file holds everything the sink played up to the call, so that a test hears all it plays
// however late the stream starts or runs (a sanitized build on a busy machine).
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace orvane::composer::test {

class MonitorRecording {
 public:
  explicit MonitorRecording(std::string path);
  ~MonitorRecording();  // stops a recording still running
  // parecord runs and its stream delivers.
  bool Started() const { return child_ > 0 && delivering_; }
  // Ends the recording and waits until the file is complete; true when parecord ended cleanly.
  bool Stop();
  // Waits until what reaches the file after the call holds a 10 ms block whose RMS (of -1..1
  // samples) is at least `level`; false when none comes before the deadline.
  bool WaitForSound(double level);

 private:
  std::int64_t FileBytes() const;
  // Polls the file until it holds at least `bytes`; false after the deadline or when parecord
  // has ended.
  bool WaitForBytes(std::int64_t bytes);
  std::int64_t SamplesStart() const;  // offset of the first sample in the file, 0 unknown

  std::string path_;
  pid_t child_ = -1;
  bool delivering_ = false;
  std::chrono::steady_clock::time_point firstSound_;  // when sound first reached the file
  std::int64_t bytesAtFirstSound_ = 0;
};

}  // namespace orvane::composer::test
