// A sound server that hangs wedges the audio thread of every stream playing to it, and stopping
// such a stream never returns by itself. The playback and the sequencer's output, like the
// recording, then stop after the stop limit with an audio failure, and the service goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/AudioStream.h"
#include "service/DeadlineRun.h"
#include "service/MediaResult.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct HangingCase {
  const char* name;
  // Starts the stream to stop; returns the command that stops it.
  std::string (*start)(MediaService& service, const ScratchFolder& folder);
};

class ServiceStopOnAHangingServer : public testing::TestWithParam<HangingCase> {
 protected:
  ScratchFolder folder_;
  PrivateSoundServer server_;
  AudioMediaService service_;
};

TEST_P(ServiceStopOnAHangingServer, ReturnsAtTheStopLimitWithAnAudioFailure) {
  ASSERT_TRUE(server_.Ready());
  const std::string stop = GetParam().start(service_, folder_);
  // The stream runs on the server before it hangs.
  std::this_thread::sleep_for(300ms);
  server_.Pause();
  const auto start = Clock::now();
  auto answer = std::make_shared<std::promise<int>>();
  std::future<int> code = answer->get_future();
  std::thread([this, stop, answer] { answer->set_value(Code(service_, stop)); }).detach();
  const bool returned = code.wait_for(AudioStream::kStopLimit + 5s) == std::future_status::ready;
  const auto waited = Clock::now() - start;
  // A stop that hangs is released with the server, so that the test ends either way.
  server_.Resume();
  if (!returned) code.wait();
  ASSERT_TRUE(returned) << "\"" << stop << "\" hung with the server";
  EXPECT_EQ(code.get(), ToCode(MediaResult::kAudioFailure));
  EXPECT_GE(waited, AudioStream::kStopLimit);
  EXPECT_EQ(Code(service_, "close all"), 0);
  // With the server back the stop left behind completes; until then its stream may still call
  // into what the service frees when it goes.
  const auto deadline = Clock::now() + 20s;
  while (WorkLeftRunning() != 0 && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(WorkLeftRunning(), 0) << "the stop left behind never completed";
}

INSTANTIATE_TEST_SUITE_P(
    Streams, ServiceStopOnAHangingServer,
    testing::Values(HangingCase{"Playback",
                                [](MediaService& service, const ScratchFolder&) {
                                  Send(service, "open new type waveaudio alias capture");
                                  Send(service, kStereo44100);
                                  Send(service, "set capture time format ms");
                                  Send(service, "record capture to 2000 wait");
                                  Send(service, "play capture from 0");
                                  return std::string("stop capture");
                                }},
                    HangingCase{"SequencerOutput",
                                [](MediaService& service, const ScratchFolder& folder) {
                                  constexpr int kChurchOrgan = 19;
                                  WriteBytes(folder / "song.mid",
                                             SingleNoteMidi(kChurchOrgan, -1, 9600));
                                  Send(service, "open \"" + (folder / "song.mid").string() +
                                                    "\" type sequencer alias midi");
                                  WaitUntilReady(service, "midi");
                                  Send(service, "play midi");
                                  return std::string("stop midi");
                                }}),
    [](const testing::TestParamInfo<HangingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane::recorder::test
