#pragma once
// Reads a song file's text one line at a time as comma-separated integer fields. A line ends at
// CR LF, a lone LF or a lone CR, or at the end of the file. Each field reads as the decimal
// integer at its start after leading blanks (optional minus sign); a field without one reads
// as 0. Lines of any length are read in bounded memory: fields past the wanted count are skipped
// and numbers too large for a cell saturate. A file is read up to kMaxSongFileBytes; past that
// reading fails with EFBIG, so that no input keeps the reader busy for long.
//
// A song file is plain ASCII text. A byte that no song file holds (see IsSongFileByte) ends the
// reading where it stands and marks the input as foreign: a program or an image must not be
// mended into a song, which Save would then write over that file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace orvane::composer {

// Printable ASCII, TAB, CR and LF: every byte a song file may hold.
constexpr bool IsSongFileByte(unsigned char c) {
  return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n';
}

// Far more than any song: 16 lines of 1001 values of at most 5 characters are about 80 KB.
constexpr std::size_t kMaxSongFileBytes = 64u << 20;

class SongTextReader {
 public:
  // The buffer is left uninitialised: only bytes that fread has filled are ever read.
  explicit SongTextReader(std::FILE* file) : file_(file), buffer_(new unsigned char[kBufferSize]) {}

  // Reads the next line into fields, keeping at most maxFields of them. An empty line gives no
  // fields. Returns false when no line is left or reading failed (see ErrorNumber).
  bool ReadLine(std::vector<int32_t>& fields, std::size_t maxFields);

  // Reads what is left of the file, so that a foreign byte after the last line counts too.
  void SkipRest();

  // The errno of a failed read, 0 when reading has not failed.
  int ErrorNumber() const { return error_; }
  // True when a byte that no song file holds was met; reading stopped there.
  bool MetForeignByte() const { return foreign_; }

 private:
  int NextChar();  // the next byte, or EOF at the end of the file or on a read error
  void PushBack(int c) { pending_ = c; }

  static constexpr std::size_t kBufferSize = 1 << 16;

  std::FILE* file_;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t position_ = 0;  // next byte of buffer_
  std::size_t filled_ = 0;    // bytes of buffer_ in use
  std::size_t totalRead_ = 0;
  int pending_ = EOF - 1;  // a byte read ahead, when not EOF - 1
  int error_ = 0;
  bool atEnd_ = false;
  bool foreign_ = false;
};

}  // namespace orvane::composer
