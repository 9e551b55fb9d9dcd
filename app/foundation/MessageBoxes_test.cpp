/*
 * Checks the texts and the boxes with a scripted prompt service in place of real message boxes.
 * Each test calls the function under test, then reads the caption, text, kind and owner the
 * service recorded; answers can be queued beforehand. The texts are compared with literals, so a
 * change of wording has to be made here as well.
 */
#include "app/foundation/MessageBoxes.h"

#include <gtest/gtest.h>

#include "app/foundation/TextUtil.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {

namespace {

class MessageBoxesTest : public ::testing::Test {
protected:
  plat::ScriptedPromptService m_prompt;
  // Built from m_prompt and declared after it, so it is destroyed first and never outlives the
  // service it refers to.
  plat::ScopedPromptService m_scope{m_prompt};
};

// The list titles of a help text, in order: the lines without a tab.
std::vector<std::string> Titles(const std::string &text) {
  std::vector<std::string> titles;
  // The texts use "\r\n", yet the expected titles hold no carriage return and no empty lines, so
  // the tests count on this split removing both.
  for (const auto &line : SplitText(text, "\n", true)) {
    if (line.find('\t') == std::string::npos)
      titles.push_back(line);
  }
  return titles;
}

TEST_F(MessageBoxesTest, ExchangeCodeHelpChoosesListsByMode) {
  using Titles_ = std::vector<std::string>;
  struct Case {
    int options;
    int canadian;
    Titles_ titles;
  } cases[] = {
      {1, 0, {"Options"}},
      {1, 2, {"Options"}},
      {0, 0, {"U.S. Stocks"}},
      {0, 1, {"Canadian Stocks"}},
      {0, 2, {"U.S. Stocks", "Canadian Stocks"}},
      {2, 0, {"U.S. Stocks", "Options"}},
      {2, 1, {"Canadian Stocks", "Options"}},
  };
  for (const auto &c : cases) {
    // The two modes are printed side by side on a failure, so "21" means options 2, Canadian 1.
    EXPECT_EQ(Titles(BuildExchangeCodeHelpText(c.options, c.canadian)), c.titles) << c.options << c.canadian;
  }
}

TEST_F(MessageBoxesTest, ExchangeCodeHelpLinesAndBox) {
  const std::string options = BuildExchangeCodeHelpText(1, 0);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the text.
  EXPECT_EQ(options.rfind("Options\r\n  AMEX\tNYSE AMEX\r\n  BOX\tBoston Stock Exchange\r\n", 0), 0u);
  EXPECT_EQ(SplitText(options, "\n", true).size(), 15u); // title and 14 codes
  EXPECT_TRUE(options.ends_with("  BATS\tBATS\r\n"));

  const std::string us = BuildExchangeCodeHelpText(2, 0);
  EXPECT_EQ(us.rfind("U.S. Stocks\r\n  A\tNYSE MKT Stock Market\r\n", 0), 0u);
  // The stock lists end with an empty line before the next list.
  EXPECT_NE(us.find("  Z\tBATS Exchange\r\n\r\nOptions\r\n"), std::string::npos);
  const std::string canada = BuildExchangeCodeHelpText(0, 1);
  EXPECT_TRUE(canada.ends_with("  Y\tLynx ATS\r\n\r\n"));

  ShowExchangeCodeHelp(1, 0);
  // An ASSERT, so that the test stops here rather than reading the last box when none was shown.
  ASSERT_EQ(m_prompt.shown().size(), 1u);
  EXPECT_EQ(m_prompt.last().owner, 0u);
  EXPECT_EQ(m_prompt.last().caption, "Exchange Codes");
  EXPECT_EQ(m_prompt.last().kind, plat::kMbOk);
  EXPECT_EQ(m_prompt.last().text, options);
}

TEST_F(MessageBoxesTest, ShellExecuteErrorShowsItsTextAndGivesTheAnswer) {
  EXPECT_EQ(GetShellExecuteErrorText(2), "The specified file was not found.");
  EXPECT_EQ(GetShellExecuteErrorText(0), "The system is out of memory or resources.");
  EXPECT_EQ(GetShellExecuteErrorText(32), "The specified dynamic-link library (DLL) was not found.");
  EXPECT_EQ(GetShellExecuteErrorText(1), "Shell Execute Unknown Error.");
  EXPECT_EQ(GetShellExecuteErrorText(33), "Shell Execute Unknown Error.");

  m_prompt.QueueAnswer(plat::kIdCancel);
  EXPECT_EQ(ShowShellExecuteError(26), plat::kIdCancel);
  EXPECT_EQ(m_prompt.last().text, "A sharing violation occurred.");
  EXPECT_EQ(m_prompt.last().caption, "QEL");
  EXPECT_EQ(m_prompt.last().kind, plat::kMbOkCancel);
  // No answer is queued for this call; the test expects the service to answer OK then.
  EXPECT_EQ(ShowShellExecuteError(3), plat::kIdOk);
}

TEST_F(MessageBoxesTest, TimeAndSalesColorHelp) {
  ShowTimeAndSalesColorHelp();
  EXPECT_EQ(m_prompt.last().caption, "Color Codes for Time and Sales");
  EXPECT_EQ(m_prompt.last().text, "BLUE:\tWhen it trades the ask (Up)\r\nRED:\tWhen it trades the bid (Down)\r\n"
                                  "BLACK:\tInbetween the NBBO\r\nYELLOW:\tOutside the NBBO");
  EXPECT_EQ(m_prompt.last().owner, 0u);
}

} // namespace

} // namespace qel
