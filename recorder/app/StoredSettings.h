#pragma once
// The recorder's stored settings: application "Orvane Quenlo", section "StartUp".
//
// | key                 | state          | accepted                     | default          |
// | "Rate"              | SampleRate     | 1..536870911 samples/s       | 11025            |
// | "Channels"          | ChannelCount   | 1 or 2                       | 1                |
// | "Resolution"        | SampleBits     | 8 or 16                      | 16               |
// | "WaveFileName"      | AutoSaveName   | no double quote or control character |
// DefaultWaveFileName() | | "WaveAutomaticSave" | AutomaticSave  | True/False in any case, or a
// whole number (0 = false) | True | | "Input"             | InputSource    | any text: a capture
// source's name | empty (the default input) |
//
// A missing key, a value that is not a whole number where one is expected and a value outside
// the accepted range all read as the default. The highest rate keeps bytes per second (4 x rate
// at 16-bit stereo) within 32 bits.
#include <string>

#include "app/SettingsStore.h"
#include "capture/RecordingState.h"

namespace orvane::recorder {

inline constexpr char kStartUpSection[] = "StartUp";

// "C:\Radio.wav" on Windows; elsewhere Radio.wav in the user's music folder, or in the home
// folder when there is no music folder.
std::string DefaultWaveFileName();

// Reads the keys in the order of the table into state, all but "Input", then the encoding keys
// of StoredQuality.
void ReadStoredSettings(SettingsStore& store, RecordingState& state);
// Reads "Input" into state. Once at start: from then on the input is the user's choice, which a
// Reset or Settings click keeps.
void ReadStoredInput(SettingsStore& store, RecordingState& state);
// Writes the keys in the same order (the caller flushes the store).
// StopOnSilence from "StopOnSilence" (0 when missing or not a number of seconds); like the
// input, read once at start and kept over Reset and Settings.
void ReadStoredStopOnSilence(SettingsStore& store, RecordingState& state);
void WriteStoredSettings(SettingsStore& store, const RecordingState& state);

}  // namespace orvane::recorder
