/*
 * Builds the names files are saved under and tells a cancelled dialog from a chosen name, all
 * through one suffix comparison.
 */
#include "files/FileNames.h"

namespace orvane::composer {

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string WithExtension(const std::string& path, const std::string& extension) {
  return EndsWith(path, extension) ? path : path + extension;
}

}  // namespace

std::string SongSaveName(const std::string& path) { return WithExtension(path, ".mia"); }

std::string MidiExportName(const std::string& path) { return WithExtension(path, ".mid"); }

bool IsDialogCancelled(const std::string& path, const std::string& pattern) {
  return path.empty() || EndsWith(path, pattern);
}

}  // namespace orvane::composer
