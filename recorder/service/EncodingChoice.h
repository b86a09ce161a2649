#pragma once
// How a compressed file is encoded and what it says about itself: the quality of the lossy
// formats, FLAC's compression level, and the start of the take for the file's tags.
#include <chrono>
#include <optional>
#include <string>

namespace orvane::recorder {

// Quality of Ogg Vorbis, Opus and MP3 files: 0 (smallest) to 10 (best). The default keeps the
// encoders as they were before the choice existed: Vorbis at quality 0.5, MP3 at LAME's V2
// (about 190 kbit/s), Opus at its encoder's own bit rate.
inline constexpr int kLowestQuality = 0;
inline constexpr int kHighestQuality = 10;
inline constexpr int kDefaultQuality = 5;
// FLAC's compression level: 0 (fastest) to 8 (smallest); 5 is FLAC's own default.
inline constexpr int kLowestFlacLevel = 0;
inline constexpr int kHighestFlacLevel = 8;
inline constexpr int kDefaultFlacLevel = 5;

// Written into FLAC, Ogg and MP3 files as their software tag.
inline constexpr char kTagSoftware[] = "Orvane Quenlo";

struct EncodingChoice {
  int quality = kDefaultQuality;      // kLowestQuality..kHighestQuality
  int flacLevel = kDefaultFlacLevel;  // kLowestFlacLevel..kHighestFlacLevel
  // When the take began; none (a left-over recording) writes no date tag.
  std::optional<std::chrono::system_clock::time_point> takeStart;
};

// The date tag: the take's start in local time, "2026-12-18 13:05:09".
std::string TagDate(std::chrono::system_clock::time_point start);
// The title tag: the last part of the path without its extension ("take" for "/a/take.flac").
std::string TagTitle(const std::string& path);

}  // namespace orvane::recorder
