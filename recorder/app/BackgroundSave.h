#pragma once
// A save of the recording on a worker thread, with the capture objects and messages it needs
// for as long as it runs: the automatic save of a programmed stop outlives the tick that began
// it.
#include <optional>
#include <string>

#include "app/BackgroundWork.h"
#include "app/DeferredMessages.h"
#include "capture/Capture.h"
#include "capture/RecordingState.h"
#include "service/MediaService.h"

namespace orvane::recorder {

struct BackgroundSave {
  BackgroundSave(MediaService& service, RecordingState& state, std::string file)
      : path(std::move(file)), worker(service, messages, state), asker(service, quiet, state) {}

  // Returns once the save has taken the recording: a programmed start in the next tick may
  // then open a fresh device.
  void Start() {
    BackgroundWork job;
    job.work = [this] { converted = worker.SaveRecording(path); };
    job.stop = [this] { asker.StopSave(path); };
    job.underWay = [this] { return asker.Saving(); };
    run.emplace(std::move(job));
  }
  // True when the user stopped the save.
  bool Finish() {
    run->Finish("Saving the recording...");
    return worker.SaveStopped();
  }

  std::string path;
  DeferredMessages messages;
  // Its own capture object: the worker's may be half-way through the save's reply.
  DeferredMessages quiet;
  Capture worker;
  Capture asker;
  std::string converted;
  // What the programmed stop reported, told with the save's notice.
  DeferredMessages stopFailures;
  std::optional<BackgroundRun> run;
};

}  // namespace orvane::recorder
