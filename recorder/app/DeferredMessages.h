#pragma once
// Messages of capture procedures that run on a worker thread, kept to be shown on the GUI
// thread once they are done.
#include <string>
#include <vector>

#include "capture/Dialogs.h"

namespace orvane {

class DeferredMessages : public Dialogs {
 public:
  void ShowMessage(const std::string& text) override { messages_.push_back(text); }
  // Shows the kept messages through dialogs, in order, and forgets them.
  void ShowThrough(Dialogs& dialogs) {
    for (const std::string& text : messages_) dialogs.ShowMessage(text);
    messages_.clear();
  }

 private:
  std::vector<std::string> messages_;
};

}  // namespace orvane
