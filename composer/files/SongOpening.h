#pragma once
// Whether a path names a song file that Open and the command line would read.
#include <string>

namespace orvane {

// True when something exists at path (a file, or anything else the reader will then refuse with
// a message). Open and the command line ignore a path that names nothing, without a message.
bool SongFileExists(const std::string& path);

}  // namespace orvane
