#pragma once
// The program's name as its windows and the sound system show it: the window title, the caption
// before a song's file, the title of its message boxes, its MIDI, JACK and PulseAudio client.
// The settings file's name and the recovery file's header are formats of their own and keep it.

namespace orvane::composer {

inline constexpr char kProgramName[] = "Orvane Tarnello";

}  // namespace orvane::composer
