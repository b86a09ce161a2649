/*
 * Builds media command text from numbers and file names, sending nothing itself. A name is either
 * tested by IsQuotable or repaired by QuotableFileName before Quoted wraps it, since Quoted checks
 * and escapes nothing.
 */
#include "capture/CommandText.h"

#include <algorithm>

namespace orvane::recorder {

namespace {

// A double quote would end the name early; a control character would end the command.
bool BreaksQuotes(char c) {
  // Where char is signed, bytes from 128 up are negative and would pass for control characters, so
  // accented UTF-8 names would be refused.
  const auto byte = static_cast<unsigned char>(c);
  return c == '"' || byte < 32 || byte == 127;
}

}  // namespace

std::int32_t BlockAlignment(std::int16_t sampleBits, std::int16_t channelCount) {
  const std::int32_t product = std::int32_t{sampleBits} * channelCount;
  // Floor division, so that negative products round the same way as positive ones.
  std::int32_t whole = product / 8;
  std::int32_t eighths = product % 8;
  if (eighths < 0) {
    eighths += 8;
    --whole;
  }
  // Past half rounds up, and exactly half only from an odd whole: 12 bits mono gives 1 rest 4, so
  // 2; 20 bits mono gives 2 rest 4 and stays 2.
  if (eighths > 4 || (eighths == 4 && whole % 2 != 0)) ++whole;
  return whole;
}

std::string FormatCommand(std::int32_t sampleRate, std::int16_t channelCount,
                          std::int16_t sampleBits) {
  const std::int32_t alignment = BlockAlignment(sampleBits, channelCount);
  // Multiplied in 64 bits because signed 32-bit overflow is undefined; the cast then keeps the low
  // 32 bits.
  const auto bytesPerSecond =
      static_cast<std::int32_t>(static_cast<std::int64_t>(alignment) * sampleRate);
  return "set capture alignment " + std::to_string(alignment) + " bitspersample " +
         std::to_string(sampleBits) + " samplespersec " + std::to_string(sampleRate) +
         " channels " + std::to_string(channelCount) + " bytespersec " +
         std::to_string(bytesPerSecond);
}

bool IsQuotable(std::string_view fileName) {
  return std::none_of(fileName.begin(), fileName.end(), BreaksQuotes);
}

std::string QuotableFileName(std::string name) {
  std::replace_if(name.begin(), name.end(), BreaksQuotes, '_');
  return name;
}

std::string Quoted(std::string_view fileName) {
  std::string text;
  text.reserve(fileName.size() + 2);
  text += '"';
  text += fileName;
  text += '"';
  return text;
}

}  // namespace orvane::recorder
