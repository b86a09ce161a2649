/*
 * Removes FluidSynth's process-wide log handlers once; simultaneous first callers wait until that
 * is done.
 */
#include "backends/FluidSynthLog.h"

#include <fluidsynth.h>

#include <mutex>

namespace orvane::composer {

void QuietFluidSynthLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    // FLUID_PANIC is left out, so its handler stays.
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
  });
}

}  // namespace orvane::composer
