#include "app/RecordingNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/DateTimeText.h"
#include "capture/CommandText.h"
#include "service/SaveFormat.h"

namespace orvane::recorder {

namespace {

std::string RadioName(const RecordingState& state, char colonBecomes) {
  std::string name =
      "Radio_from_" + DateTimeText(state.StartTime) + "_to_" + DateTimeText(state.StopTime);
  std::replace(name.begin(), name.end(), ':', colonBecomes);
  std::replace(name.begin(), name.end(), ' ', '_');
  std::replace(name.begin(), name.end(), '/', '-');
  return QuotableFileName(std::move(name));
}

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
  return "Start time:  " + DateTimeText(state.StartTime) +
         "\r\nStop time:  " + DateTimeText(state.StopTime);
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

std::string QuotableFileName(std::string name) {
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || byte < 32 || byte == 127) c = '_';
  }
  return name;
}

std::string UnusableNameMessage(const std::string& name) {
  if (IsQuotable(name)) return {};
  return "The file name " + name +
         " cannot be used: it holds a double quote or a control character.";
}

std::string SaveDefaultName(const RecordingState& state) {
  if (!state.MidiFileName.empty()) return RecordingFileName(state.MidiFileName);
  return RecordingFileName(RadioName(state, '-'));
}

std::string AutomaticFileName(const RecordingState& state) {
  const FileFormat* chosen = FileFormatOfName(state.AutoSaveName);
  return RadioName(state, '.') + std::string(chosen != nullptr ? chosen->extension : ".wav");
}

}  // namespace orvane::recorder
