/*
 * Cuts a fresh pactl listing into one text block per stream and reads latencies out of such a
 * block by label; a block stays as it was when listed.
 */
#include "sound/SoundServer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace orvane::composer::test {

std::vector<std::string> SinkInputsOf(const std::string& application) {
  std::vector<std::string> blocks;
  // LC_ALL=C keeps pactl's labels untranslated, since the searches below match them literally.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      popen("LC_ALL=C pactl list sink-inputs 2>/dev/null", "r"), pclose);
  if (!pipe) return blocks;
  std::string all;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
    all.append(buffer, got);
  const std::string name = "application.name = \"" + application + "\"";
  size_t at = all.find("Sink Input #");
  while (at != std::string::npos) {
    const size_t next = all.find("Sink Input #", at + 1);
    std::string block = all.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (block.find(name) != std::string::npos) blocks.push_back(std::move(block));
    at = next;
  }
  return blocks;
}

long LatencyUs(const std::string& block, const std::string& field) {
  const size_t at = block.find(field + ": ");
  if (at == std::string::npos) return -1;
  // The 2 steps over the colon and the space; strtol then stops at the blank before the unit.
  return std::strtol(block.c_str() + at + field.size() + 2, nullptr, 10);
}

}  // namespace orvane::composer::test
