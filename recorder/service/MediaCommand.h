#pragma once
// A media command after parsing: one struct per kind of command. Aliases are kept in lower case
// because aliases match in any letter case; file names are kept exactly as written.
//
// Any command may end with the flags "wait" and "notify" (either or both, in any order and letter
// case). "notify" has no effect. "wait" matters only for "play" and "record", whose commands
// carry it: the command then returns when what it started has ended. The other commands have
// finished when they return anyway.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace orvane::recorder {

enum class TimeFormat { kMilliseconds, kBytes, kSamples };

enum class DeviceType { kWaveAudio, kSequencer };

enum class StatusItem {
  kPosition,       // in the time format
  kLength,         // in the time format
  kChannels,       // 1 or 2
  kBitsPerSample,  // 8 or 16
  kSamplesPerSec,  // frames per second
  kBytesPerSec,
  kAlignment,   // bytes per frame
  kMode,        // "recording", "paused", "playing" or "stopped"
  kTimeFormat,  // "milliseconds", "bytes" or "samples"
  kReady,       // "true": the device is open
  kInput,       // the capture source recordings come from: "default" or its name
  kLevel,       // peak of what was recorded since the last "level", 0..32768; see InputLevel
  kSaving,      // "true" while a "save" of the device's recording runs, else "false"
};

// "open new type waveaudio alias A" (element "new", unquoted) or "open FILE type sequencer alias
// A".
struct OpenCommand {
  std::string element;
  bool newRecording = false;
  DeviceType type = DeviceType::kWaveAudio;
  std::string alias;
};

// "close all", "close A" or "close A keep" (a capture device: its recording stays in the spool
// folder as a left-over recording, see SpoolRecovery).
struct CloseCommand {
  bool all = false;
  std::string alias;
  bool keep = false;
};

// "seek A to start", "seek A to end", "seek A to N" (N in the time format).
struct SeekCommand {
  enum class Target { kStart, kEnd, kPosition };
  std::string alias;
  Target target = Target::kStart;
  std::int64_t position = 0;
};

// "set A time format ms|milliseconds|bytes|samples".
struct SetTimeFormatCommand {
  std::string alias;
  TimeFormat format = TimeFormat::kMilliseconds;
};

// "set A alignment N bitspersample N samplespersec N channels N bytespersec N": any of the five,
// each at most once, in any order.
struct SetWaveFormatCommand {
  std::string alias;
  std::optional<std::int64_t> alignment;
  std::optional<std::int64_t> bitsPerSample;
  std::optional<std::int64_t> samplesPerSec;
  std::optional<std::int64_t> channels;
  std::optional<std::int64_t> bytesPerSec;
};

// "set A input default" or "set A input NAME": record from the default input or from the capture
// source NAME of the sound server (a name as the server gives it, e.g. a monitor
// "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor"). An empty source is the default input.
struct SetInputCommand {
  std::string alias;
  std::string source;
};

// "record A" or "record A to N": N is the length in the time format at which the recording
// stops by itself. "wait" needs "to", or the command would never return.
struct RecordCommand {
  std::string alias;
  std::optional<std::int64_t> to;
  bool wait = false;
};

// "play A", with "from N" and "to M" (positions in the time format) each at most once and in
// either order: plays from N (or the position) up to M (or the end).
struct PlayCommand {
  std::string alias;
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> to;
  bool wait = false;
};

struct StopCommand {
  std::string alias;
};

// "pause A" and "resume A": a recording leaves out what comes in between; see PauseSeam.
struct PauseCommand {
  std::string alias;
};
struct ResumeCommand {
  std::string alias;
};

struct StatusCommand {
  std::string alias;
  StatusItem item = StatusItem::kMode;
};

// "status A peaks COLUMNS" (the whole recording) or "status A peaks COLUMNS last MS" (its last MS
// milliseconds, for a waveform that scrolls while recording): the peaks of COLUMNS equal
// stretches, 0..32768 each, separated by blanks (see PeakSummary). Milliseconds whatever the
// time format, so that a waveform never changes it.
struct PeaksCommand {
  std::string alias;
  std::int64_t columns = 0;
  std::optional<std::int64_t> lastMs;
};

// "save A FILE". It saves the recording as it is when the command comes; other commands, from
// other threads, go on while the file is written, and closing the device or recording anew does
// not touch the save. "quality N" (0..10, Ogg Vorbis, Opus and MP3) and "flaclevel N" (0..8) may
// follow, each at most once; without them the defaults of EncodingChoice hold.
struct SaveCommand {
  std::string alias;
  std::string path;
  std::optional<std::int64_t> quality;
  std::optional<std::int64_t> flacLevel;
};

// "stop save FILE": stops the saves to FILE that run on other threads; they answer kSaveStopped
// and write nothing.
struct StopSaveCommand {
  std::string path;
};

using MediaCommand =
    std::variant<OpenCommand, CloseCommand, SeekCommand, SetTimeFormatCommand, SetWaveFormatCommand,
                 RecordCommand, PlayCommand, StopCommand, StatusCommand, SaveCommand,
                 SetInputCommand, StopSaveCommand, PauseCommand, ResumeCommand, PeaksCommand>;

}  // namespace orvane::recorder
