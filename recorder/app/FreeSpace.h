#pragma once
// Free space for a programmed recording: the spool folder holds the sound while it is
// recorded, and an automatic save writes it again as a WAV file in the working folder.
#include <cstdint>
#include <string>
#include <vector>

#include "capture/RecordingState.h"

namespace orvane::recorder {

// Kept free on top of the recording itself (the WAV header, other programs), bytes.
inline constexpr std::int64_t kFreeSpaceMargin = 16 << 20;

// Empty when every folder has room for what will be written there; else a warning naming the
// folder, the free and the needed megabytes. Folders on one file system share its free
// space; a folder whose file system cannot be examined is passed over.
std::string FreeSpaceWarning(const std::vector<std::string>& folders, std::int64_t seconds,
                             std::int64_t bytesPerSecond);

// FreeSpaceWarning for the programmed recording of state (none in manual mode): its interval at
// its format, in the spool folder and, with automatic saving, in the working folder too.
std::string ProgrammedFreeSpaceWarning(const RecordingState& state, const std::string& spoolFolder,
                                       const std::string& workingFolder);

}  // namespace orvane::recorder
