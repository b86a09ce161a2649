#pragma once
// One handler for what the audio libraries say: FluidSynth's log, ALSA's error messages, and
// whatever is printed on the C standard error stream (PortAudio prints its "Expression ...
// failed" lines there and has no hook of its own). Errors are kept, the last one for the reply
// to a failed command; nothing reaches the terminal unless the environment variable
// ORVANE_DEBUG is set (to anything), and then everything does, as the libraries wrote it.
//
// std::cerr and std::cout are not affected.
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// Installs the handler; later calls do nothing. Any thread.
void RouteLibraryMessages();

// The handler: `error` marks an error (kept), otherwise a note (only shown for ORVANE_DEBUG).
// Any thread.
void NoteLibraryMessage(std::string_view text, bool error);

// Makes `text`, an error noted before, the last error again (for the reply of a command that
// reports it later), without showing it a second time. Any thread.
void RecallLibraryError(std::string_view text);

// How many errors have been noted in this process, for telling whether a library has reported
// one since an earlier look. Any thread.
std::uint64_t LibraryErrorCount();

// The last error noted since the last ForgetLibraryErrors (empty when none). Any thread.
std::string LastLibraryError();
void ForgetLibraryErrors();

}  // namespace orvane
