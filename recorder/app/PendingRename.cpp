#include "app/PendingRename.h"

#include <filesystem>
#include <system_error>

namespace orvane::recorder {

std::string RenamePending(RecordingState& state) {
  if (!state.RenamePending) return {};
  const std::filesystem::path from(state.PendingShortName);
  const std::filesystem::path to(state.PendingLongName);
  std::error_code error;
  std::string problem;
  // Never replaces a file that came to carry the long name in the meantime.
  if (std::filesystem::exists(to, error) || (std::filesystem::rename(from, to, error), error)) {
    problem = "The recording saved as " + state.PendingShortName + " could not be renamed to " +
              state.PendingLongName;
  }
  state.RenamePending = false;
  state.PendingShortName.clear();
  return problem;
}

}  // namespace orvane::recorder
