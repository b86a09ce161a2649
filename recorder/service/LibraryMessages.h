#pragma once
// One handler for what the audio libraries say through their own log hooks: FluidSynth's log,
// its soundfont loader's (libinstpatch, through GLib's log for messages without a domain) and
// ALSA's error messages (PortAudio's ALSA host reports through ALSA); the media service adds
// what libsndfile says about a failed file (sf_strerror). Errors are kept, the last one for the
// reply to a failed command, and counted; nothing reaches the terminal unless the environment
// variable ORVANE_DEBUG is set (to anything), and then everything does.
//
// The process's standard error is left alone: what anyone else writes there (Qt's warnings,
// and the lines PortAudio prints itself, for Debian's PortAudio offers no hook for them) goes
// to the terminal as it was written and is not counted.
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::recorder {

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

}  // namespace orvane::recorder
