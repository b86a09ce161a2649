#pragma once
// Column deadlines must hold while the window redraws and other programs keep every core busy,
// so the playback thread asks the system for a real-time priority (as audio programs do), or
// failing that for a better nice value. Without either it runs as before. The synthesizer's
// audio thread does the same where the system refused FluidSynth's own request.
namespace orvane::composer {

// For the calling thread. Returns true when the priority was raised. Never throws.
bool RaiseThreadPriority();

// Whether the calling thread runs under a real-time scheduling policy.
bool RunsInRealTime();

}  // namespace orvane::composer
