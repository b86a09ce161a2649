/*
 * Keeps the fill as the difference of two running indices, each stored by one side only; the mask
 * turns an index into a place in the buffer. Each side copies first and then publishes its index.
 */
#include "service/SampleRing.h"

#include <algorithm>
#include <cstring>

namespace orvane::recorder {

namespace {

std::size_t RoundUpToPowerOfTwo(std::size_t value) {
  std::size_t result = 1;
  while (result < value) result <<= 1;
  return result;
}

}  // namespace

SampleRing::SampleRing(std::size_t minimumBytes)
    : buffer_(RoundUpToPowerOfTwo(std::max<std::size_t>(minimumBytes, 16))),
      mask_(buffer_.size() - 1) {}

// With 16 bytes, write 30 and read 20, 6 bytes are free; 4 new bytes start at 14, so 2 go to the
// end and 2 to the front.
bool SampleRing::Write(const void* data, std::size_t bytes) {
  const std::size_t write = writeIndex_.load(std::memory_order_relaxed);
  const std::size_t read = readIndex_.load(std::memory_order_acquire);
  if (buffer_.size() - (write - read) < bytes) return false;
  const std::size_t start = write & mask_;
  const std::size_t first = std::min(bytes, buffer_.size() - start);
  const auto* source = static_cast<const std::uint8_t*>(data);
  std::memcpy(buffer_.data() + start, source, first);
  std::memcpy(buffer_.data(), source + first, bytes - first);
  writeIndex_.store(write + bytes, std::memory_order_release);
  return true;
}

std::size_t SampleRing::Read(void* data, std::size_t maxBytes) {
  const std::size_t read = readIndex_.load(std::memory_order_relaxed);
  const std::size_t write = writeIndex_.load(std::memory_order_acquire);
  const std::size_t bytes = std::min(maxBytes, write - read);
  const std::size_t start = read & mask_;
  const std::size_t first = std::min(bytes, buffer_.size() - start);
  auto* target = static_cast<std::uint8_t*>(data);
  std::memcpy(target, buffer_.data() + start, first);
  std::memcpy(target + first, buffer_.data(), bytes - first);
  // Released only after the copy, or the producer could overwrite bytes still being read.
  readIndex_.store(read + bytes, std::memory_order_release);
  return bytes;
}

// For the producer the fill can only be overstated, so WriteAvailable never promises too much
// room.
std::size_t SampleRing::ReadAvailable() const {
  return writeIndex_.load(std::memory_order_acquire) - readIndex_.load(std::memory_order_acquire);
}

std::size_t SampleRing::WriteAvailable() const { return buffer_.size() - ReadAvailable(); }

}  // namespace orvane::recorder
