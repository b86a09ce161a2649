#pragma once
// The stored encoding choices, in section "StartUp" beside the format keys:
//
// | key            | state        | accepted | default |
// | "LossyQuality" | LossyQuality | 0..10    | 5       |
// | "FlacLevel"    | FlacLevel    | 0..8     | 5       |
//
// A missing key, a value that is not a whole number and one out of range read as the default.
#include "app/SettingsStore.h"
#include "capture/RecordingState.h"

namespace orvane::recorder {

void ReadStoredQuality(SettingsStore& store, RecordingState& state);
void WriteStoredQuality(SettingsStore& store, const RecordingState& state);

}  // namespace orvane::recorder
