#include "files/SongFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "files/AtomicFile.h"
#include "files/SongTextReader.h"

namespace orvane::composer {

namespace {

const std::string kWhat = "song file";
const std::string kForeignReason = "not a song file";
constexpr const char* kLineEnd = "\r\n";
constexpr int kMinTempo = 20;
constexpr int kMaxTempo = 300;

// Cells are int16_t: a sign and five digits at most.
constexpr std::size_t kMaxCellChars = 6;

template <typename Values>
void AppendLine(std::string& text, const Values& values, int count) {
  char number[kMaxCellChars];
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text.append(number, std::to_chars(number, number + kMaxCellChars, values[i]).ptr);
  }
  text += kLineEnd;
}

int16_t NoteCellFrom(int32_t value) {
  const bool valid = value == kEmptyCell || (value >= 0 && value < kRowCount) ||
                     (value >= kHeldOffset && value < kHeldOffset + kRowCount);
  return valid ? static_cast<int16_t>(value) : kEmptyCell;
}

int16_t InstrumentFrom(int32_t value) {
  return value >= 0 && value < kInstrumentCount ? static_cast<int16_t>(value) : 0;
}

void StoreLine(TrackRow& cells, const std::vector<int32_t>& fields, int16_t (*convert)(int32_t)) {
  for (std::size_t column = 0; column < fields.size(); ++column)
    cells[column] = convert(fields[column]);
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string SongFileText(const Song& song) {
  std::array<int, kTrackCount> counts{};
  std::size_t cells = kTrackCount + 1;  // the instrument line and the tempo
  for (int t = 0; t < kTrackCount; ++t) {
    counts[t] = LastNoteColumn(song, t) + 1;
    cells += 2 * static_cast<std::size_t>(counts[t]);
  }
  // Room for every cell at its longest with its comma, and every line end, so that a long song
  // is not copied as it grows.
  const std::size_t lines = 2 * kTrackCount + 2;
  std::string text;
  text.reserve(cells * (kMaxCellChars + 1) + lines * 2);
  for (int t = 0; t < kTrackCount; ++t) {
    AppendLine(text, song.NoteGrid[t], counts[t]);
    AppendLine(text, song.InstrumentGrid[t], counts[t]);
  }
  text += ' ' + std::to_string(song.Tempo) + ' ' + kLineEnd;
  AppendLine(text, song.TrackInstrument, kTrackCount);
  return text;
}

FileResult WriteSongFile(const Song& song, const std::string& path) {
  return WriteFileAtomically(path, SongFileText(song), kWhat);
}

FileResult ReadSongFile(const std::string& path, Song& song) {
  // Devices and pipes could be read forever or block; only plain files are songs.
  std::error_code statusError;
  const auto status = std::filesystem::status(path, statusError);
  if (!statusError && std::filesystem::is_directory(status))
    return FileFailure("read", kWhat, path, EISDIR);
  if (!statusError && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return FileFailure("read", kWhat, path, "not a regular file");
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return FileFailure("read", kWhat, path, errno != 0 ? errno : EIO);
  return ReadSongStream(file.get(), path, song);
}

FileResult ReadSongStream(std::FILE* file, const std::string& path, Song& song) {
  // Read into a copy so that a failed read leaves the caller's song as it was.
  auto read = std::make_unique<Song>(song);
  ClearSong(*read);
  SongTextReader reader(file);
  std::vector<int32_t> fields;
  fields.reserve(kColumnCount);

  bool ended = false;
  for (int t = 0; t < kTrackCount && !ended; ++t) {
    ended = !reader.ReadLine(fields, kColumnCount);
    if (!ended) StoreLine(read->NoteGrid[t], fields, NoteCellFrom);
    if (!ended) ended = !reader.ReadLine(fields, kColumnCount);
    if (!ended) StoreLine(read->InstrumentGrid[t], fields, InstrumentFrom);
  }
  if (!ended) ended = !reader.ReadLine(fields, 1);
  if (!ended && !fields.empty())
    read->Tempo = static_cast<int16_t>(std::clamp<int32_t>(fields[0], kMinTempo, kMaxTempo));
  if (!ended) ended = !reader.ReadLine(fields, kTrackCount);
  if (ended) fields.clear();
  // A track without a stored instrument keeps on with the one its song begins with.
  for (int t = 0; t < kTrackCount; ++t)
    read->TrackInstrument[t] = static_cast<std::size_t>(t) < fields.size()
                                   ? InstrumentFrom(fields[t])
                                   : read->InstrumentGrid[t][0];

  reader.SkipRest();
  if (reader.MetForeignByte()) return FileFailure("read", kWhat, path, kForeignReason);
  if (reader.ErrorNumber() != 0) return FileFailure("read", kWhat, path, reader.ErrorNumber());
  song = *read;
  return FileResult::Success();
}

}  // namespace orvane::composer
