#pragma once
// Messages kept to be shown later: those of capture procedures that run on a worker thread,
// shown on the GUI thread once they are done, and those of unattended steps, shown together
// as one notice once the step has done its work.
#include <string>
#include <vector>

#include "capture/Dialogs.h"

namespace orvane::recorder {

class DeferredMessages : public Dialogs {
 public:
  void ShowMessage(const std::string& text) override { messages_.push_back(text); }
  // Shows the kept messages through dialogs, in order, and forgets them.
  void ShowThrough(Dialogs& dialogs) {
    for (const std::string& text : messages_) dialogs.ShowMessage(text);
    messages_.clear();
  }
  bool Empty() const { return messages_.empty(); }
  // The kept messages, one a line ("\r\n" between them), and forgets them.
  std::string Take() {
    std::string joined;
    for (const std::string& text : messages_) {
      if (!joined.empty()) joined += "\r\n";
      joined += text;
    }
    messages_.clear();
    return joined;
  }

 private:
  std::vector<std::string> messages_;
};

}  // namespace orvane::recorder
