// libFuzzer target: any bytes as a song file's content, read from memory with the reader of the
// song files. Whatever the bytes, reading must succeed and mend them into a song that keeps the
// rules of SongChecks.h.
#include <stdio.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "SongChecks.h"
#include "files/SongFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr const char* kTarget = "song_fuzzer";
  // A copy, because fmemopen takes a writable buffer; one byte more, so that an empty input
  // has a buffer too (it reads as an empty file).
  std::vector<char> bytes(data, data + size);
  bytes.push_back('\0');
  std::FILE* stream = fmemopen(bytes.data(), size, "rb");
  if (stream == nullptr) orvane::fuzz::Fail(kTarget, "no memory stream for the input");

  auto song = std::make_unique<orvane::Song>();
  const bool read = orvane::ReadSongStream(stream, "input", *song).Ok;
  std::fclose(stream);
  if (!read) orvane::fuzz::Fail(kTarget, "a readable input was refused");
  orvane::fuzz::CheckSong(kTarget, *song, size == 0 ? 0 : data[0]);
  return 0;
}
