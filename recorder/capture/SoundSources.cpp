/*
 * Looks a source up by its exact name, so letter case counts; an empty list never matches.
 */
#include "capture/SoundSources.h"

#include <algorithm>

namespace orvane::recorder {

bool HasSource(const std::vector<SoundSource>& sources, const std::string& name) {
  return std::any_of(sources.begin(), sources.end(),
                     [&](const SoundSource& source) { return source.name == name; });
}

}  // namespace orvane::recorder
