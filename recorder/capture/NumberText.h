#pragma once
// Numbers as the Statistics box shows them and as the media service's replies carry them.
#include <string>
#include <string_view>

namespace orvane::recorder {

// A blank before a value >= 0 (a minus sign before a negative one), "." as the decimal
// separator whatever the locale, no zero before the point when |value| < 1, at most 15
// significant digits, no trailing zeros: 12.36 -> " 12.36", 0.5 -> " .5", 0 -> " 0",
// -0.25 -> "-.25". Values of 1e15 and more, or below 1e-4, take an exponent: " 1E+15".
std::string NumberText(double value);

// The number at the start of a reply: leading blanks and tabs skipped, an optional sign,
// digits with an optional fraction and exponent; whatever follows is ignored. A reply that
// holds no number there (empty, text, "inf") reads as 0, and so does one out of range.
double ReadNumber(std::string_view reply);

}  // namespace orvane::recorder
