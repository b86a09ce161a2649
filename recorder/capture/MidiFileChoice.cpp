#include "capture/MidiFileChoice.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "service/MidiFileCheck.h"

namespace orvane::recorder {

bool CanPlayMidiFile(const std::string& path) {
  std::error_code error;
  // A pipe or a device is never read: it could block for ever or have no end.
  if (path.empty() || !std::filesystem::is_regular_file(path, error) || error) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kLargestMidiFile) return false;
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return false;
  }
  return IsPlayableMidiFile(bytes);
}

}  // namespace orvane::recorder
