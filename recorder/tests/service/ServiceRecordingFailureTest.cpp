// A recording that fails on its own (its sound server dies, its spool's disk fills, its stream
// goes quiet while the audio libraries report errors) is reported by the next status and the
// next stop, commands that the windows send without "wait"; what was stored up to the failure
// stays and can be saved. A stream that is only quiet (a hanging server) or only noisy (an error
// while sound comes in) goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/LibraryMessages.h"
#include "service/MediaResult.h"
#include "service/RecordingSession.h"
#include "support/FileSizeLimit.h"

namespace orvane::recorder::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct FailureCase {
  const char* name;
  MediaResult expected;
  // Makes the running recording fail, given its sound server; returns what must live on
  // until the recording is saved.
  std::function<std::shared_ptr<void>(PrivateSoundServer&)> fail;
};

// Resumes a paused server when it goes.
std::shared_ptr<void> ResumeLater(PrivateSoundServer& server) {
  return std::shared_ptr<void>(&server,
                               [](void* s) { static_cast<PrivateSoundServer*>(s)->Resume(); });
}

// A 44100 Hz stereo recording, lengths in samples, running on a sound server of its own, past
// its first fifth of a second.
class RecordingOnItsOwnServer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Ready());
    service_.SetSpoolFolder((folder_ / "spool").string());
    Send(service_, "open new type waveaudio alias capture");
    Send(service_, kStereo44100);
    Send(service_, "set capture time format samples");
    Send(service_, "record capture");
    // A fresh server's monitor may deliver its first sound late.
    const auto started = Clock::now();
    while (std::stoll(Send(service_, "status capture length")) < 44100 / 5) {
      ASSERT_LT(Clock::now() - started, kSoundDeadline) << "the recording hears nothing";
      std::this_thread::sleep_for(50ms);
    }
  }

  ScratchFolder folder_;
  AudioMediaService service_;
  PrivateSoundServer server_;
};

class ServiceRecordingFailure : public RecordingOnItsOwnServer,
                                public testing::WithParamInterface<FailureCase> {};

TEST_P(ServiceRecordingFailure, IsReportedByTheNextStatusAndStopAndKeepsWhatWasStored) {
  AudioMediaService& service = service_;
  std::shared_ptr<void> cause = GetParam().fail(server_);

  // The windows' timer asks for the mode every 200 ms. A quiet stream is noticed after the
  // silence limit and may then take the stop limit to stop.
  const auto patience = RecordingSession::kSilentFailureLimit + RecordingSession::kStopLimit + 3s;
  int code = 0;
  std::string mode;
  const auto start = Clock::now();
  while (Clock::now() - start < patience) {
    mode.clear();
    code = service.SendString("status capture mode", &mode);
    if (code != 0 || mode != "recording") break;
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_EQ(code, ToCode(GetParam().expected)) << "mode " << mode;
  const std::int64_t length = std::stoll(Send(service, "status capture length"));
  EXPECT_EQ(Send(service, "status capture mode"), "stopped");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(std::stoll(Send(service, "status capture length")), length) << "still growing";
  EXPECT_EQ(Code(service, "stop capture"), ToCode(GetParam().expected));
  EXPECT_EQ(Code(service, "stop capture"), 0) << "reported once";

  EXPECT_GT(length, 44100 / 10);
  cause.reset();
  const auto wav = folder_ / "kept.wav";
  Send(service, "save capture " + wav.string());
  WavData data;
  ASSERT_TRUE(ReadWav(wav, &data));
  EXPECT_EQ(data.frames, length) << "the length counts only stored frames";
}

INSTANTIATE_TEST_SUITE_P(
    Causes, ServiceRecordingFailure,
    testing::Values(FailureCase{"SoundServerDies", MediaResult::kAudioFailure,
                                [](PrivateSoundServer& server) {
                                  server.Kill();
                                  return std::shared_ptr<void>();
                                }},
                    // About 0.6 s of 44100 Hz stereo.
                    FailureCase{"SpoolDiskFills", MediaResult::kSpoolFailed,
                                [](PrivateSoundServer&) {
                                  auto limit = std::make_shared<FileSizeLimit>(100 * 1024);
                                  return std::shared_ptr<void>(limit);
                                }},
                    // What a server that dies under a wedged audio thread looks like: no more
                    // input, and the libraries complaining.
                    FailureCase{"QuietWhileTheLibrariesReportErrors", MediaResult::kAudioFailure,
                                [](PrivateSoundServer& server) {
                                  server.Pause();
                                  NoteLibraryMessage("test: the sound server went away", true);
                                  return ResumeLater(server);
                                }}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The window's meter reads the level many times a second: the failure that ends the recording is
// left for the status that reports it (and its message).
TEST_F(RecordingOnItsOwnServer, LevelReadsLeaveTheFailureForTheNextStatus) {
  constexpr rlim_t kLimit = 100 * 1024;  // about 0.6 s of 44100 Hz stereo
  FileSizeLimit limit(kLimit);
  const auto spoolFull = [this] {
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "spool")) {
      if (entry.is_regular_file() && entry.file_size() >= kLimit) return true;
    }
    return false;
  };
  const auto start = Clock::now();
  while (!spoolFull()) {
    ASSERT_LT(Clock::now() - start, kSoundDeadline) << "the spool never filled";
    EXPECT_EQ(Code(service_, "status capture level"), 0);
    std::this_thread::sleep_for(20ms);
  }
  // The writer gives up at once when the spool refuses; the reads after it see the recording end.
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(Code(service_, "status capture level"), 0) << i;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(Code(service_, "status capture mode"), ToCode(MediaResult::kSpoolFailed));
  EXPECT_EQ(Send(service_, "status capture level"), "0") << "stopped by the failure";
}

struct GoesOnCase {
  const char* name;
  // Does something to the running recording, given its sound server; returns what must live
  // on until the recording is stopped.
  std::function<std::shared_ptr<void>(PrivateSoundServer&)> disturb;
};

class ServiceRecordingGoesOn : public RecordingOnItsOwnServer,
                               public testing::WithParamInterface<GoesOnCase> {};

TEST_P(ServiceRecordingGoesOn, PastTheSilenceLimit) {
  AudioMediaService& service = service_;
  std::shared_ptr<void> disturbance = GetParam().disturb(server_);
  const auto until = Clock::now() + RecordingSession::kSilentFailureLimit + 800ms;
  while (Clock::now() < until) {
    ASSERT_EQ(Send(service, "status capture mode"), "recording");
    std::this_thread::sleep_for(200ms);
  }
  disturbance.reset();
  EXPECT_EQ(Code(service, "stop capture"), 0);
  EXPECT_GT(std::stoll(Send(service, "status capture length")), 0);
}

INSTANTIATE_TEST_SUITE_P(Disturbances, ServiceRecordingGoesOn,
                         testing::Values(
                             // A hanging server may come back.
                             GoesOnCase{"QuietWithoutErrors",
                                        [](PrivateSoundServer& server) {
                                          server.Pause();
                                          return ResumeLater(server);
                                        }},
                             GoesOnCase{"ErrorsWhileSoundComesIn",
                                        [](PrivateSoundServer&) {
                                          NoteLibraryMessage("test: something unrelated failed",
                                                             true);
                                          return std::shared_ptr<void>();
                                        }}),
                         [](const testing::TestParamInfo<GoesOnCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace orvane::recorder::test
