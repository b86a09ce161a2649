/*
 * Drives a recording device by sending text commands to the media service and reading its text
 * replies. The device goes by the alias "capture": OpenCapture creates it, later commands act on
 * it and a close ends it, while "midi" names a second device that plays a file alongside. Send and
 * Query turn a failure into a message and a false result; some methods, such as the level reading,
 * go to the service directly and stay quiet. Query leaves its answer in reply_, which holds only
 * until the next query.
 */
#include "capture/Capture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "capture/CommandText.h"
#include "capture/FileHelpers.h"
#include "capture/NumberText.h"
#include "service/MediaResult.h"

namespace orvane::recorder {

namespace {

// Clamps before converting, because casting a double beyond the 32-bit range is undefined.
std::int32_t ToPosition(double value) {
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  if (value <= kLowest) return std::numeric_limits<std::int32_t>::min();
  if (value >= kHighest) return std::numeric_limits<std::int32_t>::max();
  // Ties to the even whole number, independent of the floating-point rounding mode.
  double whole = std::floor(value);
  const double fraction = value - whole;
  // 2.5 stays at 2, whose floor is even; 3.5 goes up to 4; -2.5 has the odd floor -3 and becomes
  // -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<std::int32_t>(whole);
}

}  // namespace

// Keeps references and a plain pointer and owns none of them, so they must outlive this object.
// With no sources, ChooseInput skips its check against the list.
Capture::Capture(MediaService& service, Dialogs& dialogs, RecordingState& state,
                 SoundSources* sources)
    : service_(service), dialogs_(dialogs), state_(state), sources_(sources) {}

// The message is the same whatever the result code was; methods that need the code call the
// service themselves.
bool Capture::Send(const std::string& command, std::string_view message) {
  if (service_.SendString(command, nullptr) == 0) return true;
  dialogs_.ShowMessage(std::string(message));
  return false;
}

bool Capture::Query(const std::string& command, std::string_view message) {
  reply_.clear();
  if (service_.SendString(command, &reply_) == 0) return true;
  // What a failed command leaves in the reply is no answer; it must not be read as one.
  reply_.clear();
  dialogs_.ShowMessage(std::string(message));
  return false;
}

double Capture::ReplyNumber() const { return ReadNumber(reply_); }

void Capture::OpenCapture() {
  // Closes whatever is still open so that the alias is free for the new device. A failure is
  // reported, but the open is tried all the same.
  Send("close all", "Closing all MCI operations failed!");
  Send("open new type waveaudio alias capture", "Opening new wave failed!");
}

void Capture::ConfigureCapture() {
  Send("seek capture to start", "Starting recording failed!");
  Send(FormatCommand(state_.SampleRate, state_.ChannelCount, state_.SampleBits),
       "Settings for recording not consistent");
}

// True only when the service has accepted the named input. StartRecording uses this to decide
// whether a failed start may be put down to the chosen input and tried again without it.
bool Capture::ChooseInput() {
  const std::string& name = state_.InputSource;
  if (name.empty()) return false;
  const std::string fallback =
      "The input \"" + name + "\" is not available: recording from the default input.";
  if (sources_ != nullptr) {
    // Without an answer from the sound server the recording itself fails, and says so.
    const auto sources = sources_->List();
    if (sources && !HasSource(*sources, name)) {
      dialogs_.ShowMessage(fallback);
      return false;
    }
  }
  if (!IsQuotable(name)) {
    dialogs_.ShowMessage(fallback);
    return false;
  }
  return Send("set capture input " + Quoted(name), fallback);
}

void Capture::StartRecording() {
  // Chosen ahead of "record capture", so that the recording starts on this input.
  const bool inputChosen = ChooseInput();
  if (!state_.MidiFileName.empty()) {
    if (state_.ManualRecording) {
      dialogs_.ShowMessage("Midi file " + state_.MidiFileName + " will be recorded");
    }
    constexpr std::string_view kOpenFailed = "Opening midi file failed!";
    if (IsQuotable(state_.MidiFileName)) {
      Send("open " + Quoted(state_.MidiFileName) + " type sequencer alias midi", kOpenFailed);
    } else {
      // A name that could change the command's meaning is never sent.
      dialogs_.ShowMessage(std::string(kOpenFailed));
    }
    // Sent whether or not the open worked; the recording is started in either case.
    Send("play midi", "Playing midi file failed!");
  }
  constexpr std::string_view kRecordFailed =
      "Recording not possible, please restart your computer...";
  if (!inputChosen) {
    Send("record capture", kRecordFailed);
    return;
  }
  // The source may have gone since it was listed, or the sound system offers no way to it.
  if (Send("record capture", "Recording from the input \"" + state_.InputSource +
                                 "\" failed: recording from the default input.")) {
    return;
  }
  // One more attempt, on the default input. InputSource keeps the user's choice, so the next
  // recording tries it again.
  Send("set capture input default", "Choosing the default input failed!");
  Send("record capture", kRecordFailed);
}

bool Capture::PauseRecording() { return Send("pause capture", "Pausing recording failed!"); }

bool Capture::ResumeRecording() { return Send("resume capture", "Resuming recording failed!"); }

void Capture::StopRecording() {
  Send("stop capture", "Stopping recording failed!");
  // The same test as in StartRecording, so a take without a MIDI file sends no stop for one.
  if (!state_.MidiFileName.empty()) Send("stop midi", "Stopping playing midi file failed!");
}

void Capture::PlayFrom(std::int32_t positionMs) {
  // The position is sent as a bare number, so its unit has to be set first: GetStatistics leaves
  // the device counting in bytes.
  Send("set capture time format ms", "Setting format in milliseconds failed!");
  if (!Send("play capture from " + std::to_string(positionMs),
            "Playing from indicated position failed!")) {
    dialogs_.ShowMessage("Play from position doesn't work....");
  }
}

// A result of 0 can mean the very beginning or a failed query; only the messages tell the two
// apart.
std::int32_t Capture::GetPosition() {
  Send("set capture time format ms", "Setting format in milliseconds failed!");
  if (!Query("status capture position", "Finding position failed!")) {
    dialogs_.ShowMessage("Error in position");
    return 0;
  }
  return ToPosition(ReplyNumber());
}

std::int32_t Capture::GetLength() {
  Send("set capture time format ms", "Setting format in milliseconds failed!");
  if (!Query("status capture length", "Finding length recording in milliseconds failed!")) {
    return 0;
  }
  return ToPosition(ReplyNumber());
}

bool Capture::IsPlaying() {
  // A failed query shows its message and reads as not playing.
  return Query("status capture mode", "Finding the state of playback failed!") &&
         reply_ == "playing";
}

Capture::TakeState Capture::CheckRecording() {
  std::string mode;
  // Goes round Query because the result code is needed to tell the causes apart, and so that no
  // message appears here.
  const int code = service_.SendString("status capture mode", &mode);
  if (code == ToCode(MediaResult::kAudioFailure)) return TakeState::kServerGone;
  if (code == ToCode(MediaResult::kSpoolFailed)) return TakeState::kDiskFull;
  // A device that cannot say is left to GetStatistics, which reports it.
  return code == 0 && mode == "stopped" ? TakeState::kEnded : TakeState::kRecording;
}

// StopRecording without the messages: the take has already ended, so a refused command is no news
// to the user.
void Capture::StopEndedRecording() {
  service_.SendString("stop capture", nullptr);
  if (!state_.MidiFileName.empty()) service_.SendString("stop midi", nullptr);
}

// Carries on after a failed query. reply_ is empty then, and the text gets whatever number
// ReadNumber makes of that.
void Capture::GetStatistics() {
  std::string& text = state_.StatisticsText;
  Send("set capture time format ms", "Setting time format in milliseconds failed!");
  Query("status capture length", "Finding length recording in milliseconds failed!");
  text = "Length recording ";
  text += NumberText(ReplyNumber() / 1000.0);
  text += " s";
  // The next query repeats the earlier one word for word; only the time format in force makes it
  // answer in bytes.
  Send("set capture time format bytes", "Setting time format in bytes failed!");
  Query("status capture length", "Finding length recording in bytes failed!");
  text += " (";
  text += NumberText(ReplyNumber());
  text += " bytes)\r\n";
  Query("status capture channels", "Finding number of channels failed!");
  const double channels = ReplyNumber();
  // Any other channel count adds no word.
  if (channels == 1.0) {
    text += "Mono - ";
  } else if (channels == 2.0) {
    text += "Stereo - ";
  }
  Query("status capture bitspersample", "Finding resolution failed!");
  text += NumberText(ReplyNumber());
  text += " bits - ";
  Query("status capture samplespersec", "Finding sample rate failed!");
  text += NumberText(ReplyNumber());
  text += " samples per second \r\n\r\n";
}

// Read on each meter tick of a take, so a failure shows no message. It comes back as 0, which the
// silence watch cannot tell from real silence.
std::int32_t Capture::GetLevel() {
  std::string reply;
  if (service_.SendString("status capture level", &reply) != 0) return 0;
  const double level = ReadNumber(reply);
  // The range is tested before the cast; a reply off the scale becomes 0 and is not clamped.
  return level > 0.0 && level <= 32768.0 ? static_cast<std::int32_t>(level) : 0;
}

// Gives back one entry per column whatever happens, with 0 where the reply has no usable number. A
// count of zero or less gives an empty list and sends nothing.
std::vector<int> Capture::GetPeaks(int columns, std::int32_t lastMs) {
  std::vector<int> peaks(static_cast<std::size_t>(std::max(columns, 0)), 0);
  std::string reply;
  std::string command = "status capture peaks " + std::to_string(columns);
  if (lastMs > 0) command += " last " + std::to_string(lastMs);
  if (columns <= 0 || service_.SendString(command, &reply) != 0) return peaks;
  std::size_t at = 0;
  for (int& peak : peaks) {
    // Walks the reply from space to space: "12 7 300" for four columns gives 12, 7, 300 and 0.
    const std::size_t end = reply.find(' ', at);
    const double value = ReadNumber(reply.substr(at, end == std::string::npos ? end : end - at));
    peak = value > 0.0 && value <= 32768.0 ? static_cast<int>(value) : 0;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return peaks;
}

void Capture::CloseCapture() { Send("close capture", "Closing MCI failed!"); }

void Capture::CloseCaptureKeepingTake() { Send("close capture keep", "Closing MCI failed!"); }

// Gives back the service's reply, or an empty string when the save did not succeed. saveStopped_
// then tells a save that was stopped, which shows no message, from one that failed.
std::string Capture::SaveRecording(const std::string& path) {
  // Reset before the first return, so a stop of an earlier save is not taken for one of this save.
  saveStopped_ = false;
  const std::string failed = "Saving file failed, file name was: " + path;
  // A name that could change the command's meaning is never sent.
  if (!IsQuotable(path)) {
    dialogs_.ShowMessage(failed);
    return {};
  }
  std::string fileName = path;
  if (HasSpace(path)) {
    std::string shortName = GetShortName(path);
    // Without short names the path itself goes, quoted, into the command: nothing to rename.
    if (shortName != path && IsQuotable(shortName)) {
      // The file is written under its short name. These fields note the rename to the long name
      // that is still to be done; nothing here carries it out.
      state_.PendingShortName = shortName;
      state_.PendingLongName = path;
      state_.RenamePending = true;
      fileName = std::move(shortName);
    }
  }
  std::string reply;
  // Only a choice other than the default is said, so the command is as it always was unless
  // the user chose.
  std::string encoding;
  // With both choices changed, to 8 and 3 say, the command ends in " quality 8 flaclevel 3".
  if (state_.LossyQuality != kDefaultQuality) {
    encoding += " quality " + std::to_string(state_.LossyQuality);
  }
  if (state_.FlacLevel != kDefaultFlacLevel) {
    encoding += " flaclevel " + std::to_string(state_.FlacLevel);
  }
  // Sent directly, since both the code and the reply of a failed save are needed below.
  const int code = service_.SendString("save capture " + Quoted(fileName) + encoding, &reply);
  if (code == 0) return reply;
  saveStopped_ = code == ToCode(MediaResult::kSaveStopped);
  if (saveStopped_) return {};
  // A format this system cannot write, for one, is only told by the reply.
  dialogs_.ShowMessage(reply.empty() ? failed : failed + "\r\n" + reply);
  return {};
}

void Capture::StopSave(const std::string& path) {
  // SaveRecording sends no command for a path that cannot be quoted, so there is nothing to stop.
  // The result is ignored, as the save may have finished meanwhile.
  if (IsQuotable(path)) service_.SendString("stop save " + Quoted(path), nullptr);
}

// A failed query counts as not saving and shows no message, so this can be asked repeatedly.
bool Capture::Saving() {
  std::string reply;
  return service_.SendString("status capture saving", &reply) == 0 && reply == "true";
}

}  // namespace orvane::recorder
