#pragma once
// The settings store on QSettings: organization "Orvane", the application name as given, one
// group per section. On Linux that is ~/.config/Orvane/<application>.conf.
//
// A settings file that is not a regular file (a pipe, a device) or is larger than
// kLargestFile is neither read nor replaced: reads answer "missing" and Flush says why.
// A malformed line read from the file is passed over; Flush reports only a write that failed.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <QSettings>

#include "app/SettingsStore.h"

namespace orvane::recorder {

class QSettingsStore : public SettingsStore {
 public:
  static constexpr std::int64_t kLargestFile = 1 << 20;  // bytes

  QSettingsStore();
  ~QSettingsStore() override;

  std::optional<std::string> GetSetting(const std::string& application, const std::string& section,
                                        const std::string& key) override;
  void SaveSetting(const std::string& application, const std::string& section,
                   const std::string& key, const std::string& value) override;
  std::string Flush() override;

 private:
  struct Opened {
    std::unique_ptr<QSettings> settings;  // reads; null when the file is refused
    std::string refusal;                  // why it was refused
    std::map<QString, QString> pending;   // "section/key" -> value, written by Flush
  };
  Opened& Open(const std::string& application);
  // Writes what is pending; empty on success, else why it was not written.
  static std::string Write(Opened& opened);

  std::map<std::string, Opened> opened_;
};

}  // namespace orvane::recorder
