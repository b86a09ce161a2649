#pragma once
// A lock-free ring of bytes for exactly one producer thread and one consumer thread, so that an
// audio callback can hand sound to a worker thread (or take it from one) without ever waiting.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane::recorder {

class SampleRing {
 public:
  // The capacity is `minimumBytes` rounded up to a power of two.
  explicit SampleRing(std::size_t minimumBytes);

  SampleRing(const SampleRing&) = delete;
  SampleRing& operator=(const SampleRing&) = delete;

  // Producer: stores all `bytes` bytes, or nothing (false) when they do not fit.
  bool Write(const void* data, std::size_t bytes);
  // Consumer: takes up to `maxBytes` bytes; returns how many were taken.
  std::size_t Read(void* data, std::size_t maxBytes);

  std::size_t ReadAvailable() const;
  std::size_t WriteAvailable() const;
  std::size_t Capacity() const { return buffer_.size(); }

 private:
  std::vector<std::uint8_t> buffer_;
  std::size_t mask_;
  // Both indices only grow; their difference is the fill.
  alignas(64) std::atomic<std::size_t> writeIndex_{0};
  alignas(64) std::atomic<std::size_t> readIndex_{0};
};

}  // namespace orvane::recorder
