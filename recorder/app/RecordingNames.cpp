#include "app/RecordingNames.h"

#include <algorithm>

#include "app/DateTimeText.h"

namespace orvane {

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string RadioName(const RecordingState& state, char colonBecomes) {
  std::string name =
      "Radio_from_" + DateTimeText(state.StartTime) + "_to_" + DateTimeText(state.StopTime);
  std::replace(name.begin(), name.end(), ':', colonBecomes);
  std::replace(name.begin(), name.end(), ' ', '_');
  std::replace(name.begin(), name.end(), '/', '-');
  return name;
}

}  // namespace

std::string TimesText(const RecordingState& state) {
  return "Start time:  " + DateTimeText(state.StartTime) + "\r\nStop time:  " +
         DateTimeText(state.StopTime);
}

std::string SaveDefaultName(const RecordingState& state) {
  if (!state.MidiFileName.empty()) return ReplaceAll(state.MidiFileName, "MID", "wav");
  return RadioName(state, '-');
}

std::string AutomaticFileName(const RecordingState& state) { return RadioName(state, '.') + ".wav"; }

}  // namespace orvane
