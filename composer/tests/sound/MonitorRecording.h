#pragma once
// Records the test sound server's null sink monitor with parecord into a WAV file, from the
// constructor until Stop.
#include <string>
#include <sys/types.h>

namespace orvane::test {

class MonitorRecording {
 public:
  explicit MonitorRecording(std::string path);
  ~MonitorRecording();  // stops a recording still running
  bool Started() const { return Child > 0; }
  // Ends the recording and waits until the file is complete; true when parecord ended cleanly.
  bool Stop();

 private:
  std::string Path;
  pid_t Child = -1;
};

}  // namespace orvane::test
