#pragma once
// Songs for the file tests.
#include <random>

#include "model/SongModel.h"

namespace orvane::composer::test {

constexpr TrackFlags kAllVisible{true, true, true, true, true, true, true, true};

// A well-formed song of random notes, instruments (programs and percussion), tempo and track
// instruments; density is the chance that a column starts a note.
Song RandomSong(std::mt19937& random, double density);

}  // namespace orvane::composer::test
