#pragma once
// Dialogs that show nothing and record every message in the order it was shown. Given the
// scripted service, each message also notes how many commands had been sent before it, which
// shows where a message came in the run of commands.
#include <cstddef>
#include <string>
#include <vector>

#include "capture/Dialogs.h"
#include "support/ScriptedMediaService.h"

namespace orvane::recorder::test {

class RecordingDialogs : public Dialogs {
 public:
  explicit RecordingDialogs(const ScriptedMediaService* service = nullptr) : service_(service) {}

  void ShowMessage(const std::string& text) override {
    messages_.push_back(text);
    commandsBefore_.push_back(service_ != nullptr ? service_->Commands().size() : 0);
  }

  const std::vector<std::string>& Messages() const { return messages_; }
  const std::vector<std::size_t>& CommandsBefore() const { return commandsBefore_; }

 private:
  const ScriptedMediaService* service_;
  std::vector<std::string> messages_;
  std::vector<std::size_t> commandsBefore_;
};

}  // namespace orvane::recorder::test
