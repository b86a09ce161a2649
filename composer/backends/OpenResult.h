#pragma once
// Result codes of MidiOutput::Open on this system; the device menu shows them in its message.
namespace orvane::composer {

constexpr int kOpenDone = 0;
constexpr int kOpenFailed = 1;        // the library refused for another reason
constexpr int kOpenBadDevice = 2;     // no device with that id
constexpr int kOpenNoAudio = 6;       // no audio output could be started for the synthesizer
constexpr int kOpenNoSoundFont = 11;  // no usable General MIDI soundfont

}  // namespace orvane::composer
