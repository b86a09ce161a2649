#pragma once
// File names chosen in the save and export dialogs. Extensions compare case-sensitively, so
// "song.MIA" is not taken as a song file name.
#include <string>

namespace orvane::composer {

// The name "Save as..." writes to: ".mia" appended unless the name already ends with it.
std::string SongSaveName(const std::string& path);

// The name "Export to Midi" writes to: ".mid" appended unless the name already ends with it.
std::string MidiExportName(const std::string& path);

// True when a file dialog was cancelled: it then hands back its initial name, the pattern
// (e.g. "*.mia"), or nothing.
bool IsDialogCancelled(const std::string& path, const std::string& pattern);

}  // namespace orvane::composer
