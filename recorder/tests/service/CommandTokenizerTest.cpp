/*
 * Checks how a command text is cut into words and how quotes steer that cut. TokenizeCommand
 * returns false for ambiguous quoting; otherwise it fills a list of words, each marked as quoted
 * or not. IsKeyword relies on that mark to keep quoted text from acting as a command word.
 */
#include "service/CommandTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::recorder {
namespace {

// The lists words and quoted run in parallel and need equal lengths, because the test indexes both
// with one counter.
struct TokenCase {
  std::string command;
  std::vector<std::string> words;
  std::vector<bool> quoted;
};

class CommandTokenizerTest : public testing::TestWithParam<TokenCase> {};

TEST_P(CommandTokenizerTest, SplitsIntoWords) {
  const TokenCase& c = GetParam();
  std::vector<CommandToken> tokens;
  ASSERT_TRUE(TokenizeCommand(c.command, &tokens));
  // A wrong count ends the test here, before the loop could read past the end of the expected
  // lists.
  ASSERT_EQ(tokens.size(), c.words.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(tokens[i].text, c.words[i]) << "word " << i;
    EXPECT_EQ(tokens[i].quoted, c.quoted[i]) << "word " << i;
  }
}

// A backslash is an ordinary character, and two quotes inside a quoted word stand for one. Empty
// quotes still give a word, while an empty command gives none.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTokenizerTest,
    testing::Values(TokenCase{"save capture C:\\Radio.wav",
                              {"save", "capture", "C:\\Radio.wav"},
                              {false, false, false}},
                    TokenCase{"  play\tcapture   from 20  ",
                              {"play", "capture", "from", "20"},
                              {false, false, false, false}},
                    TokenCase{"save capture \"/tmp/my take; alias x.wav\"",
                              {"save", "capture", "/tmp/my take; alias x.wav"},
                              {false, false, true}},
                    TokenCase{"save capture \"say \"\"hi\"\".wav\"",
                              {"save", "capture", "say \"hi\".wav"},
                              {false, false, true}},
                    TokenCase{"save capture \"\"", {"save", "capture", ""}, {false, false, true}},
                    TokenCase{"", {}, {}}));

TEST(CommandTokenizerErrors, RejectsQuotesThatCanBeReadTwoWays) {
  std::vector<CommandToken> tokens;
  // Text may not touch a quoted word on either side. In "a"" the last two quotes are read as one
  // quote character, so the word never ends.
  for (const char* command : {"save capture \"open end", "save capture \"a\"b",
                              "save capture a\"b\"", "save capture \"a\"\"", "save capture \""}) {
    EXPECT_FALSE(TokenizeCommand(command, &tokens)) << command;
  }
}

TEST(CommandTokenizerKeywords, MatchInAnyCaseButNeverWhenQuoted) {
  std::vector<CommandToken> tokens;
  ASSERT_TRUE(TokenizeCommand("CLOSE \"all\" All", &tokens));
  EXPECT_TRUE(IsKeyword(tokens[0], "close"));
  EXPECT_FALSE(IsKeyword(tokens[1], "all"));
  EXPECT_TRUE(IsKeyword(tokens[2], "all"));
  // The whole word has to match; a shared beginning such as "al" is not enough.
  EXPECT_FALSE(IsKeyword(tokens[2], "al"));
}

}  // namespace
}  // namespace orvane::recorder
