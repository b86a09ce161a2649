/*
 * Builds the user's message for a failed file operation: an errno number becomes an error code,
 * the code becomes its text, and the string overload puts that text into the sentence.
 */
#include "model/FileResult.h"

namespace orvane::composer {

FileResult FileFailure(const std::string& action, const std::string& what, const std::string& path,
                       const std::string& reason) {
  return FileResult::Failure("Could not " + action + " " + what + " \"" + path + "\": " + reason);
}

FileResult FileFailure(const std::string& action, const std::string& what, const std::string& path,
                       const std::error_code& reason) {
  return FileFailure(action, what, path, reason.message());
}

FileResult FileFailure(const std::string& action, const std::string& what, const std::string& path,
                       int errorNumber) {
  // errno numbers belong to the generic category; the system category could read the same number
  // as a native code on Windows.
  return FileFailure(action, what, path, std::error_code(errorNumber, std::generic_category()));
}

}  // namespace orvane::composer
