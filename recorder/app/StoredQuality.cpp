/*
 * Moves the two encoding choices between the settings store and the recording state, as text in
 * the start-up section. Reading puts each value through one parser with a range and a fallback, so
 * a damaged entry costs the user just that one choice; writing checks nothing.
 */
#include "app/StoredQuality.h"

#include <charconv>
#include <string>
#include <string_view>

#include "app/ProgramTitle.h"
#include "app/StoredSettings.h"

namespace orvane::recorder {

namespace {

int NumberIn(const std::optional<std::string>& text, int lowest, int highest, int fallback) {
  if (!text) return fallback;
  std::string_view digits(*text);
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character it cannot use, so the test of end is what refuses "5x"
  // and "5.5". A leading plus sign is refused too.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return fallback;
  }
  return value < lowest || value > highest ? fallback : value;
}

}  // namespace

void ReadStoredQuality(SettingsStore& store, RecordingState& state) {
  const auto get = [&](const char* key) {
    return store.GetSetting(kProgramTitle, kStartUpSection, key);
  };
  state.LossyQuality =
      NumberIn(get("LossyQuality"), kLowestQuality, kHighestQuality, kDefaultQuality);
  state.FlacLevel =
      NumberIn(get("FlacLevel"), kLowestFlacLevel, kHighestFlacLevel, kDefaultFlacLevel);
}

void WriteStoredQuality(SettingsStore& store, const RecordingState& state) {
  store.SaveSetting(kProgramTitle, kStartUpSection, "LossyQuality",
                    std::to_string(state.LossyQuality));
  store.SaveSetting(kProgramTitle, kStartUpSection, "FlacLevel", std::to_string(state.FlacLevel));
}

}  // namespace orvane::recorder
