#pragma once
// Fixed tables of the composer: note names per row, instrument box texts, track colours.
#include <array>
#include <string>

#include "model/SongModel.h"

namespace orvane::composer {

struct Rgb {
  int Red = 0, Green = 0, Blue = 0;
  bool operator==(const Rgb&) const = default;
};

// 128 names, one per row: row 0 "10G", row 67 "5C", row 127 "0C".
const std::array<std::string, kRowCount>& NoteNames();

// True for rows whose name ends in "#"; the board shades them.
bool IsSharpRow(int row);

// The 175 instrument box texts, "<index> <name>": 0..127 General MIDI programs in program
// order, 128..174 percussion keys 35..81. The index order is stored in song files.
const std::array<std::string, kInstrumentCount>& InstrumentList();

// Colour of track t's buttons and of its notes while it is the edit track.
Rgb TrackColor(int track);
// Pale colour in which notes of the other tracks are drawn.
Rgb TrackLightColor(int track);

}  // namespace orvane::composer
