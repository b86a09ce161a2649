// What the settings window's quality choices and the take's start do to a compressed file: its
// tags read back by libsndfile, and a quality or level that changes the file.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "service/EncodedExporter.h"
#include "service/EncodingChoice.h"
#include "service/SpoolFile.h"

namespace orvane::recorder::test {
namespace {

namespace fs = std::filesystem;

const PcmFormat kCd{2, 16, 44100};

// Two seconds of a chord with some noise in it, so that every encoder has work that its
// quality changes.
std::unique_ptr<SpoolFile> MusicTake(const ScratchFolder& folder) {
  auto spool = SpoolFile::Create(folder.Path().string(), kCd);
  std::vector<std::uint8_t> bytes;
  std::uint32_t noise = 12345;
  for (int i = 0; i < 2 * kCd.samplesPerSecond; ++i) {
    const double t = static_cast<double>(i) / kCd.samplesPerSecond;
    for (int c = 0; c < kCd.channels; ++c) {
      noise = noise * 1664525u + 1013904223u;
      double value = 0.0;
      for (const double hertz : {220.0, 277.2, 329.6, 1760.0 + 300 * c}) {
        value += 0.15 * std::sin(2 * std::numbers::pi * hertz * t);
      }
      value += 0.05 * (static_cast<double>(noise >> 8) / (1u << 24) - 0.5);
      const auto sample = static_cast<std::int16_t>(std::lround(32767 * value));
      bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
    }
  }
  EXPECT_TRUE(spool->Append(bytes.data(), bytes.size()));
  return spool;
}

std::uint64_t Frames(const SpoolFile& spool) {
  return spool.Size() / static_cast<std::uint64_t>(kCd.BlockAlign());
}

struct Tags {
  std::string title, date, software;
};

bool ReadTags(const fs::path& path, Tags* tags) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return false;
  const auto get = [file](int which) {
    const char* text = sf_get_string(file, which);
    return std::string(text == nullptr ? "" : text);
  };
  tags->title = get(SF_STR_TITLE);
  tags->date = get(SF_STR_DATE);
  tags->software = get(SF_STR_SOFTWARE);
  sf_close(file);
  return true;
}

// A take begun at 2026-03-04 05:06:07 local time.
std::chrono::system_clock::time_point TakeStart() {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = 6;
  local.tm_sec = 7;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// libsndfile adds its own name to the software tag ("Orvane Quenlo (libsndfile-1.2.0)"). Its MP3
// writer puts the tags in ID3, whose date is the year alone and which has no software field.
TEST(EncodingChoice, EveryCompressedFormatCarriesTitleDateAndSoftware) {
  struct Case {
    const char* name;  // the title is the name without its extension, dots and blanks kept
    const char* date;
    const char* software;
  };
  const Case cases[] = {
      {"take.flac", "2026-03-04 05:06:07", "Orvane Quenlo"},
      {"Radio 1.morning.ogg", "2026-03-04 05:06:07", "Orvane Quenlo"},
      {"take.opus", "2026-03-04 05:06:07", "Orvane Quenlo"},
      {"TAKE.MP3", "2026", ""},
  };
  ScratchFolder folder;
  const auto spool = MusicTake(folder);
  EncodingChoice choice;
  choice.takeStart = TakeStart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / c.name;
    std::string note;
    ASSERT_EQ(
        SaveRecordingFile(spool.get(), Frames(*spool), kCd, path.string(), &note, nullptr, choice),
        MediaResult::kOk);
    Tags tags;
    ASSERT_TRUE(ReadTags(path, &tags));
    EXPECT_EQ(tags.title, path.stem().string());
    EXPECT_EQ(tags.date, c.date);
    EXPECT_EQ(tags.software.substr(0, std::string(c.software).size()), c.software);
    if (*c.software == '\0') EXPECT_EQ(tags.software, "");
  }
}

// A left-over recording has no known start: its file says nothing of a date rather than a wrong
// one. WAV stays the plain file it was, its samples right after the 44-byte header.
TEST(EncodingChoice, NoStartWritesNoDateAndWavCarriesNoTags) {
  ScratchFolder folder;
  const auto spool = MusicTake(folder);
  std::string note;
  for (const char* name : {"take.flac", "take.wav"}) {
    ASSERT_EQ(SaveRecordingFile(spool.get(), Frames(*spool), kCd, (folder / name).string(), &note),
              MediaResult::kOk);
  }
  Tags flac;
  ASSERT_TRUE(ReadTags(folder / "take.flac", &flac));
  EXPECT_EQ(flac.date, "");
  EXPECT_EQ(flac.title, "take");
  EXPECT_EQ(fs::file_size(folder / "take.wav"), 44 + Frames(*spool) * 4);
}

struct QualityCase {
  const char* file;
  EncodingChoice low, high;  // the smaller file, the larger one
};

TEST(EncodingChoice, TheQualityAndTheFlacLevelChangeTheFile) {
  const QualityCase cases[] = {
      {"take.ogg", {.quality = 0}, {.quality = 10}},
      {"take.ogg", {.quality = 4}, {.quality = 5}},
      {"take.opus", {.quality = 0}, {.quality = 10}},
      {"take.mp3", {.quality = 0}, {.quality = 10}},
      {"take.mp3", {.quality = 5}, {.quality = 6}},
      {"take.flac", {.flacLevel = 8}, {.flacLevel = 0}},
  };
  ScratchFolder folder;
  const auto spool = MusicTake(folder);
  for (const QualityCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " quality " + std::to_string(c.low.quality) + "/" +
                 std::to_string(c.high.quality) + " level " + std::to_string(c.low.flacLevel) +
                 "/" + std::to_string(c.high.flacLevel));
    std::uintmax_t sizes[2] = {};
    for (int i = 0; i < 2; ++i) {
      const fs::path path = folder / (std::to_string(i) + c.file);
      std::string note;
      ASSERT_EQ(SaveRecordingFile(spool.get(), Frames(*spool), kCd, path.string(), &note, nullptr,
                                  i == 0 ? c.low : c.high),
                MediaResult::kOk);
      sizes[i] = fs::file_size(path);
    }
    EXPECT_LT(sizes[0], sizes[1]);
  }
}

}  // namespace
}  // namespace orvane::recorder::test
