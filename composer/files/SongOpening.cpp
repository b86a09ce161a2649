// Opening and saving a song as the window does it, with everything that follows a read.
#include "files/SongOpening.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "files/SongFile.h"
#include "midi/MidiOutput.h"
#include "model/Composer.h"

namespace orvane {

namespace {

constexpr char kProgramTitle[] = "Orvane Tarnello";

}  // namespace

bool SongFileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

FileResult Composer::OpenSong(const std::string& path) {
  auto read = std::make_unique<Song>(static_cast<const Song&>(*this));
  if (FileResult result = ReadSongFile(path, *read); !result.Ok) return result;
  {
    std::lock_guard lock(SongLock);
    static_cast<Song&>(*this) = *read;
  }
  FindSongEnd();
  SetTempo(Tempo);

  // The instrument box shows the edit track's instrument and its channel gets it, but the
  // song just read keeps its cells: a selection left from before does not take the instrument.
  const bool wasLoading = IsLoading;
  IsLoading = true;
  int instrument = TrackInstrument[EditTrack];
  if (instrument < 0 || instrument >= kInstrumentCount) instrument = 0;
  CurrentChannel = EditTrack;
  if (Output) Output->KeepSoundsReady(SoundsOf(*this));
  SelectInstrument(instrument);
  InstrumentBoxIndex = static_cast<int16_t>(instrument);
  IsLoading = wasLoading;

  Rewind();
  FilePath = path;
  SongFileName = path;
  return FileResult::Success();
}

FileResult Composer::SaveSong(const std::string& path) {
  if (FileResult result = WriteSongFile(*this, path); !result.Ok) return result;
  FilePath = path;
  SongFileName = path;
  return FileResult::Success();
}

std::string Composer::WindowCaption() const {
  if (SongFileName.empty()) return kProgramTitle;
  std::string caption = kProgramTitle;
  caption += " - ";
  caption += SongFileName;
  return caption;
}

}  // namespace orvane
