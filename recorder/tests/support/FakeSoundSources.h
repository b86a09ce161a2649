#pragma once
// A sound server's list of capture sources as the test scripts it; counts how often it was asked.
#include <optional>
#include <vector>

#include "capture/SoundSources.h"

namespace orvane::recorder::test {

class FakeSoundSources : public SoundSources {
 public:
  std::optional<std::vector<SoundSource>> List() override {
    ++asked;
    return answer;
  }

  // nullopt: no server answered.
  std::optional<std::vector<SoundSource>> answer = std::vector<SoundSource>{};
  int asked = 0;
};

}  // namespace orvane::recorder::test
