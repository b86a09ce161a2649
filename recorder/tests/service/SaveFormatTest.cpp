// Saving in the format the file's name asks for: WAV, FLAC, Ogg Vorbis, Opus and MP3, each read
// back by libsndfile with its length and its tone; takes at rates and resolutions an encoder
// refuses, converted and said so; and the refusals and atomic replacement of every save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "service/AudioMediaService.h"
#include "service/EncodedExporter.h"
#include "service/LibraryMessages.h"
#include "service/SaveFormat.h"
#include "service/SpoolFile.h"

namespace orvane::recorder::test {
namespace {

namespace fs = std::filesystem;

constexpr double kToneHertz = 1000.0;
constexpr double kToneAmplitude = 0.5;

// A take of `seconds` of a 1 kHz sine at half of full scale, in both channels.
std::unique_ptr<SpoolFile> ToneTake(const ScratchFolder& folder, const PcmFormat& format,
                                    double seconds) {
  auto spool = SpoolFile::Create(folder.Path().string(), format);
  const auto frames = static_cast<std::size_t>(seconds * format.samplesPerSecond);
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < frames; ++i) {
    const double value =
        kToneAmplitude * std::sin(2 * std::numbers::pi * kToneHertz * static_cast<double>(i) /
                                  format.samplesPerSecond);
    for (int c = 0; c < format.channels; ++c) {
      if (format.bitsPerSample == 8) {
        bytes.push_back(static_cast<std::uint8_t>(std::lround(128 + 127 * value)));
      } else {
        const auto sample = static_cast<std::int16_t>(std::lround(32767 * value));
        bytes.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
      }
    }
  }
  EXPECT_TRUE(spool->Append(bytes.data(), bytes.size()));
  return spool;
}

std::uint64_t Frames(const SpoolFile& spool, const PcmFormat& format) {
  return spool.Size() / static_cast<std::uint64_t>(format.BlockAlign());
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename());
  return found;
}

struct FormatCase {
  const char* name;
  const char* file;  // the name saved under
  PcmFormat take;
  int major;  // what the file reads back as
  int subtype;
  int fileRate;
  const char* note;  // the save's note
};

const PcmFormat kCd{2, 16, 44100};
const PcmFormat kLowest{1, 8, 6000};

const FormatCase kFormatCases[] = {
    {"Wav", "take.wav", kCd, SF_FORMAT_WAV, SF_FORMAT_PCM_16, 44100, ""},
    {"WavLowest", "take.wav", kLowest, SF_FORMAT_WAV, SF_FORMAT_PCM_U8, 6000, ""},
    {"Flac", "take.flac", kCd, SF_FORMAT_FLAC, SF_FORMAT_PCM_16, 44100, ""},
    {"FlacLowest", "take.flac", kLowest, SF_FORMAT_FLAC, SF_FORMAT_PCM_S8, 6000, ""},
    {"FlacUpperCase", "TAKE.FLAC", kCd, SF_FORMAT_FLAC, SF_FORMAT_PCM_16, 44100, ""},
    {"Ogg", "take.ogg", kCd, SF_FORMAT_OGG, SF_FORMAT_VORBIS, 44100, ""},
    {"OggLowest", "take.Ogg", kLowest, SF_FORMAT_OGG, SF_FORMAT_VORBIS, 6000,
     "Ogg Vorbis cannot hold 8-bit samples: the recording was converted to 16-bit."},
    {"Opus", "take.opus", kCd, SF_FORMAT_OGG, SF_FORMAT_OPUS, 48000,
     "Opus cannot hold 44100 Hz sound: the recording was converted to 48000 Hz."},
    {"OpusLowest", "take.opus", kLowest, SF_FORMAT_OGG, SF_FORMAT_OPUS, 8000,
     "Opus cannot hold 6000 Hz 8-bit sound: the recording was converted to 8000 Hz 16-bit."},
    {"OpusMidRate", "take.opus", PcmFormat{2, 16, 11025}, SF_FORMAT_OGG, SF_FORMAT_OPUS, 12000,
     "Opus cannot hold 11025 Hz sound: the recording was converted to 12000 Hz."},
    {"OpusAsItIs", "take.opus", PcmFormat{1, 16, 8000}, SF_FORMAT_OGG, SF_FORMAT_OPUS, 8000, ""},
    {"Mp3", "take.mp3", kCd, SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III, 44100, ""},
    {"Mp3Lowest", "take.MP3", kLowest, SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III, 8000,
     "MP3 cannot hold 6000 Hz 8-bit sound: the recording was converted to 8000 Hz 16-bit."},
    {"Mp3EightBitStereo", "take.mp3", PcmFormat{2, 8, 22050}, SF_FORMAT_MPEG,
     SF_FORMAT_MPEG_LAYER_III, 22050,
     "MP3 cannot hold 8-bit samples: the recording was converted to 16-bit."},
};

class SaveInFormat : public testing::TestWithParam<FormatCase> {};

// The file is the format its name asks for, at the rate its encoder takes, as long as the take
// (within 20 ms) and holds its tone at its loudness.
TEST_P(SaveInFormat, ReadsBackWithItsLengthAndTone) {
  const FormatCase& c = GetParam();
  ScratchFolder folder;
  constexpr double kSeconds = 1.5;
  const auto spool = ToneTake(folder, c.take, kSeconds);
  const fs::path path = folder / c.file;
  std::string note = "stale";
  ASSERT_EQ(SaveRecordingFile(spool.get(), Frames(*spool, c.take), c.take, path.string(), &note),
            MediaResult::kOk)
      << LastLibraryError();
  EXPECT_EQ(note, c.note);

  WavData file;
  ASSERT_TRUE(ReadWav(path, &file)) << sf_strerror(nullptr);
  EXPECT_EQ(file.format & SF_FORMAT_TYPEMASK, c.major);
  EXPECT_EQ(file.format & SF_FORMAT_SUBMASK, c.subtype);
  EXPECT_EQ(file.channels, c.take.channels);
  // Opus files read back at the rate they were encoded for.
  EXPECT_EQ(file.sampleRate, c.fileRate);
  const double seconds = static_cast<double>(file.frames) / file.sampleRate;
  EXPECT_NEAR(seconds, kSeconds, 0.020);
  // The middle, away from the encoders' start and end.
  const auto first = static_cast<std::size_t>(0.3 * file.sampleRate);
  const auto count = static_cast<std::size_t>(0.8 * file.sampleRate);
  EXPECT_NEAR(StrongestFrequency(file.mono, file.sampleRate, 500, 2000, first, count), kToneHertz,
              2.0);
  EXPECT_NEAR(Rms(file.mono, first, count), kToneAmplitude / std::sqrt(2.0), 0.04);
  EXPECT_EQ(Entries(folder.Path()).count(path.filename()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveInFormat, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& info) {
                           return std::string(info.param.name);
                         });

std::vector<short> ReadShorts(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return {};
  std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
  samples.resize(
      static_cast<std::size_t>(sf_readf_short(file, samples.data(), info.frames) * info.channels));
  sf_close(file);
  return samples;
}

// FLAC is lossless: it holds the take's very samples, 8-bit ones as they were.
TEST(SaveFlac, HoldsTheTakesSamplesExactly) {
  for (const PcmFormat& take : {kCd, kLowest}) {
    SCOPED_TRACE(take.bitsPerSample);
    ScratchFolder folder;
    const auto spool = ToneTake(folder, take, 0.5);
    std::string note;
    ASSERT_EQ(SaveRecordingFile(spool.get(), Frames(*spool, take), take,
                                (folder / "take.wav").string(), &note),
              MediaResult::kOk);
    ASSERT_EQ(SaveRecordingFile(spool.get(), Frames(*spool, take), take,
                                (folder / "take.flac").string(), &note),
              MediaResult::kOk);
    const std::vector<short> wav = ReadShorts(folder / "take.wav");
    ASSERT_FALSE(wav.empty());
    EXPECT_EQ(ReadShorts(folder / "take.flac"), wav);
  }
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The encoders' settings: Vorbis at quality 0.5 (its nominal rate for 44100 Hz stereo is then
// 160 kbit/s), MP3 with a variable bit rate at LAME's V2, about 190 kbit/s (a Xing header, not
// the Info header of a constant rate, whose quality field reads 100 - 10 x V).
TEST(SaveLossy, VorbisAtQualityHalfAndMp3AtVariableRate) {
  ScratchFolder folder;
  const auto spool = ToneTake(folder, kCd, 1.0);
  std::string note;
  for (const char* name : {"take.ogg", "take.mp3"}) {
    ASSERT_EQ(
        SaveRecordingFile(spool.get(), Frames(*spool, kCd), kCd, (folder / name).string(), &note),
        MediaResult::kOk)
        << name;
  }
  // The Vorbis identification header: "\x01vorbis", version, channels, rate, then the maximum,
  // nominal and minimum bit rates (32-bit little-endian).
  const std::string ogg = Bytes(folder / "take.ogg");
  const std::size_t header = ogg.find("\x01vorbis");
  ASSERT_NE(header, std::string::npos);
  const auto* nominal =
      reinterpret_cast<const unsigned char*>(ogg.data() + header + 7 + 4 + 1 + 4 + 4);
  const std::uint32_t bitRate = nominal[0] | nominal[1] << 8 | nominal[2] << 16 |
                                static_cast<std::uint32_t>(nominal[3]) << 24;
  EXPECT_EQ(bitRate, 160000u);

  const std::string mp3 = Bytes(folder / "take.mp3");
  EXPECT_NE(mp3.find("Xing"), std::string::npos);
  EXPECT_EQ(mp3.find("Info"), std::string::npos);
  // The Xing header: its flags (frames, bytes, table of contents, quality), the fields the
  // flags name, the quality last as a 32-bit big-endian number.
  const std::size_t xing = mp3.find("Xing");
  const std::size_t flags = static_cast<unsigned char>(mp3[xing + 7]);
  std::size_t at = xing + 8;
  for (const std::size_t field : {1u, 2u, 4u}) {
    if ((flags & field) != 0) at += field == 4u ? 100 : 4;
  }
  ASSERT_NE(flags & 8u, 0u) << "no quality field";
  const auto quality = static_cast<unsigned char>(mp3[at + 3]);
  EXPECT_EQ((100 - quality) / 10, 2) << "VBR quality " << (100 - quality) / 10;
}

// A take with no sound is saved in every format as well.
TEST(SaveEmpty, WritesAFileInEveryFormat) {
  ScratchFolder folder;
  for (const FileFormat& format : FileFormats()) {
    const fs::path path = folder / ("empty" + std::string(format.extension));
    std::string note;
    EXPECT_EQ(SaveRecordingFile(nullptr, 0, kCd, path.string(), &note), MediaResult::kOk)
        << format.name;
    EXPECT_TRUE(fs::is_regular_file(path)) << format.name;
  }
}

// What a name asks for: the extension of its last part, in any letter case; none, WAV.
TEST(SaveFormatOf, ReadsTheExtensionOfTheLastPartInAnyCase) {
  const struct {
    const char* path;
    const char* format;
  } cases[] = {
      {"take.wav", "WAV"},      {"take.flac", "FLAC"},
      {"/m/take.FLAC", "FLAC"}, {"take.oGg", "Ogg Vorbis"},
      {"take.opus", "Opus"},    {"a b/take.Mp3", "MP3"},
      {"take", "WAV"},          {"take.txt", "WAV"},
      {"take.flac/x", "WAV"},   {".flac", "WAV"},
      {"dir/.mp3", "WAV"},      {"take.flac.wav", "WAV"},
      {"take.wav.mp3", "MP3"},  {"take.mp3 ", "WAV"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaveFormatOf(c.path).name, c.format) << c.path;
}

// A rate the encoder takes stays; else the lowest one above it, else its highest. 8-bit samples
// stay only where the format holds them.
TEST(PlanEncoding, ChoosesTheNearestRateAndResolutionTheEncoderTakes) {
  const struct {
    const char* extension;
    PcmFormat take;
    int rate;
    int bits;
  } cases[] = {
      {".wav", {1, 8, 6000}, 6000, 8},      {".flac", {1, 8, 6000}, 6000, 8},
      {".flac", {2, 16, 96000}, 96000, 16}, {".ogg", {1, 8, 6000}, 6000, 16},
      {".opus", {2, 16, 48000}, 48000, 16}, {".opus", {2, 16, 96000}, 48000, 16},
      {".opus", {1, 16, 12001}, 16000, 16}, {".opus", {1, 16, 1000}, 8000, 16},
      {".mp3", {1, 16, 32000}, 32000, 16},  {".mp3", {1, 16, 8001}, 11025, 16},
      {".mp3", {2, 8, 44100}, 44100, 16},   {".mp3", {2, 16, 384000}, 48000, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.take.samplesPerSecond));
    const FileFormat& format = SaveFormatOf(std::string("take") + c.extension);
    const EncodingPlan plan = PlanEncoding(c.take, format);
    EXPECT_EQ(plan.samplesPerSecond, c.rate);
    EXPECT_EQ(plan.bitsPerSample, c.bits);
    EXPECT_EQ(plan.channels, c.take.channels);
    EXPECT_TRUE(CanWrite(format, plan));
  }
}

// A format the library cannot write is refused before anything is touched, and says which.
TEST(SaveEncoded, RefusesAFormatTheLibraryCannotWrite) {
  ScratchFolder folder;
  const fs::path path = folder / "take.xyz";
  std::ofstream(path) << "earlier";
  // Vorbis in a WAV file: no libsndfile writes that.
  const FileFormat impossible{".xyz", "Xyz", SF_FORMAT_WAV | SF_FORMAT_VORBIS, 0, {}};
  const auto spool = ToneTake(folder, kCd, 0.1);
  ForgetLibraryErrors();
  std::string note = "stale";
  EXPECT_EQ(SaveEncoded(spool.get(), Frames(*spool, kCd), kCd, path.string(), impossible, &note),
            MediaResult::kFormatUnavailable);
  EXPECT_EQ(note, "");
  EXPECT_EQ(LastLibraryError(), "The libsndfile of this system cannot write Xyz files.");
  EXPECT_EQ(ReadText(path), "earlier");
}

// What stands at the path where an encoded take is saved, and the result its save must give.
struct Obstacle {
  const char* name;
  std::function<void(const fs::path& path)> make;
  MediaResult expected;
};

// Saves a take in every encoded format over `obstacle` and expects its refusal, the earlier file
// untouched and no temporary file left behind.
void ExpectEveryFormatRefusesAndKeeps(const Obstacle& obstacle) {
  for (const char* extension : {".flac", ".ogg", ".opus", ".mp3"}) {
    SCOPED_TRACE(std::string(extension) + " over " + obstacle.name);
    ScratchFolder folder;
    const auto spool = ToneTake(folder, kLowest, 0.1);
    fs::create_directory(folder / "target");
    const fs::path path = folder / "target" / (std::string("take") + extension);
    obstacle.make(path);
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    std::string note;
    EXPECT_EQ(
        SaveRecordingFile(spool.get(), Frames(*spool, kLowest), kLowest, path.string(), &note),
        obstacle.expected);
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    fs::permissions(folder / "target", fs::perms::owner_all);
    EXPECT_EQ(Entries(folder / "target"), std::set<std::string>{path.filename()});
  }
}

// A save that is stopped writes nothing, in every format: what was at the path stays and no
// temporary file is left.
TEST(SaveRecordingFile, AStoppedSaveLeavesNoFile) {
  for (const char* name : {"take.wav", "take.mp3", "take.flac"}) {
    ScratchFolder folder;
    const auto spool = ToneTake(folder, kCd, 0.5);
    const fs::path spoolName = fs::path(spool->Path()).filename();
    const fs::path path = folder / name;
    for (const bool earlier : {false, true}) {
      if (earlier) std::ofstream(path) << "earlier";
      const std::atomic<bool> stop{true};
      std::string note;
      EXPECT_EQ(
          SaveRecordingFile(spool.get(), Frames(*spool, kCd), kCd, path.string(), &note, &stop),
          MediaResult::kSaveStopped)
          << name;
      std::set<fs::path> names;
      for (const auto& entry : fs::directory_iterator(folder.Path())) {
        names.insert(entry.path().filename());
      }
      std::set<fs::path> expected{spoolName};
      if (earlier) expected.insert(name);
      EXPECT_EQ(names, expected) << name;
      if (earlier) {
        EXPECT_EQ(ReadText(path), "earlier") << name;
      }
    }
  }
}

// Every format keeps the refusals and the atomic replacement of a WAV save: what is at the path
// stays unless the new file is complete, and no temporary file is left behind.
TEST(SaveEncoded, KeepsTheRefusalsAndLeavesNoStrayFile) {
  const std::vector<Obstacle> obstacles = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); },
       MediaResult::kNotReplaceable},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       MediaResult::kNotReplaceable},
      {"a read-only file",
       [](const fs::path& p) {
         std::ofstream(p) << "earlier";
         fs::permissions(p, fs::perms::owner_read);
       },
       MediaResult::kNotReplaceable},
  };
  for (const Obstacle& obstacle : obstacles) ExpectEveryFormatRefusesAndKeeps(obstacle);
}

TEST(SaveEncoded, KeepsTheFileInAReadOnlyFolder) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root writes into a read-only folder, so the save cannot be refused here; "
                    "run the tests as another user to see this case";
  }
  ExpectEveryFormatRefusesAndKeeps({"a read-only folder",
                                    [](const fs::path& p) {
                                      std::ofstream(p) << "earlier";
                                      fs::permissions(p.parent_path(), fs::perms::owner_read |
                                                                           fs::perms::owner_exec);
                                    },
                                    MediaResult::kSaveFailed});
}

// A write that fails half-way (a full disk; here a file size limit, which binds root too) keeps
// the earlier file, for an encoder that only writes its last bytes when it closes as well.
TEST(SaveEncoded, AFailedWriteKeepsTheEarlierFile) {
  for (const char* extension : {".flac", ".ogg", ".opus", ".mp3"}) {
    SCOPED_TRACE(extension);
    ScratchFolder folder;
    const auto spool = ToneTake(folder, kCd, 3.0);
    fs::create_directory(folder / "target");
    const fs::path path = folder / "target" / (std::string("take") + extension);
    std::ofstream(path) << "earlier";
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string note;
    const MediaResult result =
        SaveRecordingFile(spool.get(), Frames(*spool, kCd), kCd, path.string(), &note);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(result, MediaResult::kSaveFailed);
    EXPECT_EQ(ReadText(path), "earlier");
    EXPECT_EQ(Entries(folder / "target"), std::set<std::string>{path.filename()});
  }
}

// Through the service, as the window and the console save: a take of a 1 kHz tone played into
// the test sound server, saved by "save capture" in every format, reads back as long as the
// take with its tone; a take an encoder refuses answers what was converted.
TEST(ServiceSaveInFormat, EveryFormatHoldsTheRecordedTone) {
  ScratchFolder folder;
  WriteToneFile(folder / "tone.wav", {{kToneHertz, 30.0}}, 0.5);
  TonePlayer tone(folder / "tone.wav");
  ASSERT_TRUE(tone.WaitUntilPlaying());
  AudioMediaService service;
  const struct {
    const char* format;
    const char* reply;
  } takes[] = {{kStereo44100,
                "Opus cannot hold 44100 Hz sound: the recording was converted to "
                "48000 Hz."},
               {"set capture alignment 1 bitspersample 8 samplespersec 6000 channels 1 "
                "bytespersec 6000",
                "Opus cannot hold 6000 Hz 8-bit sound: the recording was converted to 8000 Hz "
                "16-bit."}};
  for (const auto& take : takes) {
    SCOPED_TRACE(take.format);
    Send(service, "close all");
    Send(service, "open new type waveaudio alias capture");
    Send(service, take.format);
    ASSERT_TRUE(RecordUntilHearing(service)) << "the recording hears nothing";
    const std::int64_t heard = LengthMs(service);
    ASSERT_TRUE(WaitForLength(service, heard + 1000));
    Send(service, "stop capture");
    const std::int64_t length = LengthMs(service);
    for (const FileFormat& format : FileFormats()) {
      SCOPED_TRACE(format.name);
      const fs::path path = folder / ("take" + std::string(format.extension));
      std::string reply;
      ASSERT_EQ(service.SendString("save capture \"" + path.string() + "\"", &reply), 0);
      if (format.name == "Opus") {
        EXPECT_EQ(reply, take.reply);
      }
      WavData file;
      ASSERT_TRUE(ReadWav(path, &file));
      EXPECT_NEAR(1000.0 * static_cast<double>(file.frames) / file.sampleRate,
                  static_cast<double>(length), 20.0);
      // The last second, which the tone filled.
      const auto second = static_cast<std::size_t>(file.sampleRate);
      ASSERT_GT(file.mono.size(), second);
      EXPECT_NEAR(StrongestFrequency(file.mono, file.sampleRate, 500, 2000,
                                     file.mono.size() - second, second),
                  kToneHertz, 2.0);
    }
  }
}

}  // namespace
}  // namespace orvane::recorder::test
