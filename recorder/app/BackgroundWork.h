#pragma once
// Work that may take longer than a frame (writing a long recording to disk) runs on a worker
// thread while the GUI thread goes on with its events (timers among them). The user's input
// waits until it is done; after half a second an application-modal progress box with `label`
// shows that something goes on, and takes the input instead. The work must not touch widgets.
#include <atomic>
#include <functional>
#include <thread>

#include <QElapsedTimer>
#include <QString>

namespace orvane::recorder {

inline constexpr int kProgressDelayMs = 500;

struct BackgroundWork {
  std::function<void()> work;  // on the worker thread
  // The progress box's Cancel asks the work to stop by calling this (on the GUI thread) once;
  // the box then waits for the work to end. None: the box has no Cancel.
  std::function<void()> stop;
  // Called on the GUI thread, again and again, before its events go on: true once the work has
  // taken what later events could change (a save, the recording it writes). None: at once.
  std::function<bool()> underWay;
};

// The work started apart from the wait for it, so that a timer's handler can start it and
// return while the events go on: the worker starts at once, and the constructor returns once
// the work is under way.
class BackgroundRun {
 public:
  explicit BackgroundRun(BackgroundWork job);
  // Waits for the work when Finish did not.
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  // Goes on with the events until the work has ended, with the progress box once half a
  // second has passed since the start; true when the user asked the work to stop.
  bool Finish(const QString& label);

 private:
  bool Done() const { return done_.load(std::memory_order_acquire); }

  BackgroundWork job_;
  std::atomic<bool> done_{false};
  QElapsedTimer elapsed_;
  std::thread worker_;
};

// True when the user asked the work to stop.
bool RunInBackground(const QString& label, const BackgroundWork& job);

inline void RunInBackground(const QString& label, const std::function<void()>& work) {
  RunInBackground(label, BackgroundWork{work, {}, {}});
}

}  // namespace orvane::recorder
