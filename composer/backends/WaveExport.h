#pragma once
// A song rendered to a WAV file offline, faster than real time: its Standard MIDI File export
// played through the embedded synthesizer's soundfont at 44100 Hz, 16-bit stereo, ending
// kReleaseTailMs after the last note has ended.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/FileResult.h"
#include "model/SongModel.h"

namespace orvane::composer {

constexpr int kWaveSampleRate = 44100;  // Hz
constexpr int kWaveChannels = 2;
constexpr int kReleaseTailMs = 500;  // sound after the last note-off, for its release

// Called now and then with the part rendered so far, 0..1; answering false cancels.
using RenderProgress = std::function<bool(double fraction)>;

// Interleaved stereo samples of midiImage played through the soundfont. Fails with a message
// when the soundfont or the MIDI image cannot be loaded, or when cancelled.
FileResult RenderMidiImage(const std::vector<uint8_t>& midiImage, const std::string& soundFontPath,
                           std::vector<int16_t>& samples, const RenderProgress& progress = {});

// Renders the song's visible tracks and replaces the file at path with the result; whatever was
// at path stays as it was when anything fails. soundFontPath empty means FindSoundFont().
FileResult WriteWaveFile(const Song& song, const TrackFlags& visible, const std::string& path,
                         const std::string& soundFontPath = {},
                         const RenderProgress& progress = {});

}  // namespace orvane::composer
