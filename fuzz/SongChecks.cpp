#include "SongChecks.h"

#include <stdio.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/MidiExport.h"
#include "files/SmfReader.h"
#include "files/SongFile.h"

namespace orvane::composer::fuzz {

namespace {

// Reads only the song's own fixed-size arrays, so it is left out of the sanitizers: checked
// access on 16,000 cells would cost more than the rest of a run. Plain pointers, because a
// function without the sanitizers cannot inline the sanitized std::array accessors.
__attribute__((no_sanitize("address", "undefined"))) bool InRanges(const Song& song) {
  bool valid = song.Tempo >= 20 && song.Tempo <= 300;
  for (int t = 0; t < kTrackCount; ++t) {
    const int16_t* notes = song.NoteGrid[t].data();
    const int16_t* instruments = song.InstrumentGrid[t].data();
    for (int c = 0; c < kColumnCount; ++c) {
      const int note = notes[c];
      valid &= note == -1 || (note >= 0 && note <= 127) || (note >= 1000 && note <= 1127);
      valid &= instruments[c] >= 0 && instruments[c] <= 174;
    }
    valid &= song.TrackInstrument[t] >= 0 && song.TrackInstrument[t] <= 174;
  }
  return valid;
}

}  // namespace

bool IsSongText(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t c = data[i];
    if (c != '\t' && c != '\n' && c != '\r' && (c < ' ' || c > '~')) return false;
  }
  return true;
}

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
  // A tempo outside the range, so that a written tempo line that did not read back shows.
  static auto* again = new Song();
  again->Tempo = 0;
  const bool read = ReadSongStream(stream, "written text", *again).Ok;
  std::fclose(stream);
  if (!read) Fail(target, "the written song could not be read");
  if (again->NoteGrid != song.NoteGrid || again->Tempo != song.Tempo ||
      again->TrackInstrument != song.TrackInstrument || SongFileText(*again) != text)
    Fail(target, "the written song reads back different");

  TrackFlags visible{};
  for (int t = 0; t < kTrackCount; ++t) visible[t] = ((trackBits >> t) & 1) == 0;
  if (!test::CheckSmf(BuildMidiImage(song, visible)).empty())
    Fail(target, "the MIDI export is not a well-formed file");
}

}  // namespace orvane::composer::fuzz
