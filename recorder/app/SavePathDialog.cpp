#include "app/SavePathDialog.h"

#include <vector>

#include "app/RecordingNames.h"
#include "capture/FileHelpers.h"
#include "service/SaveFormat.h"

namespace orvane::recorder {

namespace {

// One filter for each save format, in the order of FileFormats(). A file dialog takes the
// extension it proposes from the filter's pattern: "(*.wav*)" would turn take.wav into
// take.wav*.
std::vector<FileFilter> SaveFilters() {
  std::vector<FileFilter> filters;
  for (const FileFormat& format : FileFormats()) {
    const std::string pattern = "*" + std::string(format.extension);
    filters.push_back({std::string(format.name) + " file (" + pattern + ")", pattern});
  }
  return filters;
}

// The filter of the format name asks for, WAV's when it asks for none.
std::size_t FilterOf(const std::string& name) {
  const FileFormat& format = SaveFormatOf(name);
  return static_cast<std::size_t>(&format - FileFormats().data());
}

}  // namespace

std::optional<std::string> AskSavePath(AppDialogs& dialogs, std::string proposal) {
  const std::vector<FileFilter> filters = SaveFilters();
  std::size_t chosen = FilterOf(proposal);
  for (;;) {
    const std::optional<std::string> answer = dialogs.SaveFile(proposal, filters, &chosen);
    if (!answer || answer->empty()) return std::nullopt;
    if (const std::string refused = UnusableNameMessage(*answer); !refused.empty()) {
      dialogs.ShowMessage(refused);
      proposal = *answer;
      continue;
    }
    if (chosen >= filters.size()) chosen = 0;
    std::string path = RecordingFileName(*answer, FileFormats()[chosen].extension);
    if (path == *answer || !FileExists(path)) return path;
    proposal = std::move(path);
  }
}

}  // namespace orvane::recorder
