#pragma once
// Splits a media command into words. Words are separated by blanks and tabs. A word written in
// double quotes keeps its blanks and every other character, two double quotes inside it stand
// for one, and it is marked as quoted so that it is never taken for a keyword.
#include <string>
#include <vector>

namespace orvane::recorder {

struct CommandToken {
  std::string text;
  bool quoted = false;
};

// Returns false for an unterminated quote, or a quote that touches other characters of a word
// ("a"b, a"b"), which could be read in more than one way.
bool TokenizeCommand(const std::string& command, std::vector<CommandToken>* tokens);

// True when the token is the keyword `lowerKeyword` in any letter case and was not quoted.
bool IsKeyword(const CommandToken& token, const char* lowerKeyword);

}  // namespace orvane::recorder
