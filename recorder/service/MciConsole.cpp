#include "service/MciConsole.h"

#include <istream>
#include <ostream>
#include <string>

#include "service/MediaResult.h"

namespace orvane::recorder {

namespace {

// Reads one line of input, without its end; false at the end of the input. A line longer than
// kMaxCommandBytes is read to its end but not kept (*tooLong), so no input can fill the memory.
bool ReadCommandLine(std::istream& in, std::string* line, bool* tooLong) {
  line->clear();
  *tooLong = false;
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  while (true) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      if (!any) return false;
      break;
    }
    any = true;
    if (c == '\n') break;
    // One byte more than a command may hold: a carriage return before the line's end.
    if (line->size() <= kMaxCommandBytes) {
      line->push_back(static_cast<char>(c));
    } else {
      *tooLong = true;
    }
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  if (line->size() > kMaxCommandBytes) *tooLong = true;
  if (*tooLong) {
    line->clear();
    line->shrink_to_fit();
  }
  return true;
}

}  // namespace

void RunMciConsole(std::istream& in, std::ostream& out, MediaService& service) {
  std::string line;
  std::string reply;
  bool tooLong = false;
  while (ReadCommandLine(in, &line, &tooLong)) {
    if (tooLong) {
      out << ToCode(MediaResult::kCommandTooLong) << '\n' << std::flush;
      continue;
    }
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    reply.clear();
    const int code = service.SendString(line, &reply);
    out << code;
    if (!reply.empty()) out << ' ' << reply;
    out << '\n' << std::flush;
  }
}

}  // namespace orvane::recorder
