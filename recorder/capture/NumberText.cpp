/*
 * Converts between doubles and text independently of the locale, through to_chars and from_chars,
 * with the sign handled by hand in both directions.
 */
#include "capture/NumberText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

namespace orvane::recorder {

std::string NumberText(double value) {
  // Infinities and NaN are shown as 0 too.
  if (value == 0.0 || !std::isfinite(value)) value = 0.0;  // also turns -0 into 0
  std::array<char, 64> buffer{};
  // to_chars ignores the locale, unlike printf and streams.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                    std::chars_format::general, 15);
  std::string digits(buffer.data(), result.ptr);
  // Turns "0.5" into ".5"; a plain "0" has no point and keeps its digit.
  if (digits.starts_with("0.")) digits.erase(0, 1);
  for (char& c : digits) {
    if (c == 'e') c = 'E';
  }
  return (value < 0.0 ? "-" : " ") + digits;
}

double ReadNumber(std::string_view reply) {
  std::size_t start = 0;
  while (start < reply.size() && (reply[start] == ' ' || reply[start] == '\t')) ++start;
  bool negative = false;
  // from_chars accepts no leading plus, so the sign is taken off here. A second sign fails the
  // digit test below, so "+-5" reads as 0.
  if (start < reply.size() && (reply[start] == '+' || reply[start] == '-')) {
    negative = reply[start] == '-';
    ++start;
  }
  // from_chars would also take "inf" and "nan", which are not numbers here.
  if (start >= reply.size() ||
      !(std::isdigit(static_cast<unsigned char>(reply[start])) || reply[start] == '.')) {
    return 0.0;
  }
  double value = 0.0;
  const auto result = std::from_chars(reply.data() + start, reply.data() + reply.size(), value,
                                      std::chars_format::general);
  // Catches a lone "." as well as values out of range.
  if (result.ec != std::errc{}) return 0.0;
  return negative ? -value : value;
}

}  // namespace orvane::recorder
