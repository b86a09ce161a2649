/*
 * Gives a test its own folder with a random name, lists what is in it, and reads and writes whole
 * files in binary mode so that bytes pass unchanged.
 */
#include "files/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace orvane::composer::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device random;
  for (;;) {
    std::ostringstream name;
    name << "orvane-files-" << std::hex << random() << random();
    folder_ = fs::temp_directory_path() / name.str();
    // create_directory returns false when the name is already taken, and the loop then draws
    // another; other failures throw.
    if (fs::create_directory(folder_)) break;
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Removing entries needs write permission on the folder, which a test may have taken away.
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(folder_, ignored);
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace orvane::composer::test
