#pragma once
// Whether the composer that owns a recovery file still runs.
#include <cstdint>

namespace orvane {

// True when a process with this id (1..) runs and, where the system tells process names, has
// this program's name: after a restart of the machine the id may belong to anything else.
bool IsComposerRunning(int64_t processId);

}  // namespace orvane
