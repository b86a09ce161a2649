// libFuzzer target: any bytes as a song file's content, read from memory with the reader of the
// song files. Text must be read and mended into a song that keeps the rules of SongChecks.h;
// anything holding a byte that no song file holds must be refused, leaving the song as it was.
#include <stdio.h>

#include <cstdint>

#include "SongChecks.h"
#include "files/SongFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr const char* kTarget = "song_fuzzer";
  // fmemopen takes a char pointer but only reads in "r" mode; an empty input gets a buffer of
  // its own, since the stream needs one (it reads as an empty file).
  static char empty = '\0';
  char* bytes = size == 0 ? &empty : reinterpret_cast<char*>(const_cast<std::uint8_t*>(data));
  std::FILE* stream = fmemopen(bytes, size, "rb");
  if (stream == nullptr) orvane::composer::fuzz::Fail(kTarget, "no memory stream for the input");

  // One song for every run, reset to a new song's values (a file without a tempo line keeps the
  // song's tempo); allocating a fresh one each time would cost more than the read.
  static const auto* const fresh = new orvane::composer::Song();
  static auto* song = new orvane::composer::Song();
  *song = *fresh;
  const bool read = orvane::composer::ReadSongStream(stream, "input", *song).Ok;
  std::fclose(stream);
  const bool text = orvane::composer::fuzz::IsSongText(data, size);
  if (!read && text) orvane::composer::fuzz::Fail(kTarget, "a readable input was refused");
  if (read && !text)
    orvane::composer::fuzz::Fail(kTarget, "an input with a byte no song file holds was read");
  if (!read) {
    if (song->NoteGrid != fresh->NoteGrid || song->Tempo != fresh->Tempo ||
        song->TrackInstrument != fresh->TrackInstrument)
      orvane::composer::fuzz::Fail(kTarget, "a refused input changed the song");
    return 0;
  }
  orvane::composer::fuzz::CheckSong(kTarget, *song, size == 0 ? 0 : data[0]);
  return 0;
}
