// A recording past what a WAV file's 32-bit sizes hold (6 h 45 min of 44100 Hz 16-bit stereo,
// reached overnight) is saved as RF64 and reads back at its full length; shorter ones stay plain
// WAV. The long recording is a sparse spool, so it costs no disk until it is saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "ServiceTestSupport.h"
#include "service/SpoolFile.h"
#include "service/SpoolRecovery.h"

namespace orvane::recorder::test {
namespace {

// A spool left behind in `folder`, its samples `dataBytes` bytes of zeros that take no disk,
// with one marked frame at `markedFrame` (1000, 2000 in 16-bit stereo).
std::filesystem::path SparseSpool(const ScratchFolder& folder, std::uint64_t dataBytes,
                                  std::uint64_t markedFrame) {
  std::array<char, SpoolFile::kHeaderBytes> header{};
  {
    const PcmFormat stereo{2, 16, 44100};
    auto spool = SpoolFile::Create(folder.Path().string(), stereo);
    std::ifstream(spool->Path(), std::ios::binary).read(header.data(), header.size());
  }
  const auto path = folder / "left-over";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  EXPECT_GE(fd, 0);
  const unsigned char mark[4] = {0xE8, 0x03, 0xD0, 0x07};
  EXPECT_EQ(pwrite(fd, header.data(), header.size(), 0), static_cast<ssize_t>(header.size()));
  EXPECT_EQ(pwrite(fd, mark, sizeof mark, static_cast<off_t>(header.size() + markedFrame * 4)), 4);
  EXPECT_EQ(ftruncate(fd, static_cast<off_t>(header.size() + dataBytes)), 0);
  close(fd);
  return path;
}

std::string FirstBytes(const std::filesystem::path& path, std::size_t count) {
  std::string bytes(count, '\0');
  std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(count));
  return bytes;
}

struct SizeCase {
  const char* name;
  std::uint64_t frames;
  const char* magic;
  int major;
};

class LongRecordingSave : public testing::TestWithParam<SizeCase> {};

TEST_P(LongRecordingSave, KeepsItsLengthInTheRightContainer) {
  const SizeCase& c = GetParam();
  ScratchFolder folder;
  const std::uint64_t marked = c.frames - 10;
  const auto spool = SparseSpool(folder, c.frames * 4, marked);
  const auto wav = folder / "long.wav";
  ASSERT_EQ(SaveLeftOverSpool(spool.string(), wav.string()), MediaResult::kOk);
  std::filesystem::remove(spool);

  EXPECT_EQ(FirstBytes(wav, 4), c.magic);
  SF_INFO info{};
  SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, c.major);
  EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.samplerate, 44100);
  EXPECT_EQ(static_cast<std::uint64_t>(info.frames), c.frames);
  // The marked frame is where it was, near the end: the samples were not cut or shifted.
  short frame[2] = {0, 0};
  EXPECT_EQ(sf_seek(file, static_cast<sf_count_t>(marked), SEEK_SET),
            static_cast<sf_count_t>(marked));
  EXPECT_EQ(sf_readf_short(file, frame, 1), 1);
  EXPECT_EQ(frame[0], 1000);
  EXPECT_EQ(frame[1], 2000);
  sf_close(file);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LongRecordingSave,
    testing::Values(
        // One second past the 4 GiB of samples (6 h 45 min 49 s).
        SizeCase{"PastFourGibibytes", (std::uint64_t{1} << 30) + 44100, "RF64", SF_FORMAT_RF64},
        SizeCase{"AMinute", 60 * 44100, "RIFF", SF_FORMAT_WAV}),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvane::recorder::test
