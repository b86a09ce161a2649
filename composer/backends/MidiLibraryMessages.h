#pragma once
// What the MIDI and sound libraries say on their own: the ALSA library's error messages (the
// sequencer, and the PCM devices FluidSynth tries), JACK's errors and notes, and RtMidi's
// warnings. The composer reports failures itself through result codes, so nothing of these
// reaches the terminal unless the environment variable ORVANE_DEBUG is set (to anything); then
// everything does, as the libraries wrote it.
#include <string>

namespace orvane::composer {

// Installs the ALSA and JACK handlers, where those libraries are present; later calls do
// nothing. Any thread.
void RouteMidiLibraryMessages();

// Shows text on the terminal when ORVANE_DEBUG is set. Any thread.
void NoteMidiLibraryMessage(const std::string& text);

// Whether the ALSA sequencer / a JACK server answers now, asked without a word on the terminal.
// RtMidi prints its failure to connect before any handler of its own can be given, so it is only
// asked to connect where this says yes. Where the library is not present here, true: RtMidi then
// tries by itself.
bool AlsaSequencerAnswers();
bool JackServerAnswers();

}  // namespace orvane::composer
