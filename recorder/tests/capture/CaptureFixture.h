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
    state_.SampleRate = 11025;
    state_.ChannelCount = 1;
    state_.SampleBits = 16;
    state_.ManualRecording = false;
  }

  ScriptedMediaService service_;
  RecordingDialogs dialogs_{&service_};
  RecordingState state_;
  Capture capture_{service_, dialogs_, state_};
};

}  // namespace orvane::recorder::test
