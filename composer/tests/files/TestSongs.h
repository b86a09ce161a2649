#pragma once
// Songs for the file tests.
#include <random>

#include "model/SongModel.h"

namespace orvane::composer::test {

constexpr TrackFlags kAllVisible{true, true, true, true, true, true, true, true};

// Writes a note of length columns (first cell and held cells) with one instrument on all cells.
void PutNote(Song& song, int track, int column, int length, int row, int instrument);

// A well-formed song of random notes, instruments (programs and percussion), tempo and track
// instruments; density is the chance that a column starts a note.
Song RandomSong(std::mt19937& random, double density);

}  // namespace orvane::composer::test
