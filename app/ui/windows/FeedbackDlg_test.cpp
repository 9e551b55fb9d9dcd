#include "app/ui/windows/FeedbackDlg.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class DocumentDialogsTest : public ::testing::Test {
protected:
  DocumentDialogsTest() { fakes.services.SetLoop(&loop); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

// The desk's message, title and link button; the button opens the link, and
// a feedback without a link has no button.
TEST_F(DocumentDialogsTest, FeedbackWindowShowsTheMessageAndOpensItsLink) {
  auto *window = new CFeedbackDlg(fakes.services, {"Survey", "Tell us", "http://survey", "Opens it", "Go"});
  window->SetAutoDelete(true);
  ASSERT_TRUE(window->Create());
  plat::FakeSurface *s = fakes.dialogs.OpenSurface(CFeedbackDlg::kIdd);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetTitle(), "Survey");
  EXPECT_EQ(s->GetText(CFeedbackDlg::kMessage), "Tell us");
  EXPECT_EQ(s->GetText(CFeedbackDlg::kLink), "Go");
  s->Click(CFeedbackDlg::kLink);
  EXPECT_EQ(fakes.shell.opened, (std::vector<std::string>{"http://survey"}));

  auto *plain = new CFeedbackDlg(fakes.services, {"", "No link", "", "", ""});
  plain->SetAutoDelete(true);
  ASSERT_TRUE(plain->Create());
  s = fakes.dialogs.OpenSurface(CFeedbackDlg::kIdd);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetTitle(), "Feedback");
  EXPECT_FALSE(s->IsVisible(CFeedbackDlg::kLink));
}

TEST_F(DocumentDialogsTest, PrimaryExchangeDialogGivesTheChosenLetterOnOk) {
  struct Case {
    const char *choice; // empty: none chosen
    bool ok;
    int result;
    char letter;
  } cases[] = {{"N", true, plat::kIdOk, 'N'}, {"Q", false, plat::kIdCancel, 0}, {"", true, plat::kIdOk, 0}};
  for (const Case &c : cases) {
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetText(CPrimaryExchangeDlg::kSymbol), "IBM");
      if (*c.choice)
        s.SelectString(CPrimaryExchangeDlg::kExchange, c.choice);
      if (c.ok)
        s.Click(plat::kIdOk);
    });
    CPrimaryExchangeDlg dialog(fakes.services);
    dialog.m_symbol = "IBM";
    EXPECT_EQ(dialog.DoModal(), c.result) << c.choice;
    EXPECT_EQ(dialog.m_letter, c.letter) << c.choice;
  }
}

} // namespace
} // namespace qel
