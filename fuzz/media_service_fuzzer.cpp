// libFuzzer target: the input's lines as a sequence of media commands sent to an AudioMediaService
// on a system without sound (no sound server, no ALSA device), so that opening the audio fails
// cleanly and the states of open, close, set, seek, status, record and save are explored. Every
// command must answer a code of MediaResult, the parser's own code when its words make no command,
// and a reply only on success. File names are mapped onto a few prepared names in a folder of the
// target's own (a missing file, a text file, a short header, a folder, a named pipe, a file in a
// missing folder), so that no input writes outside it; after "close all" that folder must hold
// nothing new but a saved take, the pipe and the folder must be what they were, and the temporary
// folder must be empty.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "service/AudioMediaService.h"
#include "service/CommandParser.h"
#include "service/CommandTokenizer.h"

namespace {

namespace fs = std::filesystem;
using orvane::recorder::MediaResult;

constexpr std::size_t kMaxCommands = 24;
constexpr std::size_t kMaxLineBytes = 256;
constexpr int kLastCode = static_cast<int>(MediaResult::kFormatUnavailable);

fs::path work;       // the prepared files
fs::path temporary;  // TMPDIR of the service

const std::vector<std::string> kSequencerFiles = {"missing.mid", "text.mid", "short.mid", "folder",
                                                  "pipe"};
const std::vector<std::string> kSaveFiles = {"take.wav", "folder", "pipe", "missing/take.wav",
                                             "text.mid"};
const std::set<std::string> kPrepared = {"text.mid", "short.mid", "folder", "pipe", "tmp"};

[[noreturn]] void Fail(const std::string& what) {
  // Straight to the descriptor: the service routes the C stderr stream through its message handler.
  dprintf(2, "media_service_fuzzer: %s\n", what.c_str());
  std::abort();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

void Prepare() {
  work = fs::temp_directory_path() / ("orvane-fuzz-service-" + std::to_string(getpid()));
  temporary = work / "tmp";
  fs::create_directories(temporary);
  fs::create_directories(work / "folder");
  WriteFile(work / "text.mid", "not a MIDI file\n");
  WriteFile(work / "short.mid", std::string("MThd\0\0\0\6", 8));
  if (mkfifo((work / "pipe").c_str(), 0600) != 0) Fail("no named pipe could be made");
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(work, ignored);
  });

  // No sound: ALSA's default device a card that does not exist and no other device (no plugin
  // is loaded, so nothing of the sound server's client either), no sound server, no JACK.
  WriteFile(work / "asound.conf",
            "pcm.!default { type hw card 99 }\nctl.!default { type hw card 99 }\n");
  setenv("ALSA_CONFIG_PATH", (work / "asound.conf").c_str(), 1);
  setenv("PULSE_SERVER", ("unix:" + (work / "no-server").string()).c_str(), 1);
  setenv("JACK_NO_START_SERVER", "1", 1);
  setenv("TMPDIR", temporary.c_str(), 1);
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// The prepared file that stands for a file name of the input.
std::string MappedPath(const std::string& path, const std::vector<std::string>& names) {
  if (path.empty()) return path;
  if (path.find('\0') != std::string::npos) return (work / "take").string() + '\0' + ".wav";
  return (work / names[std::hash<std::string>{}(path) % names.size()]).string();
}

// The command as sent: file names mapped, everything else as the input wrote it.
std::string Sendable(const std::string& line, MediaResult* parsed) {
  std::vector<orvane::recorder::CommandToken> tokens;
  if (!orvane::recorder::TokenizeCommand(line, &tokens)) {
    *parsed = MediaResult::kUnrecognizedCommand;
    return line;
  }
  orvane::recorder::MediaCommand command;
  *parsed = orvane::recorder::ParseCommand(tokens, &command);
  if (*parsed != MediaResult::kOk) return line;
  if (const auto* open = std::get_if<orvane::recorder::OpenCommand>(&command);
      open != nullptr && !open->newRecording) {
    return "open " + Quoted(MappedPath(open->element, kSequencerFiles)) + " type sequencer alias " +
           Quoted(open->alias);
  }
  if (const auto* save = std::get_if<orvane::recorder::SaveCommand>(&command)) {
    return "save " + Quoted(save->alias) + " " + Quoted(MappedPath(save->path, kSaveFiles));
  }
  return line;
}

void CheckFolders() {
  struct stat info {};
  if (lstat((work / "pipe").c_str(), &info) != 0 || !S_ISFIFO(info.st_mode))
    Fail("the named pipe was replaced");
  if (lstat((work / "folder").c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    Fail("the folder was replaced");
  if (!fs::is_empty(work / "folder")) Fail("a file was left in the folder");
  for (const auto& entry : fs::directory_iterator(work)) {
    const std::string name = entry.path().filename().string();
    if (!kPrepared.count(name) && name != "take.wav" && name != "asound.conf")
      Fail("a file was left behind: " + name);
  }
  for (const auto& entry : fs::directory_iterator(temporary))
    Fail("a temporary file was left behind: " + entry.path().filename().string());
  WriteFile(work / "text.mid", "not a MIDI file\n");
  std::error_code ignored;
  fs::remove(work / "take.wav", ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= input.size() && lines.size() < kMaxCommands;) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    lines.push_back(input.substr(start, std::min(end - start, kMaxLineBytes)));
    start = end + 1;
  }
  {
    // A short stall limit: with no sound nothing should wait at all, and a wait that would hang
    // shows as a timeout of the fuzzer rather than as a slow input.
    orvane::recorder::AudioMediaService service(std::chrono::milliseconds(200));
    for (const std::string& line : lines) {
      MediaResult parsed = MediaResult::kOk;
      const std::string command = Sendable(line, &parsed);
      std::string reply = "unchanged";
      const int code = service.SendString(command, &reply);
      if (code < 0 || code > kLastCode) Fail("a code outside MediaResult: " + std::to_string(code));
      if (parsed != MediaResult::kOk && code != static_cast<int>(parsed))
        Fail("the service answered other than its parser");
      // A failed command answers nothing of its own; at most what the sound library said.
      if (code != 0 && reply == "unchanged") Fail("a failed command left the reply unset");
    }
    if (service.SendString("close all", nullptr) != 0) Fail("\"close all\" failed");
  }
  CheckFolders();
  return 0;
}
