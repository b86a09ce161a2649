/*
 * Turns the words of one text command into a MediaCommand, or into the MediaResult that says why
 * it is none. ParseCommand hands the words to ParseWords, which picks a parser by the verb; when
 * that fails it takes trailing flags off and tries again. Each parser fills a local command and
 * moves it into *command only once every word has been accepted, so a failed attempt leaves
 * nothing behind for the next one. Only the wording and the form of numbers are checked here;
 * whether a number suits the recording is for the device to decide.
 */
#include "service/CommandParser.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <variant>

namespace orvane::recorder {

namespace {

using Tokens = std::vector<CommandToken>;

// Changes A to Z only, whatever the locale, so the bytes of a UTF-8 name outside ASCII pass
// through unaltered.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// An alias names a device in later commands; "all" is kept for "close all".
bool ReadAlias(const CommandToken& token, std::string* alias) {
  // Storing the lower-case form makes "Rec" and "rec" the same device, since each command that
  // names one by alias reads it through here.
  if (token.text.empty() || IsKeyword(token, "all")) return false;
  *alias = LowerAscii(token.text);
  return true;
}

// Accepts plain decimal digits only: a sign, a space, a quoted number or an empty word is
// kBadNumber, so a value read here is never negative. Leading zeros are allowed, and *value is
// left alone on failure.
MediaResult ReadNumber(const CommandToken& token, std::int64_t* value) {
  if (token.quoted || token.text.empty()) return MediaResult::kBadNumber;
  std::int64_t result = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  for (char c : token.text) {
    if (c < '0' || c > '9') return MediaResult::kBadNumber;
    const int digit = c - '0';
    // Tested before the multiplication, because signed overflow is undefined. The largest value is
    // 9223372036854775807: after 922337203685477580 a final 7 still fits, as (kMax - 7) / 10 is
    // that same number, while for an 8 the limit drops to 922337203685477579 and the word is
    // refused.
    if (result > (kMax - digit) / 10) return MediaResult::kBadNumber;
    result = result * 10 + digit;
  }
  *value = result;
  return MediaResult::kOk;
}

// Reads "open ELEMENT" and then keyword and value pairs in either order, as in "open new type
// waveaudio alias rec". Both the type and the alias must be given, each exactly once.
MediaResult ParseOpen(const Tokens& t, MediaCommand* command) {
  if (t.size() < 2) return MediaResult::kUnrecognizedCommand;
  OpenCommand open;
  open.element = t[1].text;
  // The element keeps its text even when it is the keyword, so newRecording is what tells a new
  // recording from an element to be opened.
  open.newRecording = IsKeyword(t[1], "new");
  bool haveType = false;
  bool haveAlias = false;
  for (std::size_t i = 2; i < t.size(); i += 2) {
    // A keyword at the very end has no value; without this test t[i + 1] would read past the last
    // word.
    if (i + 1 >= t.size()) return MediaResult::kUnrecognizedCommand;
    // A second "type" fails this condition and the one for "alias", and so ends in the branch that
    // refuses the command. A repeated "alias" goes the same way.
    if (IsKeyword(t[i], "type") && !haveType) {
      if (IsKeyword(t[i + 1], "waveaudio")) {
        open.type = DeviceType::kWaveAudio;
      } else if (IsKeyword(t[i + 1], "sequencer")) {
        open.type = DeviceType::kSequencer;
      } else {
        return MediaResult::kUnrecognizedCommand;
      }
      haveType = true;
    } else if (IsKeyword(t[i], "alias") && !haveAlias) {
      if (!ReadAlias(t[i + 1], &open.alias)) return MediaResult::kUnrecognizedCommand;
      haveAlias = true;
    } else {
      return MediaResult::kUnrecognizedCommand;
    }
  }
  if (!haveType || !haveAlias) return MediaResult::kUnrecognizedCommand;
  *command = std::move(open);
  return MediaResult::kOk;
}

MediaResult ParseClose(const Tokens& t, MediaCommand* command) {
  if (t.size() != 2 && t.size() != 3) return MediaResult::kUnrecognizedCommand;
  CloseCommand close;
  if (IsKeyword(t[1], "all")) {
    close.all = true;
  } else if (!ReadAlias(t[1], &close.alias)) {
    return MediaResult::kUnrecognizedCommand;
  }
  if (t.size() == 3) {
    // "keep" belongs to a single device, so "close all keep" is refused.
    if (close.all || !IsKeyword(t[2], "keep")) return MediaResult::kUnrecognizedCommand;
    close.keep = true;
  }
  *command = std::move(close);
  return MediaResult::kOk;
}

// The words "start" and "end" are tried before a number. Anything else in their place is reported
// by ReadNumber as kBadNumber, not as an unrecognized command.
MediaResult ParseSeek(const Tokens& t, MediaCommand* command) {
  if (t.size() != 4 || !IsKeyword(t[2], "to")) return MediaResult::kUnrecognizedCommand;
  SeekCommand seek;
  if (!ReadAlias(t[1], &seek.alias)) return MediaResult::kUnrecognizedCommand;
  if (IsKeyword(t[3], "start")) {
    seek.target = SeekCommand::Target::kStart;
  } else if (IsKeyword(t[3], "end")) {
    seek.target = SeekCommand::Target::kEnd;
  } else {
    seek.target = SeekCommand::Target::kPosition;
    if (const MediaResult r = ReadNumber(t[3], &seek.position); r != MediaResult::kOk) return r;
  }
  *command = std::move(seek);
  return MediaResult::kOk;
}

// ParseSet has already matched "time" and read the alias, so only "format" and the unit are left
// to check, as in "set rec time format ms".
MediaResult ParseSetTimeFormat(const Tokens& t, const std::string& alias, MediaCommand* command) {
  if (t.size() != 5 || !IsKeyword(t[3], "format")) return MediaResult::kUnrecognizedCommand;
  SetTimeFormatCommand set;
  set.alias = alias;
  if (IsKeyword(t[4], "ms") || IsKeyword(t[4], "milliseconds")) {
    set.format = TimeFormat::kMilliseconds;
  } else if (IsKeyword(t[4], "bytes")) {
    set.format = TimeFormat::kBytes;
  } else if (IsKeyword(t[4], "samples")) {
    set.format = TimeFormat::kSamples;
  } else {
    return MediaResult::kUnrecognizedCommand;
  }
  *command = std::move(set);
  return MediaResult::kOk;
}

// Takes one or more pairs, such as "set rec channels 2 bitspersample 16". Properties that are not
// named stay empty in the command, which keeps "not given" apart from a given 0. The values are
// not checked against each other or for range here, and CaptureDevice::SetFormat expects a format
// that has been checked.
MediaResult ParseSetWaveFormat(const Tokens& t, const std::string& alias, MediaCommand* command) {
  SetWaveFormatCommand set;
  set.alias = alias;
  // Verb and alias make two words and each pair adds two, so an even count guarantees that every
  // name has a value and t[i + 1] exists.
  if (t.size() < 4 || t.size() % 2 != 0) return MediaResult::kUnrecognizedCommand;
  for (std::size_t i = 2; i < t.size(); i += 2) {
    std::optional<std::int64_t>* field = nullptr;
    if (IsKeyword(t[i], "alignment")) {
      field = &set.alignment;
    } else if (IsKeyword(t[i], "bitspersample")) {
      field = &set.bitsPerSample;
    } else if (IsKeyword(t[i], "samplespersec")) {
      field = &set.samplesPerSec;
    } else if (IsKeyword(t[i], "channels")) {
      field = &set.channels;
    } else if (IsKeyword(t[i], "bytespersec")) {
      field = &set.bytesPerSec;
    }
    // One test covers an unknown name, which left `field` null, and a name given twice, whose
    // field is already filled.
    if (field == nullptr || field->has_value()) return MediaResult::kUnrecognizedCommand;
    std::int64_t value = 0;
    if (const MediaResult r = ReadNumber(t[i + 1], &value); r != MediaResult::kOk) return r;
    *field = value;
  }
  *command = std::move(set);
  return MediaResult::kOk;
}

// "input default" or "input NAME"; a quoted "default" is a source of that name.
MediaResult ParseSetInput(const Tokens& t, const std::string& alias, MediaCommand* command) {
  if (t.size() != 4) return MediaResult::kUnrecognizedCommand;
  SetInputCommand set;
  set.alias = alias;
  if (!IsKeyword(t[3], "default")) {
    // CaptureDevice::SetInput takes an empty name for the default input, so an empty word must not
    // pass as the name of a source. Unlike an alias, the name keeps its case.
    if (t[3].text.empty()) return MediaResult::kUnrecognizedCommand;
    set.source = t[3].text;
  }
  *command = std::move(set);
  return MediaResult::kOk;
}

MediaResult ParseSet(const Tokens& t, MediaCommand* command) {
  if (t.size() < 3) return MediaResult::kUnrecognizedCommand;
  std::string alias;
  if (!ReadAlias(t[1], &alias)) return MediaResult::kUnrecognizedCommand;
  if (IsKeyword(t[2], "time")) return ParseSetTimeFormat(t, alias, command);
  if (IsKeyword(t[2], "input")) return ParseSetInput(t, alias, command);
  // Whatever is neither "time" nor "input" is taken for a wave format property, and an unknown
  // word is refused there.
  return ParseSetWaveFormat(t, alias, command);
}

// Commands of the form "VERB alias" with nothing after the alias.
template <typename Command>
MediaResult ParseAliasOnly(const Tokens& t, MediaCommand* command) {
  // The exact count matters to ParseCommand: "pause rec notify" has to fail here so that the flag
  // is taken off and the rest tried again.
  if (t.size() != 2) return MediaResult::kUnrecognizedCommand;
  Command c;
  if (!ReadAlias(t[1], &c.alias)) return MediaResult::kUnrecognizedCommand;
  *command = std::move(c);
  return MediaResult::kOk;
}

// "from N" and "to M" after the alias, each at most once, in either order.
MediaResult ParsePlay(const Tokens& t, MediaCommand* command) {
  // An even count means that each "from" or "to" has its number. The two are not compared here;
  // CaptureDevice::Play does that once it has converted them to frames.
  if (t.size() < 2 || t.size() % 2 != 0) return MediaResult::kUnrecognizedCommand;
  PlayCommand play;
  if (!ReadAlias(t[1], &play.alias)) return MediaResult::kUnrecognizedCommand;
  for (std::size_t i = 2; i < t.size(); i += 2) {
    std::optional<std::int64_t>* field = nullptr;
    if (IsKeyword(t[i], "from")) {
      field = &play.from;
    } else if (IsKeyword(t[i], "to")) {
      field = &play.to;
    }
    if (field == nullptr || field->has_value()) return MediaResult::kUnrecognizedCommand;
    std::int64_t value = 0;
    if (const MediaResult r = ReadNumber(t[i + 1], &value); r != MediaResult::kOk) return r;
    *field = value;
  }
  *command = std::move(play);
  return MediaResult::kOk;
}

// Without "to" the end stays empty and the recording runs until it is stopped. ApplyWait relies on
// that difference to refuse a wait that would have no end.
MediaResult ParseRecord(const Tokens& t, MediaCommand* command) {
  if (t.size() != 2 && !(t.size() == 4 && IsKeyword(t[2], "to"))) {
    return MediaResult::kUnrecognizedCommand;
  }
  RecordCommand record;
  if (!ReadAlias(t[1], &record.alias)) return MediaResult::kUnrecognizedCommand;
  if (t.size() == 4) {
    std::int64_t to = 0;
    if (const MediaResult r = ReadNumber(t[3], &to); r != MediaResult::kOk) return r;
    record.to = to;
  }
  *command = std::move(record);
  return MediaResult::kOk;
}

// Reads "status rec peaks 400", or "status rec peaks 400 last 10000" for the final ten seconds.
// The limit on the number of columns is kept by CaptureDevice::Peaks.
MediaResult ParsePeaks(const Tokens& t, MediaCommand* command) {
  if (t.size() != 4 && !(t.size() == 6 && IsKeyword(t[4], "last"))) {
    return MediaResult::kUnrecognizedCommand;
  }
  PeaksCommand peaks;
  if (!ReadAlias(t[1], &peaks.alias)) return MediaResult::kUnrecognizedCommand;
  if (const MediaResult r = ReadNumber(t[3], &peaks.columns); r != MediaResult::kOk) return r;
  if (t.size() == 6) {
    std::int64_t last = 0;
    if (const MediaResult r = ReadNumber(t[5], &last); r != MediaResult::kOk) return r;
    peaks.lastMs = last;
  }
  *command = std::move(peaks);
  return MediaResult::kOk;
}

MediaResult ParseStatus(const Tokens& t, MediaCommand* command) {
  // Peaks take numbers and have a command type of their own, so they branch off before the tests
  // that expect a single item word.
  if (t.size() >= 3 && IsKeyword(t[2], "peaks")) return ParsePeaks(t, command);
  StatusCommand status;
  if (t.size() < 3 || !ReadAlias(t[1], &status.alias)) return MediaResult::kUnrecognizedCommand;
  // The one item of two words is matched before the count is checked; after it, anything but three
  // words is refused, which also sends "status rec mode wait" back to have its flag removed.
  if (t.size() == 4 && IsKeyword(t[2], "time") && IsKeyword(t[3], "format")) {
    status.item = StatusItem::kTimeFormat;
  } else if (t.size() != 3) {
    return MediaResult::kUnrecognizedCommand;
  } else if (IsKeyword(t[2], "position")) {
    status.item = StatusItem::kPosition;
  } else if (IsKeyword(t[2], "length")) {
    status.item = StatusItem::kLength;
  } else if (IsKeyword(t[2], "channels")) {
    status.item = StatusItem::kChannels;
  } else if (IsKeyword(t[2], "bitspersample")) {
    status.item = StatusItem::kBitsPerSample;
  } else if (IsKeyword(t[2], "samplespersec")) {
    status.item = StatusItem::kSamplesPerSec;
  } else if (IsKeyword(t[2], "bytespersec")) {
    status.item = StatusItem::kBytesPerSec;
  } else if (IsKeyword(t[2], "alignment")) {
    status.item = StatusItem::kAlignment;
  } else if (IsKeyword(t[2], "mode")) {
    status.item = StatusItem::kMode;
  } else if (IsKeyword(t[2], "ready")) {
    status.item = StatusItem::kReady;
  } else if (IsKeyword(t[2], "input")) {
    status.item = StatusItem::kInput;
  } else if (IsKeyword(t[2], "level")) {
    status.item = StatusItem::kLevel;
  } else if (IsKeyword(t[2], "saving")) {
    status.item = StatusItem::kSaving;
  } else {
    return MediaResult::kUnrecognizedCommand;
  }
  *command = std::move(status);
  return MediaResult::kOk;
}

MediaResult ParseSave(const Tokens& t, MediaCommand* command) {
  // Verb, alias and path make three words and each option adds two, so the count must be odd:
  // "save rec take.flac flaclevel 5" has five. A single trailing flag makes it even and is thereby
  // noticed.
  if (t.size() < 3 || t.size() % 2 == 0) return MediaResult::kUnrecognizedCommand;
  SaveCommand save;
  if (!ReadAlias(t[1], &save.alias)) return MediaResult::kUnrecognizedCommand;
  // The path is taken as written, with its case kept.
  save.path = t[2].text;
  for (std::size_t i = 3; i < t.size(); i += 2) {
    std::optional<std::int64_t>* field = IsKeyword(t[i], "quality")     ? &save.quality
                                         : IsKeyword(t[i], "flaclevel") ? &save.flacLevel
                                                                        : nullptr;
    if (field == nullptr || field->has_value()) return MediaResult::kUnrecognizedCommand;
    std::int64_t value = 0;
    if (const MediaResult r = ReadNumber(t[i + 1], &value); r != MediaResult::kOk) return r;
    *field = value;
  }
  *command = std::move(save);
  return MediaResult::kOk;
}

MediaResult ParseWords(const Tokens& tokens, MediaCommand* command) {
  if (tokens.empty()) return MediaResult::kUnrecognizedCommand;
  const CommandToken& verb = tokens[0];
  if (IsKeyword(verb, "open")) return ParseOpen(tokens, command);
  if (IsKeyword(verb, "close")) return ParseClose(tokens, command);
  if (IsKeyword(verb, "seek")) return ParseSeek(tokens, command);
  if (IsKeyword(verb, "set")) return ParseSet(tokens, command);
  if (IsKeyword(verb, "record")) return ParseRecord(tokens, command);
  // Must come before the plain "stop", which accepts two words only. With three words the last is
  // the text that StopSaveCommand carries, even if it is "wait"; "stop save" alone stops the
  // device with the alias "save".
  if (IsKeyword(verb, "stop") && tokens.size() == 3 && IsKeyword(tokens[1], "save")) {
    *command = StopSaveCommand{tokens[2].text};
    return MediaResult::kOk;
  }
  if (IsKeyword(verb, "stop")) return ParseAliasOnly<StopCommand>(tokens, command);
  if (IsKeyword(verb, "play")) return ParsePlay(tokens, command);
  if (IsKeyword(verb, "pause")) return ParseAliasOnly<PauseCommand>(tokens, command);
  if (IsKeyword(verb, "resume")) return ParseAliasOnly<ResumeCommand>(tokens, command);
  if (IsKeyword(verb, "status")) return ParseStatus(tokens, command);
  if (IsKeyword(verb, "save")) return ParseSave(tokens, command);
  return MediaResult::kUnrecognizedCommand;
}

// Reads a trailing flag into *wait or *notify; false for any other word and for a flag that was
// already read.
bool ReadFlag(const CommandToken& token, bool* wait, bool* notify) {
  bool* flag = IsKeyword(token, "wait") ? wait : IsKeyword(token, "notify") ? notify : nullptr;
  // Refusing a repeated flag ends the loop in ParseCommand, so "play rec wait wait" stays
  // unrecognized.
  if (flag == nullptr || *flag) return false;
  *flag = true;
  return true;
}

// Hands "wait" to the commands that can wait.
MediaResult ApplyWait(bool wait, MediaCommand* command) {
  if (auto* play = std::get_if<PlayCommand>(command)) play->wait = wait;
  if (auto* record = std::get_if<RecordCommand>(command)) {
    // A playback ends by itself at the end of the recording, but a recording without "to" does
    // not, so waiting for it is an error. *command has already been filled by then, so the result
    // must be looked at before the command is used.
    if (wait && !record->to) return MediaResult::kWaitWithoutEnd;
    record->wait = wait;
  }
  return MediaResult::kOk;
}

}  // namespace

// "play wait" plays the device called "wait", and "play wait wait" also waits for it. In "play rec
// to 500 notify wait" the attempts with six and five words fail, and the four left make the
// command; the flags may stand in either order.
MediaResult ParseCommand(const std::vector<CommandToken>& tokens, MediaCommand* command) {
  // The words as written come first, so that a command that works with an alias or a file
  // named "wait" or "notify" keeps working; only when they make no command are trailing flags
  // taken off, one at a time.
  MediaResult result = ParseWords(tokens, command);
  Tokens words = tokens;
  bool wait = false;
  bool notify = false;
  // The verb itself is never taken off. Any failure leads to another try, not just an unrecognized
  // command, and the last try decides what is reported: "seek rec to 5x wait" is first
  // unrecognized for its fifth word, then kBadNumber for "5x".
  while (result != MediaResult::kOk && words.size() > 1 && ReadFlag(words.back(), &wait, &notify)) {
    words.pop_back();
    result = ParseWords(words, command);
  }
  if (result != MediaResult::kOk) return result;
  return ApplyWait(wait, command);
}

}  // namespace orvane::recorder
