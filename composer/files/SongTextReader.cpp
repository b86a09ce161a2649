#include "files/SongTextReader.h"

#include <cerrno>

namespace orvane::composer {

namespace {

constexpr int64_t kSaturation = 1000000000;  // far outside every range a field is checked against
constexpr int kNone = EOF - 1;

// Turns the bytes of one field into its value as they arrive.
class FieldParser {
 public:
  void Take(int c) {
    if (Done) return;
    if (c >= '0' && c <= '9') {
      Magnitude = Magnitude * 10 + (c - '0');
      if (Magnitude > kSaturation) Magnitude = kSaturation;
      HasDigits = true;
    } else if (HasDigits || Negative) {
      Done = true;
    } else if (c == '-') {
      Negative = true;
    } else if (c != ' ' && c != '\t') {
      Done = true;
    }
  }
  int32_t Value() const { return static_cast<int32_t>(Negative ? -Magnitude : Magnitude); }

 private:
  int64_t Magnitude = 0;
  bool Negative = false;
  bool HasDigits = false;
  bool Done = false;
};

}  // namespace

int SongTextReader::NextChar() {
  if (Pending != kNone) {
    const int c = Pending;
    Pending = kNone;
    return c;
  }
  if (Position == Filled) {
    if (AtEnd) return EOF;
    errno = 0;
    Filled = std::fread(Buffer.get(), 1, kBufferSize, File);
    Position = 0;
    TotalRead += Filled;
    if (Filled < kBufferSize) {
      AtEnd = true;
      if (std::ferror(File)) Error = errno != 0 ? errno : EIO;
    }
    if (TotalRead > kMaxSongFileBytes) {
      AtEnd = true;
      Error = EFBIG;
    }
    if (Error != 0) Filled = 0;
    if (Filled == 0) return EOF;
  }
  const unsigned char c = Buffer[Position++];
  if (!IsSongFileByte(c)) {
    Foreign = true;
    AtEnd = true;
    Position = Filled = 0;
    return EOF;
  }
  return c;
}

void SongTextReader::SkipRest() {
  while (NextChar() != EOF) {
  }
}

bool SongTextReader::ReadLine(std::vector<int32_t>& fields, std::size_t maxFields) {
  fields.clear();
  int c = NextChar();
  if (c == EOF) return false;

  FieldParser field;
  bool lineEmpty = true;
  for (;; c = NextChar()) {
    if (c == EOF || c == '\n' || c == '\r') break;
    lineEmpty = false;
    if (c == ',') {
      if (fields.size() < maxFields) fields.push_back(field.Value());
      field = FieldParser{};
    } else {
      field.Take(c);
    }
  }
  if (c == '\r') {
    const int next = NextChar();
    if (next != '\n' && next != EOF) PushBack(next);
  }
  if (!lineEmpty && fields.size() < maxFields) fields.push_back(field.Value());
  return Error == 0;
}

}  // namespace orvane::composer
