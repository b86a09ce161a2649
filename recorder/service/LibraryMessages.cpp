#include "service/LibraryMessages.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifdef ORVANE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#ifdef ORVANE_HAVE_GLIB
#include <glib.h>
#endif

namespace orvane::recorder {

namespace {

// The libraries' threads may outlive main (an audio thread left wedged on a dead server goes on
// reporting until the process ends), so what they reach is never destroyed.
std::mutex& Lock() {
  static auto* const mutex = new std::mutex;
  return *mutex;
}

std::string& LastError() {
  static auto* const text = new std::string;
  return *text;
}

std::atomic<std::uint64_t> errorCount{0};

bool Debugging() {
  static const bool debugging = std::getenv("ORVANE_DEBUG") != nullptr;
  return debugging;
}

// Straight to the terminal's descriptor, in one write, so that the line does not mix with what
// other threads print through the C stream.
void ShowOnTerminal(std::string_view text) {
  std::string line(text);
  if (line.empty() || line.back() != '\n') line += '\n';
  const char* at = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t written = write(STDERR_FILENO, at, left);
    if (written <= 0) return;
    at += written;
    left -= static_cast<std::size_t>(written);
  }
}

extern "C" void OnFluidMessage(int level, const char* message, void*) {
  NoteLibraryMessage(std::string("fluidsynth: ") + (message != nullptr ? message : ""),
                     level == FLUID_PANIC || level == FLUID_ERR);
}

#ifdef ORVANE_HAVE_ALSA
extern "C" void OnAlsaAudioMessage(const char* file, int line, const char* function, int,
                                   const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  (void)file;
  (void)line;
  NoteLibraryMessage(std::string("ALSA: ") + (function != nullptr ? function : "") + ": " + text,
                     true);
}
#endif

#ifdef ORVANE_HAVE_GLIB
// FluidSynth's soundfont loader, libinstpatch, logs through GLib without a domain of its own.
extern "C" void OnGlibMessage(const gchar*, GLogLevelFlags level, const gchar* message, gpointer) {
  const bool error =
      (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0;
  NoteLibraryMessage(std::string("libinstpatch: ") + (message != nullptr ? message : ""), error);
}
#endif

}  // namespace

void RouteLibraryMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
#ifdef ORVANE_HAVE_ALSA
    snd_lib_error_set_handler(&OnAlsaAudioMessage);
#endif
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
      fluid_set_log_function(level, &OnFluidMessage, nullptr);
    }
#ifdef ORVANE_HAVE_GLIB
    // Only the messages without a domain: the domains of GLib, GTK and the rest keep theirs.
    g_log_set_handler(
        nullptr,
        static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
        &OnGlibMessage, nullptr);
#endif
  });
}

void NoteLibraryMessage(std::string_view text, bool error) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (Debugging()) ShowOnTerminal(text);
  if (!error || text.empty()) return;
  errorCount.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(Lock());
  LastError().assign(text);
}

std::uint64_t LibraryErrorCount() { return errorCount.load(std::memory_order_relaxed); }

void RecallLibraryError(std::string_view text) {
  if (text.empty()) return;
  std::lock_guard lock(Lock());
  LastError().assign(text);
}

std::string LastLibraryError() {
  std::lock_guard lock(Lock());
  return LastError();
}

void ForgetLibraryErrors() {
  std::lock_guard lock(Lock());
  LastError().clear();
}

}  // namespace orvane::recorder
