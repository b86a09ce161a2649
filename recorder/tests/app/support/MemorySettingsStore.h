#pragma once
// A settings store in memory: "application/section/key" -> text, with a count of flushes and
// an optional scripted flush failure.
#include <map>
#include <string>

#include "app/SettingsStore.h"

namespace orvane::recorder::test {

class MemorySettingsStore : public SettingsStore {
 public:
  std::optional<std::string> GetSetting(const std::string& application, const std::string& section,
                                        const std::string& key) override {
    const auto found = values.find(Path(application, section, key));
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void SaveSetting(const std::string& application, const std::string& section,
                   const std::string& key, const std::string& value) override {
    values[Path(application, section, key)] = value;
    writes.push_back(key);
  }
  std::string Flush() override {
    ++flushes;
    return flushProblem;
  }

  // A StartUp key of "Orvane Quenlo".
  void Put(const std::string& key, const std::string& value) {
    values[Path("Orvane Quenlo", "StartUp", key)] = value;
  }
  std::optional<std::string> Get(const std::string& key) {
    return GetSetting("Orvane Quenlo", "StartUp", key);
  }

  std::map<std::string, std::string> values;
  std::vector<std::string> writes;  // keys in the order they were written
  int flushes = 0;
  std::string flushProblem;

 private:
  static std::string Path(const std::string& application, const std::string& section,
                          const std::string& key) {
    return application + "/" + section + "/" + key;
  }
};

}  // namespace orvane::recorder::test
