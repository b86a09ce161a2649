/*
 * Turns the program's arguments into a request and carries out the conversions that need no
 * window. RunCommandLine parses first and then dispatches on the request; both exports and the
 * import pass the same-file check before a handler touches the disk. Each handler loads a whole
 * Song into memory, writes it out in the other format, and turns a failed result into a message on
 * err and an exit code. A request to open the board falls through to a failure.
 */
#include "files/CommandLine.h"

#include <filesystem>
#include <memory>

#include "files/MidiExport.h"
#include "files/MidiImport.h"
#include "files/SongFile.h"

namespace orvane::composer {

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Starts from a fresh CommandLine, so both paths stay empty and only Request and Problem carry a
// value.
CommandLine UsageError(std::string problem) {
  CommandLine line;
  line.Request = CommandLine::Action::UsageError;
  line.Problem = std::move(problem);
  return line;
}

// A lone "-" and an empty argument are not options, so ParseCommandLine takes either as a song
// path.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Writing the output would replace the input before (or while) it is read. Two names reach the
// same file through "./", "..", a symbolic or a hard link; only the file system can tell.
bool NamesTheInput(const CommandLine& line, std::ostream& err) {
  std::error_code error;
  // This overload returns false on an error instead of throwing. An output that does not exist yet
  // therefore counts as a different file and the conversion goes on; a missing input is left for
  // the reader to report.
  if (!std::filesystem::equivalent(line.SongPath, line.OutPath, error)) return false;
  err << "orvane-tarnello: \"" << line.OutPath << "\" is the input file \"" << line.SongPath
      << "\"; name another file to write\n";
  return true;
}

// Expects one of the two export requests: whatever is not ExportMidi is treated as a WAV export.
// writeWave is tested before the call because calling an empty std::function throws.
int ExportSong(const CommandLine& line, std::ostream& err, const WaveWriter& writeWave) {
  auto song = std::make_unique<Song>();
  if (const FileResult read = ReadSongFile(line.SongPath, *song); !read.Ok) {
    err << "orvane-tarnello: " << read.Message << "\n";
    return kExitFailed;
  }
  // No window means no track can be hidden, so all eight flags are set.
  const TrackFlags allVisible{true, true, true, true, true, true, true, true};
  FileResult written;
  if (line.Request == CommandLine::Action::ExportMidi)
    written = WriteMidiFile(*song, allVisible, line.OutPath);
  else if (writeWave)
    written = writeWave(*song, allVisible, line.OutPath);
  else
    written =
        FileResult::Failure("this build has no synthesizer to render \"" + line.OutPath + "\"");
  if (!written.Ok) {
    err << "orvane-tarnello: " << written.Message << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

// Here SongPath names the MIDI file and OutPath the song file. The song is written only after the
// import has succeeded, so a refused MIDI file leaves an existing output as it was.
int ImportMidi(const CommandLine& line, std::ostream& err) {
  auto song = std::make_unique<Song>();
  const MidiImportResult imported = ImportMidiFile(line.SongPath, *song);
  if (!imported.Ok) {
    err << "orvane-tarnello: " << imported.Message << "\n";
    return kExitFailed;
  }
  if (const FileResult written = WriteSongFile(*song, line.OutPath); !written.Ok) {
    err << "orvane-tarnello: " << written.Message << "\n";
    return kExitFailed;
  }
  // Reached only once the song file is written; when the write fails, its message appears without
  // the import's warnings.
  for (const std::string& warning : imported.Warnings)
    err << "orvane-tarnello: \"" << line.SongPath << "\": " << warning << "\n";
  return kExitDone;
}

}  // namespace

// The first argument alone decides the request, so an option is recognised only in front:
// "song.mia --help" is refused as two song files.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  if (args.empty()) return line;
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    if (args.size() > 1) return UsageError("--help takes no arguments");
    line.Request = CommandLine::Action::Help;
    return line;
  }
  if (first == "--export-midi") {
    // The option itself is args[0], so 3 means exactly two paths follow and args[1] and args[2]
    // exist.
    if (args.size() != 3) return UsageError("--export-midi needs a song file and a MIDI file");
    line.Request = CommandLine::Action::ExportMidi;
    line.SongPath = args[1];
    line.OutPath = args[2];
    return line;
  }
  if (first == "--export-wav") {
    if (args.size() != 3) return UsageError("--export-wav needs a song file and a WAV file");
    line.Request = CommandLine::Action::ExportWave;
    line.SongPath = args[1];
    line.OutPath = args[2];
    return line;
  }
  if (first == "--import-midi") {
    if (args.size() != 3) return UsageError("--import-midi needs a MIDI file and a song file");
    line.Request = CommandLine::Action::ImportMidi;
    line.SongPath = args[1];
    line.OutPath = args[2];
    return line;
  }
  // Must come after the known options, which would otherwise be refused as well. A song whose name
  // starts with "-" has to be given with a directory, as in "./-a.mia".
  if (IsOption(first)) return UsageError("unknown option " + first);
  if (args.size() > 1) return UsageError("only one song file can be opened");
  line.SongPath = first;
  return line;
}

std::string CommandLineUsage() {
  return "Usage: orvane-tarnello [SONG.mia]\n"
         "       orvane-tarnello --export-midi SONG.mia OUT.mid\n"
         "       orvane-tarnello --export-wav SONG.mia OUT.wav\n"
         "       orvane-tarnello --import-midi IN.mid OUT.mia\n"
         "       orvane-tarnello --help\n"
         "\n"
         "  SONG.mia                        open the composer with this song\n"
         "  --export-midi SONG.mia OUT.mid  write the song as a Standard MIDI File and exit\n"
         "  --export-wav SONG.mia OUT.wav   render the song to a WAV file (44100 Hz, 16-bit\n"
         "                                  stereo) with the General MIDI soundfont and exit\n"
         "  --import-midi IN.mid OUT.mia    write a Standard MIDI File as a song file and exit;\n"
         "                                  what the song cannot hold is listed on stderr\n"
         "  -h, --help                      show this text and exit\n";
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const WaveWriter& writeWave) {
  const CommandLine line = ParseCommandLine(args);
  switch (line.Request) {
    case CommandLine::Action::Help:
      out << CommandLineUsage();
      return kExitDone;
    case CommandLine::Action::UsageError:
      // Here the usage text goes to err, while requested help goes to out, so a failed call leaves
      // out empty.
      err << "orvane-tarnello: " << line.Problem << "\n" << CommandLineUsage();
      return kExitUsage;
    case CommandLine::Action::ExportMidi:
    case CommandLine::Action::ExportWave:
      if (NamesTheInput(line, err)) return kExitFailed;
      return ExportSong(line, err, writeWave);
    case CommandLine::Action::ImportMidi:
      if (NamesTheInput(line, err)) return kExitFailed;
      return ImportMidi(line, err);
    case CommandLine::Action::OpenBoard:
      break;
  }
  err << "orvane-tarnello: the board window is not part of this build; "
         "use --export-midi to convert a song without it\n";
  return kExitFailed;
}

}  // namespace orvane::composer
