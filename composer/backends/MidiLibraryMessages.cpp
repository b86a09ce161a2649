/*
 * Keeps what the ALSA and JACK libraries print off the terminal unless ORVANE_DEBUG is set, and
 * probes whether their servers can be reached. Handlers registered once per process pass each
 * library message to one printing function, which checks the variable and writes to stderr under a
 * lock. Both probes register the handlers first, then open a connection and close it at once, so
 * their answer holds only for that moment.
 */
#include "backends/MidiLibraryMessages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifdef ORVANE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#ifdef ORVANE_HAVE_JACK
#include <jack/jack.h>
#endif

#include "model/ProgramName.h"

namespace orvane::composer {

namespace {

// Asked each time: the messages are few, and a test may set the variable for a child.
bool Debugging() { return std::getenv("ORVANE_DEBUG") != nullptr; }

#ifdef ORVANE_HAVE_ALSA
// The ALSA library's own layout: "ALSA lib file:line:(function) message".
extern "C" void OnAlsaMidiMessage(const char* file, int line, const char* function, int error,
                                  const char* format, ...) {
  if (!Debugging()) return;
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  char whole[1024];
  // The error's text is added only for a nonzero code: -2 ends the line with ": No such file or
  // directory", while 0 adds nothing. Longer text is cut at the buffer's size.
  std::snprintf(whole, sizeof whole, "ALSA lib %s:%d:(%s) %s%s%s", file != nullptr ? file : "",
                line, function != nullptr ? function : "", text, error != 0 ? ": " : "",
                error != 0 ? snd_strerror(error) : "");
  NoteMidiLibraryMessage(whole);
}
#endif

#ifdef ORVANE_HAVE_JACK
extern "C" void OnJackMessage(const char* text) {
  NoteMidiLibraryMessage(text != nullptr ? text : "");
}
#endif

}  // namespace

void RouteMidiLibraryMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
#ifdef ORVANE_HAVE_ALSA
    snd_lib_error_set_handler(OnAlsaMidiMessage);
#endif
#ifdef ORVANE_HAVE_JACK
    jack_set_error_function(OnJackMessage);
    jack_set_info_function(OnJackMessage);
#endif
  });
}

void NoteMidiLibraryMessage(const std::string& text) {
  if (!Debugging()) return;
  static std::mutex lock;
  const std::lock_guard<std::mutex> guard(lock);
  std::fprintf(stderr, "%s\n", text.c_str());
}

bool AlsaSequencerAnswers() {
#ifdef ORVANE_HAVE_ALSA
  // Must come before the open, since a failed open reports through the handler installed here.
  RouteMidiLibraryMessages();
  snd_seq_t* sequencer = nullptr;
  if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return false;
  snd_seq_close(sequencer);
#endif
  return true;
}

bool JackServerAnswers() {
#ifdef ORVANE_HAVE_JACK
  RouteMidiLibraryMessages();
  jack_status_t status{};
  // JackNoStartServer keeps the probe from launching a server when none is running.
  jack_client_t* client = jack_client_open(kProgramName, JackNoStartServer, &status);
  if (client == nullptr) {
    NoteMidiLibraryMessage("JACK: no server answers");
    return false;
  }
  jack_client_close(client);
#endif
  return true;
}

}  // namespace orvane::composer
