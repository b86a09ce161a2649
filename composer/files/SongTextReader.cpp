/*
 * Turns a file into lines of integers in three layers: NextChar supplies checked bytes from a
 * buffer, FieldParser folds them into a number, and ReadLine splits them at commas and line ends.
 * End of file, a read error and a foreign byte all reach ReadLine as EOF; error_ and foreign_ tell
 * them apart.
 */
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
    if (done_) return;
    if (c >= '0' && c <= '9') {
      magnitude_ = magnitude_ * 10 + (c - '0');
      // Clamping after each digit keeps the next multiplication far from int64_t overflow, and the
      // result fits int32_t.
      if (magnitude_ > kSaturation) magnitude_ = kSaturation;
      hasDigits_ = true;
    } else if (hasDigits_ || negative_) {
      // The first byte after the number closes it: "12 34" reads as 12, and "- 5" as 0.
      done_ = true;
    } else if (c == '-') {
      negative_ = true;
    } else if (c != ' ' && c != '\t') {
      done_ = true;
    }
  }
  int32_t Value() const { return static_cast<int32_t>(negative_ ? -magnitude_ : magnitude_); }

 private:
  int64_t magnitude_ = 0;
  bool negative_ = false;
  bool hasDigits_ = false;
  bool done_ = false;
};

}  // namespace

int SongTextReader::NextChar() {
  if (pending_ != kNone) {
    const int c = pending_;
    pending_ = kNone;
    return c;
  }
  if (position_ == filled_) {
    if (atEnd_) return EOF;
    errno = 0;
    filled_ = std::fread(buffer_.get(), 1, kBufferSize, file_);
    position_ = 0;
    totalRead_ += filled_;
    if (filled_ < kBufferSize) {
      atEnd_ = true;
      if (std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
    }
    if (totalRead_ > kMaxSongFileBytes) {
      atEnd_ = true;
      error_ = EFBIG;
    }
    if (error_ != 0) filled_ = 0;
    if (filled_ == 0) return EOF;
  }
  const unsigned char c = buffer_[position_++];
  if (!IsSongFileByte(c)) {
    foreign_ = true;
    atEnd_ = true;
    position_ = filled_ = 0;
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
  // The last field has no comma after it: "1,2," gives 1, 2 and 0.
  if (!lineEmpty && fields.size() < maxFields) fields.push_back(field.Value());
  // A line cut short by a foreign byte still returns true; only MetForeignByte tells.
  return error_ == 0;
}

}  // namespace orvane::composer
