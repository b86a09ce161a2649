#pragma once
// Turns the words of a media command into a MediaCommand. Only the grammar is checked here;
// whether the alias is open and the numbers make sense for the device is the service's business.
#include <vector>

#include "service/CommandTokenizer.h"
#include "service/MediaCommand.h"
#include "service/MediaResult.h"

namespace orvane::recorder {

// kOk with *command filled, kUnrecognizedCommand for words that make no command, kBadNumber for
// a number that is not plain decimal digits or does not fit in 63 bits, kWaitWithoutEnd for
// "record" with "wait" but without "to". The flags "wait" and "notify" are read only at the end
// and only when the words before them make a command: "save capture wait" saves a file named
// "wait". *command may be changed also when the result is not kOk.
MediaResult ParseCommand(const std::vector<CommandToken>& tokens, MediaCommand* command);

}  // namespace orvane::recorder
