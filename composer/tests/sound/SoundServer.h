#pragma once
// What the test sound server itself says about the streams playing into it (pactl).
#include <string>
#include <vector>

namespace orvane::composer::test {

// One block of `pactl list sink-inputs` per stream whose application.name is application.
std::vector<std::string> SinkInputsOf(const std::string& application);

// A latency line of such a block ("Buffer Latency: 14784 usec"), in microseconds; -1 without it.
long LatencyUs(const std::string& block, const std::string& field);

}  // namespace orvane::composer::test
