#pragma once
// The capture procedures wired to a scripted service and recording dialogs, on a state with
// 16-bit mono at 11025 samples per second, programmed mode and no MIDI file.
#include <gtest/gtest.h>

#include "capture/Capture.h"
#include "capture/RecordingState.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedMediaService.h"

namespace orvane::recorder::test {

class CaptureFixture {
 protected:
  CaptureFixture() {
    state.SampleRate = 11025;
    state.ChannelCount = 1;
    state.SampleBits = 16;
    state.ManualRecording = false;
  }

  ScriptedMediaService service;
  RecordingDialogs dialogs{&service};
  RecordingState state;
  Capture capture{service, dialogs, state};
};

}  // namespace orvane::recorder::test
