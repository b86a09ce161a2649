#pragma once
// Pieces of the media command texts that are computed rather than fixed.
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::recorder {

// Bytes per sample frame: bits x channels / 8, rounded to the nearest whole number with ties
// to the even one (1 for 8-bit mono, 2 for 8-bit stereo or 16-bit mono, 4 for 16-bit stereo).
std::int32_t BlockAlignment(std::int16_t sampleBits, std::int16_t channelCount);

// "set capture alignment A bitspersample B samplespersec R channels C bytespersec Y" with
// Y = A x R as a 32-bit product; a product beyond the 32-bit range wraps around (no choice of
// the settings window comes near it) and the service then refuses the format.
std::string FormatCommand(std::int32_t sampleRate, std::int16_t channelCount,
                          std::int16_t sampleBits);

// True when a file name can go between double quotes in a command and still mean only that
// file: it holds no double quote and no control character (bytes 0-31 and 127).
bool IsQuotable(std::string_view fileName);

// The name with every double quote and control character made "_": a name built from texts of
// the locale must still go whole into a media command.
std::string QuotableFileName(std::string name);

// The file name between double quotes; only for names that pass IsQuotable.
std::string Quoted(std::string_view fileName);

}  // namespace orvane::recorder
