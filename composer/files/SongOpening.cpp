// Opening and saving a song as the window does it, with everything that follows a read.
#include "files/SongOpening.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/Composer.h"
#include "files/MidiImport.h"
#include "files/SongFile.h"
#include "model/ProgramName.h"

namespace orvane::composer {

bool SongFileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

int HighestNoteRow(const Song& song) {
  int highest = kRowCount;
  for (const TrackRow& track : song.NoteGrid)
    for (const int16_t cell : track)
      if (HoldsNote(cell)) highest = std::min(highest, RowOfCell(cell));
  return highest == kRowCount ? -1 : highest;
}

std::string AbsoluteSongPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? std::string() : absolute.lexically_normal().string();
}

void Composer::TakeSong(const Song& arrived) {
  {
    std::lock_guard lock(SongLock);
    static_cast<Song&>(*this) = arrived;
  }
  FindSongEnd();
  SetTempo(Tempo);

  // The instrument box shows the edit track's instrument and its channel gets it, but the
  // song just read keeps its cells: a selection left from before does not take the instrument.
  TakeEditTrackInstrument();

  Rewind();
}

FileResult Composer::OpenSong(const std::string& path) {
  auto read = std::make_unique<Song>(static_cast<const Song&>(*this));
  if (FileResult result = ReadSongFile(path, *read); !result.Ok) return result;
  TakeSong(*read);
  FilePath = path;
  SongFileName = AbsoluteSongPath(path);
  ImportedFrom.clear();
  // The song read is where undo stops: a step back past it would bring another song under this
  // file's name, and Save would write that song over the file.
  History.Reset(*this);
  return FileResult::Success();
}

FileResult Composer::ImportMidiSong(const std::string& path, std::vector<std::string>* warnings) {
  auto read = std::make_unique<Song>(static_cast<const Song&>(*this));
  MidiImportResult imported = ImportMidiFile(path, *read);
  if (!imported.Ok) return FileResult::Failure(std::move(imported.Message));
  TakeSong(*read);
  // The song is not the MIDI file's: it has no song file yet, so Save asks for one and never
  // writes song text over the MIDI file.
  FilePath.clear();
  SongFileName.clear();
  ImportedFrom = AbsoluteSongPath(path);
  History.Reset(*this);
  History.MarkModified();
  if (warnings != nullptr) *warnings = std::move(imported.Warnings);
  return FileResult::Success();
}

FileResult Composer::RestoreSong(const std::string& recoveryPath, const std::string& songFileName) {
  if (FileResult result = OpenSong(recoveryPath); !result.Ok) return result;
  // A relative name no longer says which folder it meant: the song then has no file of its own,
  // and Save asks for one.
  SongFileName = std::filesystem::path(songFileName).is_absolute() ? songFileName : std::string();
  FilePath = SongFileName;
  History.MarkModified();
  return FileResult::Success();
}

FileResult Composer::SaveSong(const std::string& path) {
  if (FileResult result = WriteSongFile(*this, path); !result.Ok) return result;
  FilePath = path;
  SongFileName = AbsoluteSongPath(path);
  ImportedFrom.clear();
  return FileResult::Success();
}

std::string Composer::WindowCaption() const {
  if (SongFileName.empty() && ImportedFrom.empty()) return kProgramName;
  std::string caption = kProgramName;
  caption += " - ";
  if (!SongFileName.empty()) return caption + SongFileName;
  return caption + ImportedFrom + " (imported)";
}

}  // namespace orvane::composer
