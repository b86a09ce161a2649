#pragma once
// The dialogs of the recorder's windows: the capture procedures' message box plus the input
// box and the file dialogs. Every one but the notice is modal, and each has a way out; the product
// shows Qt dialogs (QtDialogs), tests answer from a script.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/Dialogs.h"

class QWidget;

namespace orvane::recorder {

// A file dialog's filter: what the user reads ("WAV file (*.wav)") and the pattern that
// picks the files shown ("*.wav").
struct FileFilter {
  std::string description;
  std::string pattern;
};

class AppDialogs : public Dialogs {
 public:
  // The text the user confirmed, or nullopt when the box was cancelled.
  virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) = 0;
  // A chosen existing file, or nullopt on cancel.
  virtual std::optional<std::string> OpenFile(const FileFilter& filter) = 0;
  // A chosen file to write, starting at defaultName; the dialog asks before an existing file
  // is overwritten. It offers the filters, filters[*chosen] first, and leaves in *chosen the
  // one the user had chosen at the end. nullopt on cancel.
  virtual std::optional<std::string> SaveFile(const std::string& defaultName,
                                              const std::vector<FileFilter>& filters,
                                              std::size_t* chosen) = 0;
  // A left-over recording: true to look for a place to save it, false to leave it for now.
  enum class Recovery { kSave, kKeep, kDiscard };
  virtual Recovery AskRecovery(const std::string& text) = 0;
  // A take that has not been saved is about to be dropped: true for "Discard", false for
  // "Cancel" (the take stays).
  virtual bool AskDiscard(const std::string& text) = 0;
  // A message that does not wait for its OK: the window goes on while it stands. For what an
  // unattended programmed recording has to say, which must neither hold up its start nor its
  // stop until somebody comes by.
  virtual void ShowNotice(const std::string& text) = 0;
  // The same dialogs shown over window rather than over whichever window is active, for a
  // window that raises its own; null when these dialogs place no windows (they answer from a
  // script), and then they serve as they are.
  virtual std::unique_ptr<AppDialogs> Over(QWidget* window) {
    (void)window;
    return nullptr;
  }
};

}  // namespace orvane::recorder
