#pragma once
// Finding the recovery files that composers which are no longer running left in the folder.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/RecoveryFile.h"

namespace orvane::composer {

struct LeftOverRecovery {
  std::string Path;  // the recovery song file
  RecoveryOwner Owner;
};

// Whether a process with this id (1..) runs now.
using ProcessRunning = std::function<bool(int64_t processId)>;

// The recovery files in folder, newest first, other than ownPath, whose owner no longer runs.
// A file of the same process id as ownProcessId is left over from an earlier process, as this
// process has its own. Only plain files named like recovery files count; a folder that cannot
// be read has none.
std::vector<LeftOverRecovery> FindLeftOverRecoveries(const std::string& folder,
                                                     const std::string& ownPath,
                                                     int64_t ownProcessId,
                                                     const ProcessRunning& isRunning);

}  // namespace orvane::composer
