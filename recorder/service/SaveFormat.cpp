/*
 * Picks a file format from a path's extension and works out how a take must be converted to fit
 * it. FileFormatOfName or SaveFormatOf gives an entry of the fixed table, PlanEncoding derives
 * rate and sample size from it, CanWrite asks libsndfile about the plan, and ConversionNote puts a
 * conversion into words.
 */
#include "service/SaveFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace orvane::recorder {

namespace {

// What the MPEG layer III encoder takes (MPEG 1, 2 and 2.5).
constexpr int kMp3Rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// What the Opus encoder takes.
constexpr int kOpusRates[] = {8000, 12000, 16000, 24000, 48000};

// WAV must stay first, as SaveFormatOf falls back to that entry and IsWav tests for it. A zero
// 8-bit format means there is none, and an empty rate list sets no limit; the lists must ascend
// for the search in PlanEncoding.
const std::array<FileFormat, 5> kFormats = {{
    {".wav", "WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, {}},
    // FLAC keeps 8-bit samples as they are: lossless means the same samples.
    {".flac", "FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, {}},
    {".ogg", "Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0, {}},
    {".opus", "Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 0, kOpusRates},
    {".mp3", "MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0, kMp3Rates},
}};

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

std::string SoundText(int rate, int bits, bool withRate, bool withBits) {
  std::string text;
  if (withRate) text = std::to_string(rate) + " Hz";
  if (withBits) text += (text.empty() ? "" : " ") + std::to_string(bits) + "-bit";
  return text;
}

}  // namespace

std::span<const FileFormat> FileFormats() { return kFormats; }

const FileFormat* FileFormatOfName(std::string_view path) {
  // Only the last part of a path can carry the extension: "take.flac/x" names a folder.
  const std::string_view file = path.substr(path.find_last_of("/\\") + 1);
  for (const FileFormat& format : kFormats) {
    // The name must be longer than the extension, so a file called just ".wav" has no format.
    if (file.size() > format.extension.size() && EndsWithNoCase(file, format.extension)) {
      return &format;
    }
  }
  return nullptr;
}

const FileFormat& SaveFormatOf(std::string_view path) {
  const FileFormat* format = FileFormatOfName(path);
  return format != nullptr ? *format : kFormats[0];
}

// Compares addresses, so it holds for the table's own entry and not for a copy of it.
bool IsWav(const FileFormat& format) { return &format == &kFormats[0]; }

int EncodingPlan::Sndfile(const FileFormat& format) const {
  return bitsPerSample == 8 ? format.sndfile8 : format.sndfile16;
}

// Prefers the next higher rate, and takes the highest when there is none: for Opus, 44100 Hz
// becomes 48000 and so does 96000. An 8-bit take at 11025 Hz becomes 16-bit at 12000.
EncodingPlan PlanEncoding(const PcmFormat& take, const FileFormat& format) {
  EncodingPlan plan{take.samplesPerSecond, take.bitsPerSample, take.channels};
  if (plan.bitsPerSample == 8 && format.sndfile8 == 0) plan.bitsPerSample = 16;
  if (!format.rates.empty() && std::find(format.rates.begin(), format.rates.end(),
                                         take.samplesPerSecond) == format.rates.end()) {
    const auto above =
        std::upper_bound(format.rates.begin(), format.rates.end(), take.samplesPerSecond);
    plan.samplesPerSecond = above != format.rates.end() ? *above : format.rates.back();
  }
  return plan;
}

bool CanWrite(const FileFormat& format, const EncodingPlan& plan) {
  SF_INFO info{};
  info.samplerate = plan.samplesPerSecond;
  info.channels = plan.channels;
  info.format = plan.Sndfile(format);
  return info.format != 0 && sf_format_check(&info) == SF_TRUE;
}

// Names only what changed: an 8-bit take at 44100 Hz saved as Opus gives "Opus cannot hold 44100
// Hz 8-bit sound: the recording was converted to 48000 Hz 16-bit."
std::string ConversionNote(const PcmFormat& take, const EncodingPlan& plan,
                           const FileFormat& format) {
  if (!plan.Converts(take)) return {};
  const bool rate = plan.samplesPerSecond != take.samplesPerSecond;
  const bool bits = plan.bitsPerSample != take.bitsPerSample;
  const std::string from = SoundText(take.samplesPerSecond, take.bitsPerSample, rate, bits);
  const std::string to = SoundText(plan.samplesPerSecond, plan.bitsPerSample, rate, bits);
  return std::string(format.name) + " cannot hold " + from + (rate ? " sound" : " samples") +
         ": the recording was converted to " + to + ".";
}

}  // namespace orvane::recorder
