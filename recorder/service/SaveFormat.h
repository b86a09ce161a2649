#pragma once
// The file formats a recording is saved in, chosen by the extension of the file's name (in any
// letter case): WAV, FLAC, Ogg Vorbis, Opus and MP3. All but WAV are written by libsndfile's
// encoders, which refuse some rates (MP3 below 8000 Hz, Opus at any rate but 8, 12, 16, 24 and
// 48 kHz) and take no 8-bit samples for the lossy codecs; a take they refuse is converted at save
// time (EncodingPlan), and the save's note says how.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "service/PcmFormat.h"

namespace orvane::recorder {

struct FileFormat {
  std::string_view extension;  // with its dot, lower case: ".flac"
  std::string_view name;       // as the user reads it: "FLAC"
  int sndfile16 = 0;           // libsndfile's format word for 16-bit samples
  int sndfile8 = 0;            // ... for 8-bit samples; 0 when they are widened to 16 bits
  std::span<const int> rates;  // the rates the encoder takes, ascending; empty: any
};

// Every format, WAV first: the one a name without a format's extension is saved in.
std::span<const FileFormat> FileFormats();
// The format whose extension ends the last part of `path`; null when none does (a bare
// extension, ".flac" alone, names no format).
const FileFormat* FileFormatOfName(std::string_view path);
// FileFormatOfName, or WAV when the name asks for none.
const FileFormat& SaveFormatOf(std::string_view path);
bool IsWav(const FileFormat& format);

// What the file holds of a take: the rate and resolution the format takes nearest to the take's.
struct EncodingPlan {
  int samplesPerSecond = 0;
  int bitsPerSample = 0;
  int channels = 0;
  // The libsndfile format word to write with.
  int Sndfile(const FileFormat& format) const;
  bool Converts(const PcmFormat& take) const {
    return samplesPerSecond != take.samplesPerSecond || bitsPerSample != take.bitsPerSample;
  }
};

// The take's own rate where the format takes it, else the lowest rate it takes above it (so no
// part of the sound is lost), else its highest; 8-bit samples widened where it takes none.
EncodingPlan PlanEncoding(const PcmFormat& take, const FileFormat& format);
// Whether the libsndfile in use can write the plan in the format (sf_format_check): a library
// built without an encoder cannot.
bool CanWrite(const FileFormat& format, const EncodingPlan& plan);
// Empty when the plan keeps the take as it is; else what was converted, for the user:
// "MP3 cannot hold 6000 Hz 8-bit sound: the recording was converted to 8000 Hz 16-bit."
std::string ConversionNote(const PcmFormat& take, const EncodingPlan& plan,
                           const FileFormat& format);

}  // namespace orvane::recorder
