// orvane-tarnello: the composer. Batch conversion runs here without any window.
#include <iostream>
#include <string>
#include <vector>

#include "files/CommandLine.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return orvane::RunCommandLine(args, std::cout, std::cerr);
}
