#include "midi/PlaybackThread.h"

#include <utility>

namespace orvane::composer {

PlaybackThread::~PlaybackThread() {
  EndNow();
  Join();
}

void PlaybackThread::Play(PlaybackObserver* observer) {
  EndNow();
  auto requests = std::make_shared<PlaybackRequests>();
  Requests = requests;
  // The engine runs one playback at a time; the previous one returns within milliseconds
  // after EndNow, and joining it here keeps the window's thread free.
  Current = std::thread([this, previous = std::move(Current), requests, observer]() mutable {
    if (ThreadStart) ThreadStart();
    if (previous.joinable()) previous.join();
    Engine.Run(*requests, observer);
  });
}

void PlaybackThread::Stop() {
  if (Requests) Requests->Stop = true;
}

void PlaybackThread::EndNow() {
  if (!Requests) return;
  Requests->EndNow = true;
  Engine.Wake();
}

void PlaybackThread::Join() {
  if (Current.joinable()) Current.join();
}

}  // namespace orvane::composer
