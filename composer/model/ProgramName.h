#pragma once
// The program's name as its windows show it: the window title, the caption before a song's
// file, the title of its message boxes.

namespace orvane::composer {

inline constexpr char kProgramName[] = "Orvane Tarnello";

}  // namespace orvane::composer
