/*
 * Each command is logged under the mutex, and its position in that log selects a scripted answer
 * before its text does.
 */
#include "support/ScriptedMediaService.h"

namespace orvane::recorder::test {

int ScriptedMediaService::SendString(const std::string& command, std::string* reply) {
  const std::lock_guard lock(mutex_);
  const std::size_t index = commands_.size();
  commands_.push_back(command);
  ScriptedAnswer answer;
  if (const auto it = byIndex_.find(index); it != byIndex_.end()) {
    answer = it->second;
  } else if (const auto found = byText_.find(command); found != byText_.end()) {
    answer = found->second;
  }
  // An unscripted command also overwrites the caller's string, with an empty one.
  if (reply != nullptr) *reply = answer.reply;
  return answer.code;
}

void ScriptedMediaService::Answer(const std::string& command, int code, const std::string& reply) {
  const std::lock_guard lock(mutex_);
  byText_[command] = ScriptedAnswer{code, reply};
}

void ScriptedMediaService::AnswerCall(std::size_t index, int code, const std::string& reply) {
  const std::lock_guard lock(mutex_);
  // The log only grows, so a script for an index already sent never matches.
  byIndex_[index] = ScriptedAnswer{code, reply};
}

}  // namespace orvane::recorder::test
