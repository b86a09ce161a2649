/*
 * Tries named locales by installing each globally and reading back both decimal points, and falls
 * back to a custom facet when none gives a comma in both.
 */
#include "support/CommaLocale.h"

#include <clocale>
#include <locale>
#include <stdexcept>

namespace orvane::recorder::test {

namespace {

class CommaPunct : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The byte value 3 groups digits by threes, so a stream prints 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

CommaLocale::CommaLocale() {
  for (const char* candidate : {"de_DE.UTF-8", "de_DE.utf8", "nl_NL.UTF-8", "fr_FR.UTF-8",
                                "it_IT.UTF-8", "es_ES.UTF-8", "de_DE", "nl_NL"}) {
    try {
      std::locale named(candidate);
      std::locale::global(named);
      if (StreamDecimalPoint() == ',' && PrintfDecimalPoint() == ',') {
        name_ = candidate;
        return;
      }
    } catch (const std::runtime_error&) {
      // Not installed; try the next one.
    }
  }
  // The locale owns the facet by reference count and deletes it; name_ stays empty on this path.
  std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
}

CommaLocale::~CommaLocale() { std::locale::global(std::locale::classic()); }

char CommaLocale::StreamDecimalPoint() const {
  return std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
}

char CommaLocale::PrintfDecimalPoint() const { return *std::localeconv()->decimal_point; }

}  // namespace orvane::recorder::test
