#pragma once
// A fresh folder under the system's temporary folder for one test, removed with its content.
#include <filesystem>
#include <string>
#include <vector>

namespace orvane::composer::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  std::vector<std::string> Names() const;  // the entries in the folder, sorted
  const std::filesystem::path& Path() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace orvane::composer::test
