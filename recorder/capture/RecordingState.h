#pragma once
// The recording state: the values that the recorder's main window, its settings window, the
// programmed-recording timer and the capture procedures share for the whole run. The main
// window owns the one instance and hands it to the others.
//
// Date-times are std::chrono::sys_seconds: a point on the system clock to the whole second
// (Unix time, UTC). The windows convert to local time when they show or read a date-time;
// comparisons with "now" use the same clock truncated to seconds.
#include <chrono>
#include <cstdint>
#include <string>

#include "service/EncodingChoice.h"

namespace orvane::recorder {

struct RecordingState {
  // Format of new recordings; the start values are those used when nothing is stored.
  std::int32_t SampleRate = 11025;  // samples per second: 6000, 8000, 11025, 22050, 44100 or 48000
  std::int16_t ChannelCount = 1;    // 1 = mono, 2 = stereo
  std::int16_t SampleBits = 16;     // bits per sample: 8 or 16

  // What the Statistics box shows: lines separated by "\r\n".
  std::string StatisticsText;

  bool ManualRecording = true;  // false: programmed mode
  // Programmed start and stop; also the start and end of the last manual recording. The
  // main window sets both when it loads.
  std::chrono::sys_seconds StartTime{};
  std::chrono::sys_seconds StopTime{};
  bool ProgrammedActive = false;  // a programmed recording is running
  bool ProgrammedDone = false;    // the programmed recording has ended; it must not start again
  bool PlaybackActive = false;    // the recording is being played back

  bool AutomaticSave = true;  // a programmed recording is saved by itself when it ends
  std::string AutoSaveName;   // file name of the last automatic save

  // Name of the sound server's capture source recordings come from (a microphone, or the
  // monitor of an output); empty = the default input.
  std::string InputSource;

  // Seconds without a peak above -60 dB after which a take stops by itself; 0 = never.
  std::int32_t StopOnSilence = 0;
  // How saved files are encoded: the quality of Ogg Vorbis, Opus and MP3 (0..10) and FLAC's
  // compression level (0..8).
  int LossyQuality = kDefaultQuality;
  int FlacLevel = kDefaultFlacLevel;

  // Path of the MIDI file played while recording; empty = none.
  std::string MidiFileName;

  // A recording saved under the short form of a path with blanks, waiting to get its long
  // name. Never set on file systems without short names.
  std::string PendingLongName;
  std::string PendingShortName;
  bool RenamePending = false;
};

}  // namespace orvane::recorder
