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

} // namespace
} // namespace qel
