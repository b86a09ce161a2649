#pragma once
// Runs PlaybackEngine::Run on a thread of its own, so that the column deadlines never wait for
// the window. None of its calls blocks for longer than it takes to start or end a thread:
// a new Play ends the previous playback at once (its note-offs first) on the new thread before
// the new playback begins, instead of waiting for its final wait here.
#include <functional>
#include <memory>
#include <thread>

#include "midi/PlaybackEngine.h"
#include "midi/PlaybackRequests.h"

namespace orvane::composer {

class PlaybackObserver;

class PlaybackThread {
 public:
  // threadStart, when given, runs first on every playback thread (e.g. to raise its priority).
  explicit PlaybackThread(PlaybackEngine& engine, std::function<void()> threadStart = {})
      : engine_(engine), threadStart_(std::move(threadStart)) {}
  PlaybackThread(const PlaybackThread&) = delete;
  PlaybackThread& operator=(const PlaybackThread&) = delete;
  ~PlaybackThread();  // EndNow, then Join

  // Starts a playback; observer (may be null) is called on the playback thread and must
  // outlive it.
  void Play(PlaybackObserver* observer);
  // The Stop button: one more column, the final wait, the note-offs.
  void Stop();
  // Ends the playback at once: no further column or wait, the note-offs are sent.
  void EndNow();
  // Waits until every playback started has returned. After EndNow this takes milliseconds;
  // afterwards nothing more is sent, so the output may be closed.
  void Join();

 private:
  PlaybackEngine& engine_;
  std::function<void()> threadStart_;
  std::shared_ptr<PlaybackRequests> requests_;  // of the latest playback
  std::thread current_;
};

}  // namespace orvane::composer
