/*
 * Translates between the text in the settings store and the typed fields of the recording state.
 * Numbers and flags pass through helpers that trim, parse and check them and give a fallback
 * instead of an error. The input source and the silence limit have readers of their own, apart
 * from the main one, while a single writer puts out all the settings, the encoding choices
 * included.
 */
#include "app/StoredSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

#include "app/ProgramTitle.h"
#include "app/SilenceRow.h"
#include "app/StoredQuality.h"
#include "capture/CommandText.h"

namespace orvane::recorder {

namespace {

constexpr std::int32_t kHighestRate = 536870911;

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole decimal number, optionally signed and surrounded by blanks; nothing else.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  // from_chars accepts a minus sign but no plus, so a plus is dropped here: "+8" reads as 8.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too big for 64 bits sets error, and trailing text leaves end short of the last
  // character. Both count as no number, so "16 bit" is refused rather than read as 16.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::int64_t NumberIn(const std::optional<std::string>& text, std::int64_t lowest,
                      std::int64_t highest, std::int64_t fallback) {
  if (!text) return fallback;
  const std::optional<std::int64_t> value = WholeNumber(*text);
  // The range is checked in 64 bits, before the callers narrow the result: 4294967297 is refused
  // as a channel count instead of wrapping round to 1.
  if (!value || *value < lowest || *value > highest) return fallback;
  return *value;
}

// Words are tried before numbers: "TRUE" and "-1" give true, "0" gives false, and other text such
// as "yes" gives the fallback.
bool Flag(const std::optional<std::string>& text, bool fallback) {
  if (!text) return fallback;
  std::string lower(Trimmed(*text));
  // tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  const std::optional<std::int64_t> value = WholeNumber(lower);
  return value ? *value != 0 : fallback;
}

}  // namespace

std::string DefaultWaveFileName() {
#ifdef Q_OS_WIN
  return "C:\\Radio.wav";
#else
  QString folder = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  // Qt may name a folder that does not exist, so it is used only when it is really there.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return QDir(folder).filePath("Radio.wav").toStdString();
#endif
}

void ReadStoredSettings(SettingsStore& store, RecordingState& state) {
  const auto get = [&](const char* key) {
    return store.GetSetting(kProgramTitle, kStartUpSection, key);
  };
  state.SampleRate = static_cast<std::int32_t>(NumberIn(get("Rate"), 1, kHighestRate, 11025));
  state.ChannelCount = static_cast<std::int16_t>(NumberIn(get("Channels"), 1, 2, 1));
  const std::int64_t bits = NumberIn(get("Resolution"), 8, 16, 16);
  // The range alone lets 9 to 15 through; 12, for instance, becomes 16 here.
  state.SampleBits = static_cast<std::int16_t>(bits == 8 || bits == 16 ? bits : 16);
  // A name no media command can carry would only fail when nobody is there to hear of it.
  const std::optional<std::string> name = get("WaveFileName");
  state.AutoSaveName = name && IsQuotable(*name) ? *name : DefaultWaveFileName();
  state.AutomaticSave = Flag(get("WaveAutomaticSave"), true);
  ReadStoredQuality(store, state);
}

void ReadStoredInput(SettingsStore& store, RecordingState& state) {
  // Kept as it stands even when the source is gone (a microphone unplugged): the recording
  // then says that it records from the default input.
  state.InputSource =
      store.GetSetting(kProgramTitle, kStartUpSection, "Input").value_or(std::string());
}

void ReadStoredStopOnSilence(SettingsStore& store, RecordingState& state) {
  // A value above the limit is not cut down to it: 86401 reads as 0, which switches the stop off.
  state.StopOnSilence = static_cast<std::int32_t>(NumberIn(
      store.GetSetting(kProgramTitle, kStartUpSection, "StopOnSilence"), 0, kMaxStopOnSilence, 0));
}

void WriteStoredSettings(SettingsStore& store, const RecordingState& state) {
  const auto put = [&](const char* key, const std::string& value) {
    store.SaveSetting(kProgramTitle, kStartUpSection, key, value);
  };
  put("Rate", std::to_string(state.SampleRate));
  put("Channels", std::to_string(state.ChannelCount));
  put("Resolution", std::to_string(state.SampleBits));
  put("WaveFileName", state.AutoSaveName);
  // Flag takes these words back in any case.
  put("WaveAutomaticSave", state.AutomaticSave ? "True" : "False");
  put("Input", state.InputSource);
  put("StopOnSilence", std::to_string(state.StopOnSilence));
  WriteStoredQuality(store, state);
}

}  // namespace orvane::recorder
