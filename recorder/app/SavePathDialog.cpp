#include "app/SavePathDialog.h"

#include "app/RecordingNames.h"
#include "capture/FileHelpers.h"

namespace orvane {

std::optional<std::string> AskSavePath(AppDialogs& dialogs, std::string proposal) {
  const FileFilter wav{"WAV file (*.wav*)", "*.wav"};
  for (;;) {
    const std::optional<std::string> answer = dialogs.SaveFile(proposal, wav);
    if (!answer || answer->empty()) return std::nullopt;
    if (const std::string refused = UnusableNameMessage(*answer); !refused.empty()) {
      dialogs.ShowMessage(refused);
      proposal = *answer;
      continue;
    }
    std::string path = RecordingFileName(*answer);
    if (path == *answer || !FileExists(path)) return path;
    proposal = std::move(path);
  }
}

}  // namespace orvane
