#pragma once
// Whether a path names a song file that Open and the command line would read, and the name a
// song keeps of its file.
#include <string>

#include "model/SongModel.h"

namespace orvane::composer {

// True when something exists at path (a file, or anything else the reader will then refuse with
// a message). Open and the command line ignore a path that names nothing, without a message.
bool SongFileExists(const std::string& path);

// The row 0..127 of the song's highest note on any track, -1 when it has none.
int HighestNoteRow(const Song& song);

// The song file a song belongs to, as an absolute path: a relative one would follow the working
// folder, and a Save after a change of it would write another folder's file. Empty when the
// working folder cannot be told.
std::string AbsoluteSongPath(const std::string& path);

}  // namespace orvane::composer
