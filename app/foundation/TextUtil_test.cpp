#include "app/foundation/TextUtil.h"

#include <gtest/gtest.h>

namespace qel {

namespace {

using Strings = std::vector<std::string>;

TEST(TrimTextTest, TrimsTrailingBlanksAndLeadingJunk) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"  abc \n", "abc"},
      {"\tabc\t", "abc"},
      {"    ", ""},
      {"", ""},
      {"abc", "abc"},
      {"abc\r\n", "abc\r"}, // a carriage return at the end stays
      {"\t", "\t"},         // a tab in the first position stays
      {"\t\t", "\t"},
      {"\x01\x02Z", "Z"},                 // control characters lead
      {"\xC3\xA9t\xC3\xA9", "t\xC3\xA9"}, // bytes of 128 and up lead
      {"  \x01", "\x01"},                 // the last character is never skipped
      {"a b c", "a b c"},                 // inner blanks stay
  };
  for (auto &c : cases) {
    std::string text = c.in;
    EXPECT_EQ(&TrimText(text), &text);
    EXPECT_EQ(text, c.out) << '"' << c.in << '"';
  }
}

TEST(IncrementLetterIdTest, CountsInLettersBehindAFixedPrefix) {
  struct Case {
    const char *in;
    const char *out;
  } cases[] = {
      {"FAAAA", "FAAAB"}, {"FAAAZ", "FAABA"}, {"FAZZZ", "FBAAA"}, {"KZZZZ", "KAAAA"},
      {"ZZ", "ZA"},       {"QA", "QB"},       {"F", "F"},         {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IncrementLetterId(c.in), c.out) << c.in;
}

TEST(WildcardMatchTest, MatchesFiltersWithoutCase) {
  struct Case {
    const char *pattern;
    const char *text;
    bool match;
  } cases[] = {
      {"IB*", "ibm", true},
      {"?BM", "IBM", true},
      {"*M", "IBM", true},
      {"I*X", "IBM", false},
      {"*", "", true},
      {"A", "", false},
      {"", "", true},
      {"", "A", false},
      {"IBM", "IBMX", false},
      {"IBMX", "IBM", false},
      {"I*M*", "IBM", true},
      {"*B*", "IBM", true},
      {"A*B*C", "AxBxBxC", true},
      {"A*BC", "ABXBC", true},
      {"A*BC", "ABXBD", false},
      {"**", "x", true},
      {"?", "", false},
      {"*?", "", false},
      {"brk b", "BRK B", true},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
  }
}

TEST(WildcardMatchTest, LooksAtTheFirst255CharactersOnly) {
  const std::string head(255, 'A');
  EXPECT_TRUE(WildcardMatch(head, head + "B"));
  EXPECT_TRUE(WildcardMatch(head + "XYZ", head));
}

TEST(NextTokenTest, WalksTheTextAndEndsWithMinusOne) {
  int position = 0;
  EXPECT_EQ(NextToken("a,b", ",", position), "a");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(NextToken("a,b", ",", position), "b");
  EXPECT_EQ(position, -1);
  EXPECT_EQ(NextToken("a,b", ",", position), "");
  EXPECT_EQ(position, -1);

  position = 5; // beyond the text
  EXPECT_EQ(NextToken("abc", ",", position), "");
  EXPECT_EQ(position, -1);

  position = 0; // no delimiters: the whole text at once
  EXPECT_EQ(NextToken("a,b", "", position), "a,b");
  EXPECT_EQ(position, -1);
}

TEST(SplitTextTest, TrimsTokensAndKeepsOrSkipsEmptyOnes) {
  struct Case {
    const char *text;
    const char *delimiters;
    bool skip_empty;
    Strings tokens;
  } cases[] = {
      {"a, b,,c", ",", true, {"a", "b", "c"}},
      {"a, b,,c", ",", false, {"a", "b", "", "c"}},
      {"x;", ";", false, {"x", ""}},
      {"x;", ";", true, {"x"}},
      {"", ",", false, {""}},
      {"", ",", true, {}},
      {" a \t| b\n", "|", false, {"a", "b"}},
      {"a;b,c", ";,", false, {"a", "b", "c"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SplitText(c.text, c.delimiters, c.skip_empty), c.tokens) << c.text;
}

TEST(SplitTextTest, SetDropsEmptyAndDuplicateTokens) {
  EXPECT_EQ(SplitTextToSet("b, a,,b ,", ","), (std::set<std::string>{"a", "b"}));
}

TEST(SplitCommaListTest, KeepsItemsUntrimmedAndDropsEmptyOnes) {
  struct Case {
    const char *text;
    Strings items;
  } cases[] = {
      {"A,,B,", {"A", "B"}}, {",A", {"A"}}, {" a , b", {" a ", " b"}}, {"", {}}, {",,,", {}}, {"X", {"X"}},
  };
  for (const auto &c : cases) {
    Strings list = {"stale"};
    SplitCommaList(c.text, list);
    EXPECT_EQ(list, c.items) << c.text;
  }
}

TEST(JoinTrimmedStringsTest, JoinsTrimmedItemsWithinTheMaximum) {
  struct Case {
    Strings items;
    const char *separator;
    bool skip_empty;
    int max;
    const char *joined;
  } cases[] = {
      {{"a ", "", " b"}, ",", true, -1, "a,b"},
      {{"a ", "", " b"}, ",", false, -1, "a,,b"},
      {{"ab", "cd"}, ",", true, 4, "ab"},
      {{"abc", "de"}, ",", true, 3, "abc"},
      {{"ab", "cd", "ef"}, ",", true, 100, "ab,cd,ef"},
      {{"ab", "cd"}, ", ", true, -1, "ab, cd"},
      {{"ab", "cd"}, "", true, 3, "abc"},
      {{}, ",", true, -1, ""},
      {{"", ""}, ",", false, -1, ","}, // only the last separator goes
  };
  for (const auto &c : cases) {
    EXPECT_EQ(JoinTrimmedStrings(c.items, c.separator, c.skip_empty, c.max), c.joined) << c.joined;
  }
}

TEST(JoinWithUnderscoreTest, Joins) { EXPECT_EQ(JoinWithUnderscore("Basket", "AB"), "Basket_AB"); }

} // namespace

} // namespace qel

TEST(TextUtilTest, TrimmedAndUpperCopies) {
  EXPECT_EQ(qel::TrimmedCopy(" \t ab c \r\n"), "ab c");
  EXPECT_EQ(qel::TrimmedCopy(" \t\r\n"), "");
  EXPECT_EQ(qel::TrimmedCopy(""), "");
  EXPECT_EQ(qel::UpperCopy("ab-c9\xe9"), "AB-C9\xe9"); // bytes past ASCII stay as they are
}
