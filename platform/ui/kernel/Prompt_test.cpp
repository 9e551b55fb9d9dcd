/*
 * Checks the default-answer rule as a table, then the routing of boxes with no service, with a
 * scripted one and with nested ones, and last the renamed buttons. The tests share the
 * process-wide prompt service, so those that script answers install theirs through a
 * ScopedPromptService, and the no-service expectations hold only while nothing else is installed.
 */
#include "platform/ui/kernel/Prompt.h"

#include <gtest/gtest.h>

#include "platform/ui/testing/ScriptedPrompt.h"

namespace {

TEST(PromptTest, DefaultAnswerFollowsTheDefaultButtonBits) {
  struct Case {
    uint32_t kind;
    int answer;
  } cases[] = {
      {plat::kMbOk, plat::kIdOk},
      {plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal, plat::kIdOk},
      {plat::kMbOkCancel, plat::kIdOk},
      {plat::kMbOkCancel | plat::kMbDefButton2, plat::kIdCancel},
      {plat::kMbYesNo, plat::kIdYes},
      {plat::kMbYesNo | plat::kMbDefButton2 | plat::kMbIconQuestion, plat::kIdNo},
      {plat::kMbYesNoCancel | plat::kMbDefButton3, plat::kIdCancel},
      {plat::kMbAbortRetryIgnore | plat::kMbDefButton2, plat::kIdRetry},
      {plat::kMbRetryCancel, plat::kIdRetry},
      {plat::kMbCancelTryContinue | plat::kMbDefButton3, plat::kIdContinue},
      // A default button the set does not have falls back to the first.
      {plat::kMbYesNo | plat::kMbDefButton3, plat::kIdYes},
      {plat::kMbOk | plat::kMbDefButton4, plat::kIdOk},
      // An unknown button set shows OK.
      {0xE, plat::kIdOk},
  };
  // The failing kind is printed in hex, where the button set, icon and default button each show as
  // a digit of their own.
  for (const auto &c : cases)
    EXPECT_EQ(plat::DefaultAnswer(c.kind), c.answer) << std::hex << c.kind;
}

TEST(PromptTest, WithoutAServiceEveryBoxAnswersItsDefault) {
  // The default is the second button here, so the test would fail if the built-in service simply
  // answered the first one.
  EXPECT_EQ(plat::ShowMessageBox(0, "Sure?", "QEL", plat::kMbYesNo | plat::kMbDefButton2), plat::kIdNo);
  EXPECT_EQ(plat::ShowMessageBox(7, "Done.", "QEL", plat::kMbOk), plat::kIdOk);
}

// Two answers are queued for three boxes. The third finds the queue empty and gets its kind's
// default, which kMbDefButton2 makes Cancel rather than OK.
TEST(PromptTest, ScriptedServiceAnswersInOrderThenDefaultsAndRecordsEveryBox) {
  plat::ScriptedPromptService prompt;
  plat::ScopedPromptService scope(prompt);
  prompt.QueueAnswer(plat::kIdNo);
  prompt.QueueAnswer(plat::kIdCancel);

  EXPECT_EQ(plat::ShowMessageBox(5, "one", "QEL", plat::kMbYesNo), plat::kIdNo);
  EXPECT_EQ(plat::ShowMessageBox(0, "two", "Error", plat::kMbOkCancel), plat::kIdCancel);
  EXPECT_EQ(plat::ShowMessageBox(0, "three", "QEL", plat::kMbOkCancel | plat::kMbDefButton2), plat::kIdCancel);
  EXPECT_EQ(prompt.PendingAnswers(), 0u);

  // ASSERT stops the test on a wrong count, since the lines after it index into the list.
  ASSERT_EQ(prompt.shown().size(), 3u);
  EXPECT_EQ(prompt.shown()[0].owner, 5u);
  EXPECT_EQ(prompt.shown()[0].text, "one");
  EXPECT_EQ(prompt.shown()[1].caption, "Error");
  EXPECT_EQ(prompt.last().text, "three");
  EXPECT_EQ(prompt.last().kind, plat::kMbOkCancel | plat::kMbDefButton2);
}

TEST(PromptTest, ScopedServiceRestoresThePreviousOne) {
  plat::ScriptedPromptService outer;
  plat::ScopedPromptService outer_scope(outer);
  {
    // The service is declared before its scope, so the scope is destroyed first and the inner
    // service is no longer in force when it dies.
    plat::ScriptedPromptService inner;
    plat::ScopedPromptService inner_scope(inner);
    plat::ShowMessageBox(0, "inner", "QEL", plat::kMbOk);
    EXPECT_EQ(inner.shown().size(), 1u);
  }
  plat::ShowMessageBox(0, "outer", "QEL", plat::kMbOk);
  // A count of one shows both that the outer service is back and that the inner box never reached
  // it.
  ASSERT_EQ(outer.shown().size(), 1u);
  EXPECT_EQ(outer.last().text, "outer");
}

} // namespace

TEST(PromptTest, RenamedButtonsAreShownAndPressedByCaption) {
  // Without a service the captions change nothing: the default answers.
  EXPECT_EQ(plat::ShowMessageBox(0, "Go?", "QEL", plat::kMbYesNoCancel, {{plat::kIdYes, "Now"}}), plat::kIdYes);

  plat::ScriptedPromptService prompt;
  plat::ScopedPromptService scope(prompt);
  const plat::ButtonCaptions renamed = {{plat::kIdYes, "Riskless"}, {plat::kIdNo, "Per Config"}};
  // Captions and ids share one queue, taken in the order of the boxes: boxes one to three use up
  // the three captions, and the id is left for box four.
  prompt.QueueButton("Per Config");
  prompt.QueueButton("Cancel"); // a standard caption still names its button
  prompt.QueueButton("Yes");    // renamed away: no such button
  prompt.QueueAnswer(plat::kIdYes);
  EXPECT_EQ(plat::ShowMessageBox(0, "one", "QEL", plat::kMbYesNoCancel, renamed), plat::kIdNo);
  EXPECT_EQ(plat::ShowMessageBox(0, "two", "QEL", plat::kMbYesNoCancel, renamed), plat::kIdCancel);
  // The queued "Yes" matches no caption because that button now reads "Riskless", so the box falls
  // back to its default. kMbDefButton3 makes that Cancel, which tells the fallback apart from a
  // press of kIdYes.
  EXPECT_EQ(plat::ShowMessageBox(0, "three", "QEL", plat::kMbYesNoCancel | plat::kMbDefButton3, renamed),
            plat::kIdCancel);
  EXPECT_EQ(prompt.unmatched(), std::vector<std::string>{"Yes"});
  // A plain box records no captions; an answer by id ignores them.
  EXPECT_EQ(plat::ShowMessageBox(0, "four", "QEL", plat::kMbYesNo), plat::kIdYes);
  ASSERT_EQ(prompt.shown().size(), 4u);
  EXPECT_EQ(prompt.shown()[0].buttons, renamed);
  EXPECT_TRUE(prompt.last().buttons.empty());
  EXPECT_EQ(plat::StandardButtonText(plat::kIdTryAgain), "Try Again");
  EXPECT_EQ(plat::StandardButtonText(99), "");
}
