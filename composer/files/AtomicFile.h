#pragma once
// Replaces a file as a whole: the bytes go to a new file in the target's folder, which is renamed
// over the target only once it has been written, flushed and closed without error. On any failure
// the new file is removed and whatever was at the target before is left as it was.
//
// Only the user's own regular file is replaced. A symbolic link is followed and its target is
// replaced (in the target's folder, so the link stays); a folder, device, pipe or socket is
// refused, and so is a file the user may not write (as root: a file without any write permission
// bit). The new file keeps the permission bits of the file it replaces. The temporary name never
// exceeds the longest name the folder takes, so every name that can be written can be replaced.
#include <string>
#include <string_view>

#include "model/FileResult.h"

namespace orvane::composer {

// what names the kind of file in messages, e.g. "song file".
FileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                               const std::string& what);

}  // namespace orvane::composer
