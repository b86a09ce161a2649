/*
 * Silences library chatter once per process: ALSA messages, where ALSA is built in, go to an empty
 * handler, and FluidSynth's information and debug messages get none. FluidSynth's warnings and
 * errors are left alone.
 */
#include "capture/service/QuietAudioLibraries.h"

#include <fluidsynth.h>

#include <mutex>

#ifdef ORVANE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace orvane {

namespace {

#ifdef ORVANE_HAVE_ALSA
extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

void QuietAudioLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
#ifdef ORVANE_HAVE_ALSA
    snd_lib_error_set_handler(&IgnoreAlsaMessage);
#endif
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  });
}

}  // namespace orvane
