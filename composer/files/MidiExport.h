#pragma once
// Standard MIDI File export (.mid): format 1, 48 ticks per quarter note, one column = a sixteenth
// note = 12 ticks. Chunk 1 holds the tempo and a 4/4 time signature; chunks 2..9 hold tracks
// 0..7 on MIDI channels 0..7, percussion notes on channel 10 (status 0x99). Every chunk ends at
// column E = last used column of the visible tracks + 1; a hidden track's chunk holds only its
// end of track.
#include <cstdint>
#include <string>
#include <vector>

#include "model/FileResult.h"
#include "model/SongModel.h"

namespace orvane::composer {

// The file's bytes. Tempo is taken within 20..300 beats per minute.
std::vector<uint8_t> BuildMidiImage(const Song& song, const TrackFlags& visible);

// Replaces the file at path with the export; an earlier file stays intact when writing fails.
FileResult WriteMidiFile(const Song& song, const TrackFlags& visible, const std::string& path);

}  // namespace orvane::composer
