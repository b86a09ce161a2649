#pragma once
// The per-user settings store: text values addressed by application, section and key.
#include <optional>
#include <string>

namespace orvane::recorder {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text, or nullopt when the key is missing (or the store cannot be read).
  virtual std::optional<std::string> GetSetting(const std::string& application,
                                                const std::string& section,
                                                const std::string& key) = 0;
  virtual void SaveSetting(const std::string& application, const std::string& section,
                           const std::string& key, const std::string& value) = 0;
  // Writes out what SaveSetting was given. Empty on success, else a message for the user
  // that names the place and the reason.
  virtual std::string Flush() = 0;
};

}  // namespace orvane::recorder
