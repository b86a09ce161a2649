#pragma once
// Readable forms of packed short messages, so that failing tests show what was sent.
#include <cstdint>
#include <string>
#include <vector>

#include "support/RecordingMidiOutput.h"

namespace orvane::composer::test {

// "on <channel> <key> <velocity>", "off <channel> <key>", "control <channel> <number> <value>",
// "program <channel> <program>", or "raw <value>" for anything else.
inline std::string MessageText(uint32_t message) {
  const uint32_t status = message & 0xF0u, channel = message & 0x0Fu;
  const uint32_t data1 = (message >> 8) & 0xFFu, data2 = (message >> 16) & 0xFFu;
  const auto n = [](uint32_t v) { return std::to_string(v); };
  if (message >> 24) return "raw " + n(message);
  if (status == 0x90u) return "on " + n(channel) + " " + n(data1) + " " + n(data2);
  if (status == 0x80u && data2 == 0) return "off " + n(channel) + " " + n(data1);
  if (status == 0xB0u) return "control " + n(channel) + " " + n(data1) + " " + n(data2);
  if (status == 0xC0u && data2 == 0) return "program " + n(channel) + " " + n(data1);
  return "raw " + n(message);
}

inline std::vector<std::string> MessageTexts(const RecordingMidiOutput& output) {
  std::vector<std::string> texts;
  for (const SentMessage& sent : output.Sent) texts.push_back(MessageText(sent.Message));
  return texts;
}

// Each message prefixed with its tick count relative to origin: "125 on 0 60 127".
inline std::vector<std::string> TimedMessageTexts(const RecordingMidiOutput& output,
                                                  uint32_t origin) {
  std::vector<std::string> texts;
  for (const SentMessage& sent : output.Sent)
    texts.push_back(std::to_string(sent.Time - origin) + " " + MessageText(sent.Message));
  return texts;
}

}  // namespace orvane::composer::test
