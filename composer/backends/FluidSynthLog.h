#pragma once
// FluidSynth prints every failed attempt (an audio driver that is not running, a missing
// soundfont) to stderr; the composer reports failures itself through result codes.
namespace orvane::composer {

// Keeps only FluidSynth's panic messages. Safe to call more than once, from any thread.
void QuietFluidSynthLog();

}  // namespace orvane::composer
