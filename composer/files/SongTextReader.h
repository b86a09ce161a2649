#pragma once
// Reads a song file's text one line at a time as comma-separated integer fields. A line ends at
// CR LF, a lone LF or a lone CR, or at the end of the file. Each field reads as the decimal
// integer at its start after leading blanks (optional minus sign); a field without one reads
// as 0. Lines of any length are read in bounded memory: fields past the wanted count are skipped
// and numbers too large for a cell saturate.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace orvane {

class SongTextReader {
 public:
  explicit SongTextReader(std::FILE* file) : File(file) {}

  // Reads the next line into fields, keeping at most maxFields of them. An empty line gives no
  // fields. Returns false when no line is left or reading failed (see ErrorNumber).
  bool ReadLine(std::vector<int32_t>& fields, std::size_t maxFields);

  // The errno of a failed read, 0 when reading has not failed.
  int ErrorNumber() const { return Error; }

 private:
  int NextChar();   // the next byte, or EOF at the end of the file or on a read error
  void PushBack(int c) { Pending = c; }

  std::FILE* File;
  int Pending = EOF - 1;  // a byte read ahead, when not EOF - 1
  int Error = 0;
  bool AtEnd = false;
};

}  // namespace orvane
