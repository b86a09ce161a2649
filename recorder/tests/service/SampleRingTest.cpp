/*
 * Checks the ring buffer first on one thread, with sizes chosen to wrap and to overfill it, then
 * with a producer and a consumer running at once.
 */
#include "service/SampleRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace orvane::recorder {
namespace {

TEST(SampleRing, KeepsOrderAcrossTheWrapAndRefusesWhatDoesNotFit) {
  SampleRing ring(16);
  ASSERT_EQ(ring.Capacity(), 16u);
  const std::uint8_t first[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_TRUE(ring.Write(first, 12));
  EXPECT_FALSE(ring.Write(first, 5));  // all or nothing: 4 bytes free
  std::uint8_t out[16] = {};
  ASSERT_EQ(ring.Read(out, 10), 10u);
  const std::uint8_t second[10] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  // 2 bytes are still unread, so 14 are free. Having taken 12 bytes, the ring has 4 places before
  // its end, and the other 6 bytes go to its start.
  ASSERT_TRUE(ring.Write(second, 10));  // wraps round the end of the buffer
  ASSERT_EQ(ring.Read(out, 16), 12u);
  const std::uint8_t expected[12] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out[i], expected[i]) << i;
  EXPECT_EQ(ring.ReadAvailable(), 0u);
}

TEST(SampleRing, HandsEveryByteFromOneThreadToAnotherInOrder) {
  SampleRing ring(1024);
  // A multiple of 7, so the producer's last block ends exactly at the count.
  constexpr std::uint32_t kCount = 7 * 30000;
  std::thread producer([&] {
    std::uint32_t next = 0;
    while (next < kCount) {
      const std::uint32_t block[7] = {next,     next + 1, next + 2, next + 3,
                                      next + 4, next + 5, next + 6};
      // A refused block leaves `next` alone and is tried again whole, so a full ring loses and
      // repeats nothing.
      if (ring.Write(block, sizeof block)) next += 7;
    }
  });
  std::vector<std::uint32_t> received;
  std::uint8_t buffer[4 * 64];
  // Holds bytes until a whole 4-byte number is there, so a read may end anywhere.
  std::vector<std::uint8_t> pending;
  while (received.size() < kCount) {
    const std::size_t got = ring.Read(buffer, sizeof buffer);
    pending.insert(pending.end(), buffer, buffer + got);
    while (pending.size() >= 4) {
      std::uint32_t value;
      std::memcpy(&value, pending.data(), 4);
      received.push_back(value);
      pending.erase(pending.begin(), pending.begin() + 4);
    }
  }
  // Joined before the assertions: a failing ASSERT returns at once, and destroying a joinable
  // thread ends the program.
  producer.join();
  for (std::uint32_t i = 0; i < received.size(); ++i) ASSERT_EQ(received[i], i);
}

}  // namespace
}  // namespace orvane::recorder
