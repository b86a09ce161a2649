#pragma once
// Whether a file is a Standard MIDI File the synthesizer can play, read through to its end: a
// header chunk (format 0, 1 or 2, at least one track, a time division that is not 0) and as many
// track chunks as the header names, each lying wholly inside the file and made only of whole
// events (with a status byte for every event, read or running). Chunks of other kinds are skipped
// when they lie inside the file; bytes after the last chunk are ignored.
#include <cstdint>
#include <vector>

namespace orvane::recorder {

bool IsPlayableMidiFile(const std::vector<std::uint8_t>& file);

}  // namespace orvane::recorder
