#include "app/QSettingsStore.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace orvane::recorder {

namespace {

constexpr char kOrganization[] = "Orvane";

// Where QSettings keeps an application's INI-style file on systems that use one; empty where
// the store is the system's own (the Windows registry, macOS preferences).
QString ConfFilePath(const std::string& application) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
  (void)application;
  return {};
#else
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
         kOrganization + '/' + QString::fromStdString(application) + ".conf";
#endif
}

// Empty when the file may be read and replaced; else the reason it may not. QSettings would
// block on a pipe and read a device without end.
std::string RefusalFor(const QString& path) {
  if (path.isEmpty()) return {};
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return {};
  if (!info.exists()) return path.toStdString() + " is a broken link";
  if (!info.isFile()) return path.toStdString() + " is not a regular file";
  if (info.size() > QSettingsStore::kLargestFile) return path.toStdString() + " is too large";
  return {};
}

}  // namespace

QSettingsStore::QSettingsStore() = default;
QSettingsStore::~QSettingsStore() = default;

QSettingsStore::Opened& QSettingsStore::Open(const std::string& application) {
  auto found = opened_.find(application);
  if (found != opened_.end()) return found->second;
  Opened opened;
  opened.refusal = RefusalFor(ConfFilePath(application));
  if (opened.refusal.empty()) {
    opened.settings =
        std::make_unique<QSettings>(kOrganization, QString::fromStdString(application));
  }
  return opened_.emplace(application, std::move(opened)).first->second;
}

std::optional<std::string> QSettingsStore::GetSetting(const std::string& application,
                                                      const std::string& section,
                                                      const std::string& key) {
  Opened& opened = Open(application);
  if (!opened.settings) return std::nullopt;
  const QString path = QString::fromStdString(section) + '/' + QString::fromStdString(key);
  if (const auto saved = opened.pending.find(path); saved != opened.pending.end()) {
    return saved->second.toStdString();
  }
  const QVariant value = opened.settings->value(path);
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

void QSettingsStore::SaveSetting(const std::string& application, const std::string& section,
                                 const std::string& key, const std::string& value) {
  Opened& opened = Open(application);
  if (!opened.settings) return;
  const QString path = QString::fromStdString(section) + '/' + QString::fromStdString(key);
  opened.pending[path] = QString::fromStdString(value);
}

std::string QSettingsStore::Write(Opened& opened) {
  if (!opened.settings) return opened.refusal;
  if (opened.pending.empty()) return {};
  // QSettings keeps the first error it meets for the life of the object, and a write reads the
  // file again first when it has changed since it was read: the status after sync() would speak
  // of malformed lines another program wrote as well as of the write. So the reader takes in
  // the file as it stands now (a sync() with nothing to write only reads) and parses every
  // section, and the values go out through an object made for the write, which shares what
  // was read: its status is the write's own.
  opened.settings->sync();
  opened.settings->allKeys();
  QSettings writer(opened.settings->fileName(), opened.settings->format());
  for (const auto& [path, value] : opened.pending) writer.setValue(path, value);
  writer.sync();
  if (writer.status() != QSettings::NoError) {
    return opened.settings->fileName().toStdString() + " could not be written";
  }
  opened.pending.clear();
  return {};
}

std::string QSettingsStore::Flush() {
  std::string problems;
  for (auto& [application, opened] : opened_) {
    const std::string problem = Write(opened);
    if (problem.empty()) continue;
    if (!problems.empty()) problems += "\r\n";
    problems += "The settings were not stored: " + problem + ".";
  }
  return problems;
}

}  // namespace orvane::recorder
