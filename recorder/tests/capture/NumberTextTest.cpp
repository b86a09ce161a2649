/*
 * Fixes how numbers are turned into text for display and how replies are read back as numbers.
 * NumberText and ReadNumber are each run under the default locale and again under one with a
 * decimal comma, since neither may change with it. Text that holds no usable number reads as zero.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <sstream>
#include <string>

#include "capture/NumberText.h"
#include "support/CommaLocale.h"

namespace orvane::recorder {
namespace {

struct TextCase {
  double value;
  const char* text;
};

// A number that is not negative starts with a blank where the minus would stand, and the zero
// before the point is dropped: 0.5 gives " .5" and -0.25 gives "-.25". Fifteen digits still print
// in full, while 1e15 needs sixteen and switches to the exponent form.
const TextCase kTextCases[] = {
    {12.36, " 12.36"},
    {0.5, " .5"},
    {0.0, " 0"},
    {-0.0, " 0"},
    {-0.25, "-.25"},
    {272538.0, " 272538"},
    {100.0, " 100"},  // zeros before the point stay
    {1.1, " 1.1"},
    {-3.0, "-3"},
    {0.001, " .001"},
    {123456.789, " 123456.789"},
    {1.0 / 3.0, " .333333333333333"},  // 15 significant digits
    {2.0 / 3.0, " .666666666666667"},
    {123456789012345.0, " 123456789012345"},
    {1e15, " 1E+15"},
    {0.0001, " .0001"},
    {0.00001, " 1E-05"},
    {2147483.647, " 2147483.647"},  // the longest recording in seconds
};

TEST(NumberTextTest, WritesTheNumberForm) {
  for (const TextCase& c : kTextCases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value;
  }
}

TEST(NumberTextTest, NotANumberShowsAsZero) {
  EXPECT_EQ(NumberText(std::numeric_limits<double>::quiet_NaN()), " 0");
  EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity()), " 0");
}

TEST(NumberTextTest, KeepsThePointUnderACommaLocale) {
  const test::CommaLocale comma;
  // The locale must really be in force, or this test would prove nothing.
  std::ostringstream stream;
  stream << 12.36;
  ASSERT_EQ(stream.str(), "12,36");
  // The printf family follows the C locale, not the stream's, so it is checked separately when the
  // locale has a name.
  if (!comma.Name().empty()) {
    char printed[16];
    std::snprintf(printed, sizeof printed, "%g", 12.36);
    ASSERT_STREQ(printed, "12,36") << comma.Name();
  }
  for (const TextCase& c : kTextCases) {
    EXPECT_EQ(NumberText(c.value), c.text) << "value " << c.value << " in " << comma.Name();
  }
}

struct ReadCase {
  const char* reply;
  double value;
};

// Reading stops at the first character that cannot continue the number, and an overflowing value
// such as "1e999" counts as none.
TEST(ReadNumberTest, ReadsTheLeadingNumberAndZeroForNone) {
  const ReadCase cases[] = {
      {"12360", 12360.0}, {"0", 0.0},   {"  42", 42.0},   {"\t7", 7.0},   {"42 ms", 42.0},
      {"-5", -5.0},       {"+8", 8.0},  {"1.5", 1.5},     {".5", 0.5},    {"1.5e3", 1500.0},
      {"2,5", 2.0},  // the point is the only separator
      {"", 0.0},          {"   ", 0.0}, {"stopped", 0.0}, {"-", 0.0},     {".", 0.0},
      {"+-1", 0.0},       {"inf", 0.0}, {"nan", 0.0},     {"1e999", 0.0},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadNumber(c.reply), c.value) << "reply \"" << c.reply << "\"";
  }
}

TEST(ReadNumberTest, IgnoresACommaLocale) {
  const test::CommaLocale comma;
  EXPECT_EQ(ReadNumber("12.36"), 12.36);
  EXPECT_EQ(ReadNumber("1,5"), 1.0);
}

}  // namespace
}  // namespace orvane::recorder
