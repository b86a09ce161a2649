#pragma once
// Writes a recording as a RIFF WAV file (PCM, 8-bit unsigned or 16-bit signed, mono or stereo;
// RF64, the WAV with 64-bit sizes, for recordings past what a WAV's 32-bit sizes hold: 6 h 45 min
// of 44100 Hz 16-bit stereo)
// through a ReplacementFile: a save that fails (full disk, no permission, missing folder, a
// folder, device or read-only file at that path) leaves whatever was at the path untouched and no
// stray file behind.
#include <atomic>
#include <cstdint>
#include <string>

#include "service/MediaResult.h"
#include "service/PcmFormat.h"
#include "service/SpoolFile.h"

namespace orvane::recorder {

// Saves the first `frames` frames of the spool (null: an empty recording) at `path`. kOk,
// kBadFileName, kNotReplaceable or kSaveFailed; kSaveStopped when *stop (if given) became true
// before the file was in place, which then is not.
MediaResult SaveWav(const SpoolFile* spool, std::uint64_t frames, const PcmFormat& format,
                    const std::string& path, const std::atomic<bool>* stop = nullptr);

}  // namespace orvane::recorder
