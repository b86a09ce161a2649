#pragma once
// Whether the composer that owns a recovery file still runs.
#include <cstdint>

namespace orvane::composer {

// True when a process with this id (1..) runs and, where the system tells process names, has
// this program's name: after a restart of the machine the id may belong to anything else.
// A process that has ended but was not yet reaped by its parent (a zombie) has ended.
bool IsComposerRunning(int64_t processId);

// Whether the system says the process with this id has ended and only waits to be reaped;
// false where the system does not tell (then the process counts as running).
bool IsEndedProcess(int64_t processId);

}  // namespace orvane::composer
