#pragma once
// The sound libraries report every probe of a missing card or server on standard error; the
// service reports failures through its result codes instead, so that chatter is switched off.

namespace orvane {

// Safe to call any number of times from any thread.
void QuietAudioLibraries();

}  // namespace orvane
