// orvane-quenlo: the Orvane Quenlo recorder.
#include <cstring>
#include <iostream>

#include "capture/service/AudioMediaService.h"
#include "capture/service/MciConsole.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "Usage: orvane-quenlo [--mci | --help]\n"
         "  --mci   read media commands from standard input, one a line, and answer each\n"
         "          with a line holding the result code (0 = success) and the reply, if any\n"
         "  --help  show this text\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--mci") == 0) {
    orvane::AudioMediaService service;
    orvane::RunMciConsole(std::cin, std::cout, service);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage(std::cout);
    return 0;
  }
  if (argc == 1) {
    std::cerr << "orvane-quenlo: the recorder window is not part of this build; "
                 "use --mci for the media console (--help for more).\n";
    return 1;
  }
  PrintUsage(std::cerr);
  return 2;
}
