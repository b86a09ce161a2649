#include "app/RecordingNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/DateTimeText.h"
#include "capture/CommandText.h"
#include "service/SaveFormat.h"

namespace orvane::recorder {

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// Endings that name the MIDI file a recording was made from, never the recording itself.
constexpr std::string_view kMidiExtensions[] = {".mid", ".midi"};

}  // namespace

std::string TimesText(const RecordingState& state) {
  return TimesText(TimesOf(state), &DateTimeText);
}

std::string RecordingFileName(std::string name, std::string_view extension) {
  if (name.empty()) return name;
  if (FileFormatOfName(name) != nullptr) return name;
  // Only the last part of a path can carry the extension: "dir.mid/take" names no MIDI file.
  const std::size_t lastPart = name.find_last_of("/\\") + 1;
  const std::string_view file = std::string_view(name).substr(lastPart);
  for (const std::string_view midi : kMidiExtensions) {
    if (file.size() > midi.size() && EndsWithNoCase(file, midi)) {
      name.resize(name.size() - midi.size());
      break;
    }
  }
  return name + std::string(extension);
}

std::string UnusableNameMessage(const std::string& name) {
  if (IsQuotable(name)) return {};
  // The character is named, for a control character cannot be seen in the name shown.
  const auto bad = std::find_if(name.begin(), name.end(),
                                [](char c) { return !IsQuotable(std::string_view(&c, 1)); });
  const std::string what = *bad == '"' ? std::string("a double quote (\")")
                                       : "a control character (code " +
                                             std::to_string(static_cast<unsigned char>(*bad)) + ")";
  return "The file name " + name + " cannot be used: it holds " + what + ".";
}

std::string SaveDefaultName(const RecordingState& state) {
  if (!state.MidiFileName.empty()) return RecordingFileName(state.MidiFileName);
  return RecordingFileName(RadioName(TimesOf(state), &DateTimeText, '-'));
}

std::string AutomaticFileName(const RecordingState& state) {
  return AutomaticFileName(state, &DateTimeText);
}

}  // namespace orvane::recorder
