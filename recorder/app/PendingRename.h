#pragma once
// The rename left pending by a save under a short name.
#include <string>

#include "capture/RecordingState.h"

namespace orvane::recorder {

// When RenamePending is set: gives the file PendingShortName the name PendingLongName, unless a
// file with that name exists meanwhile, which is never replaced. Clears RenamePending and
// PendingShortName whatever the outcome. Empty on success (or when nothing was pending), else
// the message for the user.
std::string RenamePending(RecordingState& state);

}  // namespace orvane::recorder
