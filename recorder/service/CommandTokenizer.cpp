/*
 * One left-to-right scan cuts a command into tokens, and a separate test compares a single token
 * with a keyword. The quoted mark the scan sets is what makes that test refuse a word.
 */
#include "service/CommandTokenizer.h"

#include <cstring>

namespace orvane::recorder {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool TokenizeCommand(const std::string& command, std::vector<CommandToken>* tokens) {
  tokens->clear();
  std::size_t i = 0;
  const std::size_t n = command.size();
  while (true) {
    while (i < n && IsBlank(command[i])) ++i;
    // An empty or all-blank command also ends here, as success with no tokens.
    if (i == n) return true;
    CommandToken token;
    if (command[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        if (command[i] == '"') {
          // The pair is looked for before the closing quote, or its first half would end the word:
          // "a""b" gives a"b.
          if (i + 1 < n && command[i + 1] == '"') {
            token.text.push_back('"');
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        token.text.push_back(command[i++]);
      }
      if (!closed) return false;
      if (i < n && !IsBlank(command[i])) return false;
    } else {
      while (i < n && !IsBlank(command[i])) {
        if (command[i] == '"') return false;
        token.text.push_back(command[i++]);
      }
    }
    tokens->push_back(std::move(token));
  }
}

bool IsKeyword(const CommandToken& token, const char* lowerKeyword) {
  if (token.quoted) return false;
  const std::size_t length = std::strlen(lowerKeyword);
  if (token.text.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    // Only the token's side is lowered, so a keyword passed with a capital never matches.
    if (LowerAscii(token.text[i]) != lowerKeyword[i]) return false;
  }
  return true;
}

}  // namespace orvane::recorder
