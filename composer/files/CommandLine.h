#pragma once
// The composer's command line:
//   orvane-tarnello [SONG.mia]                      open the board window, with the song if named
//   orvane-tarnello --export-midi SONG.mia OUT.mid  write the song's MIDI file, no window
//   orvane-tarnello --export-wav SONG.mia OUT.wav   render the song to a WAV file, no window
//   orvane-tarnello --import-midi IN.mid OUT.mia    write a MIDI file's song as a song file
//   orvane-tarnello --help | -h
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/FileResult.h"
#include "model/SongModel.h"

namespace orvane::composer {

struct CommandLine {
  enum class Action { OpenBoard, ExportMidi, ExportWave, ImportMidi, Help, UsageError };
  Action Request = Action::OpenBoard;
  std::string SongPath;  // OpenBoard: the song to open, empty for none; exports: the song;
                         // ImportMidi: the MIDI file
  std::string OutPath;   // exports: the MIDI or WAV file; ImportMidi: the song file; written
                         // exactly as given
  std::string Problem;   // UsageError: what was wrong
};

// args are the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text, ending in a newline.
std::string CommandLineUsage();

// Renders a song's visible tracks to a WAV file at path; the synthesizer lives outside the core.
using WaveWriter =
    std::function<FileResult(const Song& song, const TrackFlags& visible, const std::string& path)>;

// Carries out what needs no window and returns the exit code: 0 done, 1 failed (message on err),
// 2 bad arguments (usage on err). An output that is the input file under any name fails
// before anything is read or written. OpenBoard is left to the caller and fails here. Without a
// writeWave, --export-wav fails. --import-midi writes what the song could not hold to err, one
// line each, and still exits 0.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const WaveWriter& writeWave = {});

}  // namespace orvane::composer
