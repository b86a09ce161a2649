#pragma once
// Recovery files: the song of one running composer, kept in the per-user data folder so that
// no edit is lost when the program ends without saving. Each running process writes its own
//   recovery-<pid>-<stamp>.mia    an ordinary song file, readable like any other
//   recovery-<pid>-<stamp>.owner  what it belongs to, as text:
//                                   Orvane Tarnello recovery
//                                   pid <process id>
//                                   base <size> <mtime ns>    (what the song file was when the
//                                                              song was read from it or saved)
//                                   song <song file path>     (only when the song has a file)
// <stamp> (milliseconds of the owner's start) keeps the names of a later process that got the
// same process id apart. The song path runs to the end of the file, less one line end, so that
// any path the system allows survives.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/FileResult.h"
#include "model/SongModel.h"

namespace orvane::composer {

// What a song file was when a song was read from it or written to it: a later write there
// changes it, so that a copy of the song can tell that its file holds something newer.
struct SongFileStamp {
  int64_t Size = -1;       // bytes; -1: unknown (no file, or not told)
  int64_t ModifiedNs = 0;  // modification time, nanoseconds on the file system's clock
  bool Known() const { return Size >= 0; }
  bool operator==(const SongFileStamp&) const = default;
};

// The stamp of the file at path now; unknown when nothing is there.
SongFileStamp StampOfSongFile(const std::string& path);

struct RecoveryOwner {
  int64_t ProcessId = 0;     // 1.., 0 when unknown
  std::string SongFileName;  // the song file the song belongs to, empty when none
  SongFileStamp Base{};      // that file when the song was read from it or saved to it
  bool operator==(const RecoveryOwner&) const = default;
};

// Owner files are tiny; anything larger is not one and is read no further.
constexpr std::size_t kMaxOwnerFileBytes = 64 * 1024;

// "recovery-<processId>-<stamp>.mia"; both numbers at least 0.
std::string RecoveryFileName(int64_t processId, int64_t stamp);
// The process id in a recovery file's name (a path's last part), 0 when it is not such a name.
int64_t ProcessIdOfRecoveryName(std::string_view fileName);
// The owner file beside a recovery file: ".mia" replaced by ".owner".
std::string OwnerFilePath(const std::string& recoveryPath);

std::string OwnerFileText(const RecoveryOwner& owner);
// Reads what makes sense: a pid line with a number in 1..2^62 and a song line; the rest,
// header included, is not required.
RecoveryOwner ParseOwnerFile(std::string_view text);

// Writes the song, then its owner file, each replacing the earlier one as a whole.
FileResult WriteRecoveryFile(const std::string& path, const Song& song, const RecoveryOwner& owner);

// The owner of the recovery file at path as its owner file says, the process id taken from the
// file name where the owner file is missing, not a regular file or says none.
RecoveryOwner ReadRecoveryOwner(const std::string& path);

// True when the song file of a recovery copy holds something written after the song in the copy
// was read from it or saved to it, so that restoring the copy under that name would write an older
// song over a newer one. An owner without a stamp (an older record) counts the song file as
// changed when it is newer than the copy. No song file, or none there any more: false.
bool SongFileChangedSince(const std::string& recoveryPath, const RecoveryOwner& owner);

// Removes the recovery file and its owner file; files already gone are no failure.
FileResult RemoveRecoveryFile(const std::string& path);

}  // namespace orvane::composer
