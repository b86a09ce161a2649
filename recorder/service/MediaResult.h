#pragma once
// Result codes of the media commands. 0 is success; every failure has its own non-zero code, so a
// caller that only tests for zero and a reader of a console log both get what they need.

#include <cstddef>

namespace orvane::recorder {

// The longest command the service and the console take, in bytes (without the line's end).
inline constexpr std::size_t kMaxCommandBytes = 64 * 1024;

enum class MediaResult : int {
  kOk = 0,
  kUnrecognizedCommand = 1,  // the words do not make a known command
  kBadNumber = 2,            // a number is missing, malformed or out of range
  kUnknownDevice = 3,        // no open device has this alias
  kAliasInUse = 4,           // a device with this alias (or of this kind) is already open
  kUnsupportedByDevice = 5,  // the device has no such command, e.g. "record" on a sequencer
  kInconsistentFormat = 6,   // not 8/16-bit mono/stereo PCM, numbers that disagree, or a rate
                             // the audio system refuses
  kBusy = 7,                 // the device is recording, or holds samples of another format
  kNoAudioInput = 8,         // no sound input can be opened
  kNoAudioOutput = 9,        // no sound output can be opened
  kAudioFailure = 10,        // the audio system refused to open or start a stream, or a stream
                             // failed (or, waited for, stalled) before its end; what a
                             // recording held up to then is kept
  kFileUnreadable = 11,      // a file to open is missing or cannot be read
  kNotMidiFile = 12,         // the file is not a Standard MIDI File
  kNoSoundFont = 13,         // no General MIDI soundfont was found
  kSynthFailure = 14,        // the synthesizer could not be created
  kSaveFailed = 15,          // the file could not be written; any earlier file is intact
  kBadFileName = 16,         // a file name that cannot be a path (empty, NUL inside)
  kSpoolFailed = 17,         // the recording's spool file could not be created or written (a
                             // full disk); the recording stops, what was stored is kept
  kOutOfMemory = 18,
  kInternalError = 19,
  kWaitWithoutEnd = 20,     // "wait" for something that cannot end by itself: "record" without
                            // "to", or a sequencer playing into a capture that is not recording
  kNotReplaceable = 21,     // a save's path names something other than the user's writable
                            // regular file (a folder, device, pipe, a read-only file); left as is
  kCommandTooLong = 22,     // a command line longer than kMaxCommandBytes; not carried out
  kBadSourceName = 23,      // an input source name no sound server gives (with a double
                            // quote, a backslash or a control character)
  kFormatUnavailable = 24,  // the save's file format is one the installed libsndfile cannot
                            // write; nothing is written
  kSaveStopped = 25,        // the save was stopped by "stop save" before it was complete;
                            // nothing is written, any earlier file is intact
  kNotRecording = 26,       // "pause" or "resume" of a device that is not recording
};

inline int ToCode(MediaResult result) { return static_cast<int>(result); }

}  // namespace orvane::recorder
