#include "SongChecks.h"

#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "files/MidiExport.h"
#include "files/SmfReader.h"
#include "files/SongFile.h"

namespace orvane::fuzz {

namespace {

bool InRanges(const Song& song) {
  for (int t = 0; t < kTrackCount; ++t) {
    for (int c = 0; c < kColumnCount; ++c) {
      const int note = song.NoteGrid[t][c];
      const int row = note % 1000;
      if (note != -1 && (note < 0 || note > 1127 || row > 127)) return false;
      if (song.InstrumentGrid[t][c] < 0 || song.InstrumentGrid[t][c] > 174) return false;
    }
    if (song.TrackInstrument[t] < 0 || song.TrackInstrument[t] > 174) return false;
  }
  return song.Tempo >= 20 && song.Tempo <= 300;
}

}  // namespace

void Fail(const char* target, const char* what) {
  std::fprintf(stderr, "%s: %s\n", target, what);
  std::abort();
}

void CheckSong(const char* target, const Song& song, std::uint8_t trackBits) {
  if (!InRanges(song)) Fail(target, "a value outside the model's ranges was read");

  // The written text is read back from memory with the reader of the files.
  std::string text = SongFileText(song);
  std::FILE* stream = fmemopen(text.data(), text.size(), "rb");
  if (stream == nullptr) Fail(target, "no memory stream for the written text");
  auto again = std::make_unique<Song>();
  const bool read = ReadSongStream(stream, "written text", *again).Ok;
  std::fclose(stream);
  if (!read) Fail(target, "the written song could not be read");
  if (again->NoteGrid != song.NoteGrid || again->Tempo != song.Tempo ||
      again->TrackInstrument != song.TrackInstrument || SongFileText(*again) != text)
    Fail(target, "the written song reads back different");

  TrackFlags visible{};
  for (int t = 0; t < kTrackCount; ++t) visible[t] = ((trackBits >> t) & 1) == 0;
  test::SmfFile midi;
  if (!test::ReadSmf(BuildMidiImage(song, visible), midi).empty())
    Fail(target, "the MIDI export is not a well-formed file");
}

}  // namespace orvane::fuzz
