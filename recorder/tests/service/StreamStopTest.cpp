// Every stream of the media service (recording, playback, the sequencer's output) is stopped by
// AudioStream: a stream whose audio thread has wedged costs a stop no more than the stop limit,
// and what its callback reaches is then kept, never freed, for the thread may still call it.
// The wedge is a callback that spins until the test lets it go, on the test sound server's
// default output.
#include "service/AudioStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "service/PortAudioSession.h"

namespace orvane::recorder {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A callback's context that owns its stream, as the service's sessions do.
class Player {
 public:
  // Counts the players freed, so that a test can tell a kept one.
  static inline std::atomic<int> freed{0};

  static AudioStream::Owned<Player> Open(bool wedge) {
    AudioStream::Owned<Player> player(new Player(wedge));
    const PaDeviceIndex device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo* info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (info == nullptr) return nullptr;
    PaStreamParameters output{};
    output.device = device;
    output.channelCount = 1;
    output.sampleFormat = paInt16;
    output.suggestedLatency = info->defaultLowOutputLatency;
    if (player->stream_.Open(nullptr, &output, 44100, paNoFlag, &Player::OnOutput, player.get()) !=
            paNoError ||
        player->stream_.Start() != paNoError) {
      return nullptr;
    }
    return player;
  }

  // Waits until the callback has run; false after `limit`.
  bool WaitUntilCalled(Clock::duration limit) const {
    const auto deadline = Clock::now() + limit;
    while (calls_.load() == 0) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }
  void Release() { released_.store(true); }
  AudioStream& Stream() { return stream_; }
  const AudioStream& Stream() const { return stream_; }
  void Stop() { stream_.Abort(); }

 private:
  friend struct AudioStream::Disposer<Player>;
  explicit Player(bool wedge) : wedged_(wedge) {}
  ~Player() { ++freed; }

  static int OnOutput(const void*, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void* self) {
    auto* player = static_cast<Player*>(self);
    std::fill_n(static_cast<short*>(output), frames, short{0});
    player->calls_.fetch_add(1);
    // No cancellation point in the loop: the audio library cannot end the thread either.
    while (player->wedged_ && !player->released_.load()) std::this_thread::yield();
    return paContinue;
  }

  const bool wedged_;
  std::atomic<bool> released_{false};
  std::atomic<int> calls_{0};
  AudioStream stream_;
};

struct StopCase {
  const char* name;
  bool (*stop)(AudioStream&);
};

class AudioStreamStop : public testing::TestWithParam<StopCase> {
 protected:
  PortAudioSession audio_;
};

TEST_P(AudioStreamStop, ReturnsAtOnceFromARunningCallback) {
  ASSERT_TRUE(audio_.Ok());
  auto player = Player::Open(false);
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->WaitUntilCalled(10s));
  EXPECT_TRUE(player->Stream().Active());
  EXPECT_TRUE(GetParam().stop(player->Stream()));
  EXPECT_FALSE(player->Stream().LeftBehind());
  EXPECT_FALSE(player->Stream().Active());
  const int freed = Player::freed.load();
  player.reset();
  EXPECT_EQ(Player::freed.load(), freed + 1) << "a stopped player is freed";
}

TEST_P(AudioStreamStop, LeavesAWedgedCallbackBehindAtTheLimitAndKeepsItsContext) {
  ASSERT_TRUE(audio_.Ok());
  auto player = Player::Open(true);
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->WaitUntilCalled(10s));
  Player* const wedged = player.get();
  const auto start = Clock::now();
  EXPECT_FALSE(GetParam().stop(player->Stream()));
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, AudioStream::kStopLimit);
  EXPECT_LT(waited, AudioStream::kStopLimit + 3s);
  EXPECT_TRUE(player->Stream().LeftBehind());
  EXPECT_FALSE(GetParam().stop(player->Stream())) << "later stops say the same, at once";
  const int freed = Player::freed.load();
  player.reset();
  EXPECT_EQ(Player::freed.load(), freed) << "the wedged thread still holds the player";
  // The kept player is still there for the callback that now returns.
  wedged->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AudioStreamStop,
    testing::Values(StopCase{"AfterTheBuffersUnderWay", [](AudioStream& s) { return s.Stop(); }},
                    StopCase{"AtOnce", [](AudioStream& s) { return s.Abort(); }}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane::recorder
