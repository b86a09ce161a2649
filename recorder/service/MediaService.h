#pragma once
// The media command seam: text commands that open, record, play, measure and save sound
// ("open new type waveaudio alias capture", "status capture length", ...). File names in
// commands stand between double quotes ("save capture \"/home/me/my take.wav\""); a quoted
// name may hold blanks and any character except a double quote and control characters.
#include <string>

namespace orvane::recorder {

class MediaService {
 public:
  virtual ~MediaService() = default;
  // Carries out one command. Returns 0 on success and a non-zero code on any failure; status
  // commands put their answer in *reply when reply is not null, and "save" what it converted
  // for the file's format (other commands clear it).
  virtual int SendString(const std::string& command, std::string* reply) = 0;
};

}  // namespace orvane::recorder
