// libFuzzer target: any line as a media command. The tokenizer either refuses the line or splits
// it into words that, written back with the quoting rules, split the same way again; the parser
// turns the words into a command or one of its own error codes, the same for both splits, and
// keeps aliases in lower case as later commands match them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "service/CommandParser.h"
#include "service/CommandTokenizer.h"

namespace {

using orvane::recorder::CommandToken;
using orvane::recorder::MediaResult;

[[noreturn]] void Fail(const char* what, const std::string& line) {
  std::fprintf(stderr, "media_command_fuzzer: %s in line of %zu bytes\n", what, line.size());
  std::abort();
}

std::string Written(const std::vector<CommandToken>& tokens) {
  std::string line;
  for (const CommandToken& token : tokens) {
    if (!line.empty()) line += ' ';
    if (!token.quoted) {
      line += token.text;
      continue;
    }
    line += '"';
    for (char c : token.text) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}

bool SameTokens(const std::vector<CommandToken>& a, const std::vector<CommandToken>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text || a[i].quoted != b[i].quoted) return false;
  }
  return true;
}

bool HasUpperCase(const std::string& text) {
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  std::vector<CommandToken> tokens;
  if (!orvane::recorder::TokenizeCommand(line, &tokens)) return 0;
  for (const CommandToken& token : tokens) {
    if (!token.quoted && token.text.empty()) Fail("an empty unquoted word", line);
  }
  std::vector<CommandToken> again;
  if (!orvane::recorder::TokenizeCommand(Written(tokens), &again) || !SameTokens(tokens, again))
    Fail("the words written back split differently", line);

  orvane::recorder::MediaCommand command;
  const MediaResult result = orvane::recorder::ParseCommand(tokens, &command);
  orvane::recorder::MediaCommand commandAgain;
  if (orvane::recorder::ParseCommand(again, &commandAgain) != result)
    Fail("the same words parse differently", line);
  switch (result) {
    case MediaResult::kOk:
      break;
    case MediaResult::kUnrecognizedCommand:
    case MediaResult::kBadNumber:
    case MediaResult::kWaitWithoutEnd:
      return 0;
    default:
      Fail("the parser answered a code that is not its own", line);
  }
  std::visit(
      [&line](const auto& parsed) {
        using Kind = std::decay_t<decltype(parsed)>;
        if constexpr (std::is_same_v<Kind, orvane::recorder::StopSaveCommand>) {
          // Names a file, not a device: it has no alias to check.
        } else {
          if constexpr (std::is_same_v<Kind, orvane::recorder::CloseCommand>) {
            if (parsed.all != parsed.alias.empty()) Fail("close names no alias or two", line);
          } else {
            if (parsed.alias.empty()) Fail("a command without an alias", line);
          }
          if (HasUpperCase(parsed.alias)) Fail("an alias kept in upper case", line);
        }
      },
      command);
  return 0;
}
