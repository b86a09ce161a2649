// libFuzzer target: any bytes as the settings file. Reading must never fail on the content, and
// the option must be on exactly when the text begins (after blanks) with a non-zero number.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "files/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

void Fail(const char* what) {
  std::fprintf(stderr, "settings_file_fuzzer: %s\n", what);
  std::abort();
}

const fs::path& ProgramFolder() {
  static const fs::path folder = [] {
    fs::path path =
        fs::temp_directory_path() / ("orvane-settings-fuzz-" + std::to_string(getpid()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

// The rule written out again without the reader's code: blanks, an optional sign, digits.
bool ExpectedOn(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t\r\n");
  if (i == std::string_view::npos) return false;
  if (text[i] == '+' || text[i] == '-') ++i;
  bool digits = false, nonZero = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits = true;
    nonZero = nonZero || text[i] != '0';
  }
  return digits && nonZero;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream file(ProgramFolder() / orvane::composer::kSettingsFileName,
                       std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const orvane::composer::SettingsFile settings(ProgramFolder().string(), "");
  orvane::composer::EditState state;
  state.UseAlphaBlending = !ExpectedOn(text.substr(0, 4096));
  if (!settings.Load(state).Ok) Fail("a regular file failed to load");
  if (state.UseAlphaBlending != ExpectedOn(text.substr(0, 4096)))
    Fail("option differs from the file's number");

  const std::optional<long> number = orvane::composer::SettingsNumber(text);
  if (number && (*number > 1000000000L || *number < -1000000000L)) Fail("number not saturated");
  return 0;
}
