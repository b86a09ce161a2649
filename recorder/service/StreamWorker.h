#pragma once
// The thread beside an audio stream that moves its frames between the stream's ring and the
// spool file, woken now and then rather than by the callback (a callback must never wait on a
// lock). The session that owns it finishes it once its stream has stopped, so that the thread
// never outlives what it works on.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace orvane::recorder {

class StreamWorker {
 public:
  StreamWorker() = default;
  // Finishes the thread as Finish does.
  ~StreamWorker() { Finish(); }

  StreamWorker(const StreamWorker&) = delete;
  StreamWorker& operator=(const StreamWorker&) = delete;

  // Runs `loop` on the thread; once only. The loop waits between its rounds with Wait.
  template <class Loop>
  void Start(Loop loop) {
    thread_ = std::thread(std::move(loop));
  }
  // On the thread: waits `period`, or less once Finish is called; true when it was.
  bool Wait(std::chrono::milliseconds period);
  // Tells the thread to finish and waits until it has; nothing when it was never started.
  void Finish();

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finishing_ = false;
};

}  // namespace orvane::recorder
