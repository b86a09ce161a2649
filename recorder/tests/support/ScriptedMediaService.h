#pragma once
// A media service that carries out nothing: it records every command and answers with the
// result code and reply scripted for that command's text or for its call index. Unscripted
// commands succeed with an empty reply. A call-index script wins over a text script. The
// scripted reply is given also with a failure code, as a service may leave anything there.
// Commands may come from several threads at once (a save on a worker thread beside the ticks).
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "service/MediaService.h"

namespace orvane::recorder::test {

struct ScriptedAnswer {
  int code = 0;
  std::string reply;
};

class ScriptedMediaService : public MediaService {
 public:
  int SendString(const std::string& command, std::string* reply) override;

  // Every call of this command text answers so.
  void Answer(const std::string& command, int code, const std::string& reply = {});
  // The call with this index (0 = first command sent) answers so.
  void AnswerCall(std::size_t index, int code, const std::string& reply = {});

  const std::vector<std::string>& Commands() const { return commands_; }

 private:
  std::mutex mutex_;
  std::map<std::string, ScriptedAnswer> byText_;
  std::map<std::size_t, ScriptedAnswer> byIndex_;
  std::vector<std::string> commands_;
};

}  // namespace orvane::recorder::test
