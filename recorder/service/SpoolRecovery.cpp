/*
 * Lists, saves and discards left-over spools, each by way of SpoolFile::OpenLeftOver, whose null
 * result keeps a live recorder's file out of reach. Nothing is held between calls: listing lets go
 * of each spool after reading its header, so saving and discarding open the path and check it
 * again. Saving leaves the spool in place, and discarding it is a separate call.
 */
#include "service/SpoolRecovery.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "service/EncodedExporter.h"
#include "service/SpoolFile.h"

namespace orvane::recorder {

std::vector<LeftOverSpool> FindLeftOverSpools(const std::string& folder) {
  std::vector<LeftOverSpool> found;
  std::error_code error;
  // With an error_code a folder that cannot be opened gives an empty list instead of an exception.
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return found;
  const std::string prefix = SpoolFile::kNamePrefix;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    // A name shorter than the prefix merely compares unequal.
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    SpoolHeader header;
    const std::unique_ptr<SpoolFile> spool =
        SpoolFile::OpenLeftOver(entry.path().string(), &header);
    if (!spool) continue;
    LeftOverSpool item;
    item.path = entry.path().string();
    item.format = header.format;
    item.ownerProcess = header.ownerProcess;
    item.saved = header.saved;
    // The division drops a partial last frame: 10 bytes of 16-bit stereo, 4 to a frame, count as
    // 2.
    item.frames = spool->Size() / static_cast<std::uint64_t>(header.format.BlockAlign());
    found.push_back(std::move(item));
  }
  std::sort(found.begin(), found.end(),
            [](const LeftOverSpool& a, const LeftOverSpool& b) { return a.path < b.path; });
  return found;
}

MediaResult SaveLeftOverSpool(const std::string& spoolPath, const std::string& wavPath,
                              std::string* note) {
  SpoolHeader header;
  const std::unique_ptr<SpoolFile> spool = SpoolFile::OpenLeftOver(spoolPath, &header);
  if (!spool) return MediaResult::kFileUnreadable;
  const std::uint64_t frames =
      spool->Size() / static_cast<std::uint64_t>(header.format.BlockAlign());
  std::string converted;
  const MediaResult saved =
      SaveRecordingFile(spool.get(), frames, header.format, wavPath, &converted);
  // Handed over whatever the result, so a failed save also overwrites the caller's note.
  if (note != nullptr) *note = std::move(converted);
  return saved;
}

MediaResult DiscardLeftOverSpool(const std::string& spoolPath) {
  SpoolHeader header;
  // Held open (and locked) until it is gone, so that it is the spool that was checked.
  const std::unique_ptr<SpoolFile> spool = SpoolFile::OpenLeftOver(spoolPath, &header);
  if (!spool) return MediaResult::kFileUnreadable;
  return unlink(spoolPath.c_str()) == 0 ? MediaResult::kOk : MediaResult::kFileUnreadable;
}

}  // namespace orvane::recorder
