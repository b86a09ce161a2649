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
  requests_ = requests;
  // The engine runs one playback at a time; the previous one returns within milliseconds
  // after EndNow, and joining it here keeps the window's thread free.
  current_ = std::thread([this, previous = std::move(current_), requests, observer]() mutable {
    if (threadStart_) threadStart_();
    if (previous.joinable()) previous.join();
    engine_.Run(*requests, observer);
  });
}

void PlaybackThread::Stop() {
  if (requests_) requests_->Stop = true;
}

void PlaybackThread::EndNow() {
  if (!requests_) return;
  requests_->EndNow = true;
  engine_.Wake();
}

void PlaybackThread::Join() {
  if (current_.joinable()) current_.join();
}

}  // namespace orvane::composer
