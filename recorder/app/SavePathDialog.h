#pragma once
// The Save button's question for a file to write the recording in.
#include <optional>
#include <string>

#include "app/AppDialogs.h"

namespace orvane {

// Opens the save dialog at proposal and returns the path to write, or nullopt when the user
// cancels. The answer goes through RecordingFileName; when that changes it into the name of a
// file that exists, the dialog opens again at that name, so that the user is asked before that
// file is replaced. A name the media command cannot carry is refused with a message before
// anything is written, and the dialog opens again.
std::optional<std::string> AskSavePath(AppDialogs& dialogs, std::string proposal);

}  // namespace orvane
