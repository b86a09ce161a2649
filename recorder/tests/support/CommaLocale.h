#pragma once
// Makes the global locale one whose decimal separator is ",", for as long as the object
// lives. A named locale of the system (which also switches the C library's printf) is used
// when one is installed; otherwise a copy of the classic locale with a "," numpunct facet.
#include <string>

namespace orvane::recorder::test {

class CommaLocale {
 public:
  CommaLocale();
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // The named locale in force, or empty when only the facet could be set.
  const std::string& Name() const { return name_; }
  // The decimal separator that streams and (for a named locale) printf now use.
  char StreamDecimalPoint() const;
  char PrintfDecimalPoint() const;

 private:
  std::string name_;
};

}  // namespace orvane::recorder::test
