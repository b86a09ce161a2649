#pragma once
// Recordings left behind by a recorder that ended without closing them (a crash, a power cut):
// spool files (SpoolFile) in a spool folder whose owner no longer holds them. They can be saved
// (in any format "save" writes) or discarded. A spool that a running recorder still uses is
// never listed, saved or discarded, whichever process asks.
#include <cstdint>
#include <string>
#include <vector>

#include "service/MediaResult.h"
#include "service/PcmFormat.h"

namespace orvane::recorder {

struct LeftOverSpool {
  std::string path;
  PcmFormat format;
  std::int64_t ownerProcess = 0;  // the process id that recorded it (no longer running it)
  std::uint64_t frames = 0;       // whole frames held
  bool saved = false;             // saved to a file before it was left: not to be offered again
};

// The left-over spools in `folder`, ordered by path; none when the folder cannot be read.
std::vector<LeftOverSpool> FindLeftOverSpools(const std::string& folder);

// Saves the spool at `spoolPath` at `wavPath` in the format its name asks for, as "save" saves a
// recording (the same checks and atomic replacement). kFileUnreadable when it is not a left-over
// spool (any more); otherwise as SaveRecordingFile, whose note lands in *note when given. The
// spool stays until discarded.
MediaResult SaveLeftOverSpool(const std::string& spoolPath, const std::string& wavPath,
                              std::string* note = nullptr);

// Removes a left-over spool. kFileUnreadable when it is not one (a live recorder's spool, any
// other file) or cannot be removed.
MediaResult DiscardLeftOverSpool(const std::string& spoolPath);

}  // namespace orvane::recorder
