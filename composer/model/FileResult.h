#pragma once
// Outcome of a file operation: Ok, or a message for the user that names the file and the reason.
#include <string>
#include <system_error>

namespace orvane::composer {

struct FileResult {
  bool Ok = true;
  std::string Message;  // empty when Ok

  static FileResult Success() { return {}; }
  static FileResult Failure(std::string message) { return {false, std::move(message)}; }
};

// "Could not <action> <what> "<path>": <reason>", e.g. action "write", what "song file".
FileResult FileFailure(const std::string& action, const std::string& what, const std::string& path,
                       const std::string& reason);
// The same with the reason given as an error code.
FileResult FileFailure(const std::string& action, const std::string& what, const std::string& path,
                       const std::error_code& reason);
// The same with the reason given as an errno value.
FileResult FileFailure(const std::string& action, const std::string& what, const std::string& path,
                       int errorNumber);

}  // namespace orvane::composer
