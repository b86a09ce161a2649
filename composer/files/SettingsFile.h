#pragma once
// The composer's one stored option, Use Alpha Blending, in "Orvane Tarnello.dat": one line
// holding the number 1 (on) or 0 (off) between two spaces, then CR LF (" 1 \r\n").
// The file is read from the program folder when it is there, else from the per-user folder;
// it is written to the program folder when that can be written, else to the per-user folder.
#include <optional>
#include <string>
#include <string_view>

#include "model/EditorState.h"
#include "model/FileResult.h"

namespace orvane::composer {

inline constexpr char kSettingsFileName[] = "Orvane Tarnello.dat";

// The file's whole text for an option state: " 1 \r\n" or " 0 \r\n".
std::string SettingsFileText(bool useAlphaBlending);

// The first number of a settings text (leading blanks and line ends skipped, optional sign);
// nothing when the text does not begin with one. Large numbers saturate.
std::optional<long> SettingsNumber(std::string_view text);

class SettingsFile {
 public:
  // programFolder: the executable's folder; userFolder: the per-user configuration folder,
  // created on the first write when missing. Either may be empty (not offered).
  SettingsFile(std::string programFolder, std::string userFolder);

  // The file read at start-up, "" when neither folder holds one.
  std::string ReadPath() const;

  // Start-up: sets UseAlphaBlending from the file, true when its number is not 0. Without a file,
  // or with one holding no number, the option is off. A file that cannot be read (not a regular
  // file, no permission) leaves it off and names the file and the reason. Only the first 4 KiB
  // are read.
  FileResult Load(EditState& state) const;

  // The menu item: turns the option over and writes the file. The new state holds for the run
  // even when neither folder can be written; the failure then names the last path tried.
  FileResult ToggleAlphaBlending(EditState& state) const;

  // Writes the file for the option state: to the program folder, else to the per-user folder.
  FileResult Write(bool useAlphaBlending) const;

 private:
  std::string programFolder_;
  std::string userFolder_;
};

}  // namespace orvane::composer
