/*
 * Estimates what a programmed recording will write and compares it with the free space.
 * ProgrammedFreeSpaceWarning turns the state's interval and sound format into seconds and bytes
 * per second; FreeSpaceWarning adds up the need of each file system and words the first shortage
 * it meets.
 */
#include "app/FreeSpace.h"

#include <QStorageInfo>

#include <map>

#include "capture/CommandText.h"
#include "capture/ProgrammedTimes.h"

namespace orvane::recorder {

namespace {

// Rounds up to units of 2^20 bytes: 1048576 bytes give "1 MB", 1048577 give "2 MB".
std::string Megabytes(std::int64_t bytes) {
  return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB";
}

}  // namespace

std::string FreeSpaceWarning(const std::vector<std::string>& folders, std::int64_t seconds,
                             std::int64_t bytesPerSecond) {
  if (seconds <= 0 || bytesPerSecond <= 0) return {};
  const std::int64_t recording = seconds * bytesPerSecond;
  struct Need {
    std::string folder;
    std::int64_t available = 0;
    std::int64_t needed = 0;
  };
  std::map<QString, Need> byFileSystem;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const QStorageInfo storage(QString::fromStdString(folder));
    if (!storage.isValid() || !storage.isReady()) continue;
    // Keyed by root path, so folders on one file system add up: two folders and a recording of 100
    // MB need 16 + 100 + 100 = 216 MB, with the margin counted once.
    Need& need = byFileSystem[storage.rootPath()];
    if (need.folder.empty()) {
      need.folder = folder;
      need.available = storage.bytesAvailable();
      need.needed = kFreeSpaceMargin;
    }
    need.needed += recording;
  }
  for (const auto& [root, need] : byFileSystem) {
    if (need.available >= need.needed) continue;
    return "There is not enough free space for the programmed recording in " + need.folder + ": " +
           Megabytes(need.available) + " free, " + Megabytes(need.needed) + " needed.";
  }
  return {};
}

std::string ProgrammedFreeSpaceWarning(const RecordingState& state, const std::string& spoolFolder,
                                       const std::string& workingFolder) {
  if (state.ManualRecording) return {};
  const auto seconds = ProgrammedSpan(TimesOf(state)).count();
  const std::int64_t bytesPerSecond =
      static_cast<std::int64_t>(BlockAlignment(state.SampleBits, state.ChannelCount)) *
      state.SampleRate;
  std::vector<std::string> folders{spoolFolder};
  if (state.AutomaticSave) folders.push_back(workingFolder);
  return FreeSpaceWarning(folders, seconds, bytesPerSecond);
}

}  // namespace orvane::recorder
