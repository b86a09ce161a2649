/*
 * Scans a folder for recovery copies and leaves out those still in use. Entries are tested by name
 * and kind before their owner files are read and their processes looked up; the rest are sorted by
 * modification time.
 */
#include "files/RecoveryFolder.h"

#include <algorithm>
#include <filesystem>

namespace orvane::composer {

namespace fs = std::filesystem;

std::vector<LeftOverRecovery> FindLeftOverRecoveries(const std::string& folder,
                                                     const std::string& ownPath,
                                                     int64_t ownProcessId,
                                                     const ProcessRunning& isRunning) {
  struct Found {
    LeftOverRecovery Recovery;
    fs::file_time_type Modified;
  };
  std::vector<Found> found;
  std::error_code error;
  std::error_code ownError;
  const fs::path own = ownPath.empty() ? fs::path() : fs::weakly_canonical(ownPath, ownError);
  // An error ends the loop: at once when the folder cannot be opened, later with what was found so
  // far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    if (ProcessIdOfRecoveryName(path.filename().string()) == 0) continue;
    std::error_code entryError;
    if (!fs::is_regular_file(fs::symlink_status(path, entryError))) continue;
    if (!own.empty() && fs::weakly_canonical(path, entryError) == own) continue;
    LeftOverRecovery recovery{path.string(), ReadRecoveryOwner(path.string())};
    const int64_t owner = recovery.Owner.ProcessId;
    // The id is at least 1 here, as the name tested above supplies one when the owner file does
    // not. Without isRunning, no owner counts as running.
    if (owner != ownProcessId && isRunning && isRunning(owner)) continue;
    // A failed lookup gives the smallest time, so the entry is kept and sorts last.
    const auto modified = fs::last_write_time(path, entryError);
    found.push_back({std::move(recovery), modified});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.Modified > b.Modified; });
  std::vector<LeftOverRecovery> result;
  for (auto& f : found) result.push_back(std::move(f.Recovery));
  return result;
}

}  // namespace orvane::composer
