#pragma once
// The capture procedures: the recorder's only contact with sound. Each one sends fixed media
// commands in a fixed order to the capture device (alias "capture") and the MIDI sequencer
// (alias "midi"), shows a fixed message through Dialogs when a command fails, and goes on with
// its next command. None of them aborts, retries or reports a failure to its caller.
//
// Replies are read as numbers (ReadNumber); a reply that holds no number, and the reply of a
// failed status command, count as 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "capture/Dialogs.h"
#include "capture/RecordingState.h"
#include "capture/SoundSources.h"
#include "service/MediaService.h"

namespace orvane::recorder {

class Capture {
 public:
  // `sources`, when given, is asked whether a chosen input (InputSource) is still there before a
  // recording starts.
  Capture(MediaService& service, Dialogs& dialogs, RecordingState& state,
          SoundSources* sources = nullptr);

  void SetSoundSources(SoundSources* sources) { sources_ = sources; }

  // Replaces the capture device with a fresh, empty recording; closes the MIDI device too.
  void OpenCapture();
  // Rewinds and sets the format from SampleRate, ChannelCount and SampleBits.
  void ConfigureCapture();
  // Chooses InputSource as the input when one is chosen, plays MidiFileName on the sequencer
  // when one is chosen (after a notice in manual mode), then records. An input that is gone, or
  // that cannot be opened, gives way to the default input, and a message says so.
  void StartRecording();
  // Pauses the recording: what comes until ResumeRecording is left out of it. True when the
  // device did so; a device that cannot says so in a message.
  bool PauseRecording();
  bool ResumeRecording();
  // Stops recording or playback, and the MIDI file when one is chosen.
  void StopRecording();
  // Plays the recording from positionMs (milliseconds from its start).
  void PlayFrom(std::int32_t positionMs);
  // Current position in milliseconds; 0 when it cannot be found.
  std::int32_t GetPosition();
  // Length of the recording in milliseconds (also while it records); 0 when it cannot be
  // found. Leaves the device in the millisecond time format.
  std::int32_t GetLength();
  // True while the device plays the recording back; false when it stands still (a playback
  // has reached its end) and when the device cannot say.
  bool IsPlaying();
  // How a recording that was started stands. A sound server that dies or a disk that fills ends
  // the recording inside the media service, which tells why at the first status after; this is
  // that status, asked without a message, so that the failure is not told as that of some other
  // status command. kEnded: stopped, and the reason already told elsewhere.
  enum class TakeState { kRecording, kServerGone, kDiskFull, kEnded };
  TakeState CheckRecording();
  // After the media service has ended a recording by itself: stops what is left of it (the MIDI
  // file) without a message, for "stop capture" would only repeat the failure already known.
  void StopEndedRecording();
  // Rebuilds StatisticsText from what the device reports: length in seconds and bytes, then
  // channels, resolution and rate. Leaves the device in the byte time format.
  void GetStatistics();
  // The peak of what was recorded since the last call, 0 (silence) to 32768 (full scale); 0 when
  // not recording or when the device cannot say. Shows no message: a meter asks many times a
  // second, and GetStatistics reports what is wrong with the device.
  std::int32_t GetLevel();
  // The take's waveform: `columns` peaks (0..32768) of the whole recording, or of its last
  // `lastMs` milliseconds when that is more than 0; all 0 when the device cannot say. No message,
  // as for GetLevel.
  std::vector<int> GetPeaks(int columns, std::int32_t lastMs = 0);
  void CloseCapture();
  // Closes the capture device but leaves its recording, if it holds any, in the spool folder,
  // where the next start finds it as a left-over recording.
  void CloseCaptureKeepingTake();
  // Has the service write the recording at path, in the format its extension asks for (WAV,
  // FLAC, Ogg Vorbis, Opus, MP3). The service replaces an existing file only once the new one
  // is complete, so a failed save loses nothing; its message carries what the service said
  // about the failure, if anything. Returns, after a save, what the service converted for the
  // format (empty when nothing was, and after a failure).
  // A save stopped by StopSave shows no message: the user asked for it; SaveStopped then tells.
  std::string SaveRecording(const std::string& path);
  bool SaveStopped() const { return saveStopped_; }
  // Asks the save to path that runs on another thread to stop; it then writes nothing. Says
  // nothing when no such save runs (any more).
  void StopSave(const std::string& path);
  // True while a save of the recording runs: it has taken the recording, so the device may be
  // closed and opened afresh.
  bool Saving();

 private:
  // Sends command; on failure shows message and returns false.
  bool Send(const std::string& command, std::string_view message);
  // Sends a status command, leaving its answer in reply_ (emptied on failure).
  bool Query(const std::string& command, std::string_view message);
  double ReplyNumber() const;
  // Sends InputSource to the device; false (the device keeps the default input) when none is
  // chosen or it cannot be used, which a message then says.
  bool ChooseInput();

  MediaService& service_;
  Dialogs& dialogs_;
  RecordingState& state_;
  SoundSources* sources_;
  std::string reply_;
  bool saveStopped_ = false;
};

}  // namespace orvane::recorder
