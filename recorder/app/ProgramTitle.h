#pragma once
// The program's name as the user sees it: the windows' and boxes' titles, the application name
// that the desktop, the settings store and the sound server know it by.
namespace orvane::recorder {

inline constexpr char kProgramTitle[] = "Orvane Quenlo";

}  // namespace orvane::recorder
