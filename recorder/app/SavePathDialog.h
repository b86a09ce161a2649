#pragma once
// The Save button's question for a file to write the recording in.
#include <optional>
#include <string>

#include "app/AppDialogs.h"

namespace orvane::recorder {

// Opens the save dialog at proposal and returns the path to write, or nullopt when the user
// cancels. The dialog offers one filter for each save format, the proposal's chosen at first. The
// answer goes through RecordingFileName with the extension of the filter chosen last, so that a
// name without a format's extension gets that filter's; when that changes it into the name of a
// file that exists, the dialog opens again at that name, so that the user is asked before that
// file is replaced. A name the media command cannot carry is refused with a message before
// anything is written, and the dialog opens again.
std::optional<std::string> AskSavePath(AppDialogs& dialogs, std::string proposal);

}  // namespace orvane::recorder
