#pragma once
// Replaces a file as a whole: the bytes go to a new file in the same folder, which is renamed
// over the target only once it has been written, flushed and closed without error. On any failure
// the new file is removed and whatever was at the target before is left as it was.
#include <string>
#include <string_view>

#include "files/FileResult.h"

namespace orvane {

// what names the kind of file in messages, e.g. "song file".
FileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const std::string& what);

}  // namespace orvane
