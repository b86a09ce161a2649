/*
 * Passes each non-blank input line to the media service as one command and prints its result code,
 * then any reply.
 */
#include "capture/service/MciConsole.h"

#include <istream>
#include <ostream>
#include <string>

namespace orvane {

void RunMciConsole(std::istream& in, std::ostream& out, MediaService& service) {
  std::string line;
  std::string reply;
  while (std::getline(in, line)) {
    // Input with "\r\n" line ends leaves the '\r' in place after getline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    reply.clear();
    const int code = service.SendString(line, &reply);
    out << code;
    if (!reply.empty()) out << ' ' << reply;
    out << '\n' << std::flush;
  }
}

}  // namespace orvane
