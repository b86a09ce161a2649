#pragma once
// A line console for the media service: each line read is one command, sent as soon as it
// arrives; each command is answered with one line holding the result code and, after one blank,
// the reply when there is one. Blank lines are skipped. A line longer than kMaxCommandBytes is
// answered with kCommandTooLong and neither sent nor kept.
#include <iosfwd>

#include "service/MediaService.h"

namespace orvane::recorder {

void RunMciConsole(std::istream& in, std::ostream& out, MediaService& service);

}  // namespace orvane::recorder
