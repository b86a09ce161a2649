#pragma once
// The composer's command line:
//   orvane-tarnello [SONG.mia]                      open the board window, with the song if named
//   orvane-tarnello --export-midi SONG.mia OUT.mid  write the song's MIDI file, no window
//   orvane-tarnello --help | -h
#include <ostream>
#include <string>
#include <vector>

namespace orvane {

struct CommandLine {
  enum class Action { OpenBoard, ExportMidi, Help, UsageError };
  Action Request = Action::OpenBoard;
  std::string SongPath;  // OpenBoard: the song to open, empty for none; ExportMidi: the song
  std::string OutPath;   // ExportMidi: the MIDI file, written exactly as given
  std::string Problem;   // UsageError: what was wrong
};

// args are the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text, ending in a newline.
std::string CommandLineUsage();

// Carries out what needs no window and returns the exit code: 0 done, 1 failed (message on err),
// 2 bad arguments (usage on err). The board window is not part of this build, so OpenBoard says
// so and fails.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvane
