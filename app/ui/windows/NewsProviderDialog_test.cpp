/*
 * Checks the news provider dialog on two levels. The static rules for marking a selection and
 * refusing a provider are called directly with tables of cases, without a window. The dialog
 * itself runs against fake window services: each test queues a script, and DoModal then runs it in
 * place of a user, so the script must be queued first. What the dialog hands back is checked after
 * DoModal returns.
 */
#include "app/ui/windows/NewsProviderDialog.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

// fakes is declared before prompts because prompts is built from fakes.prompt, and members are
// destroyed in reverse order.
class NewsProviderDialogTest : public ::testing::Test {
protected:
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
};

TEST(NewsProviderDialogRules, TheSelectionBecomesTheMarker) {
  const std::string address = "https://news.example.com/q?s=IBM";
  struct Case {
    int start, end;
    std::string result;
  };
  // IBM takes up positions 29 to 32 of the 32-character address. The cases cover an empty
  // selection (a plain insert), reversed ends, and an end of 99 that is cut back to the length.
  const Case cases[] = {
      {29, 32, "https://news.example.com/q?s=##SYMB##"},  {32, 32, "https://news.example.com/q?s=IBM##SYMB##"},
      {0, 0, "##SYMB##https://news.example.com/q?s=IBM"}, {32, 29, "https://news.example.com/q?s=##SYMB##"},
      {29, 99, "https://news.example.com/q?s=##SYMB##"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(CEditNewsProviderDlg::ReplaceSelection(address, c.start, c.end), c.result) << c.start << "," << c.end;

  // The scheme is matched without regard to case, and an empty address is accepted.
  const std::tuple<const char *, const char *, std::optional<std::string>> providers[] = {
      {"Example", "https://x.example/q?s=##SYMB##", std::nullopt},
      {"Example", "HTTP://x.example/", std::nullopt},
      {"Example", "", std::nullopt},
      {"Ex|ample", "https://x.example/", "A news provider may not hold ',' or '|'."},
      {"Example", "https://x.example/a,b", "A news provider may not hold ',' or '|'."},
      {"Example", "file:///etc/passwd", "The address must begin with http:// or https://."},
      {"Example", "javascript:alert(1)", "The address must begin with http:// or https://."},
  };
  for (const auto &[name, typed, refusal] : providers)
    EXPECT_EQ(CEditNewsProviderDlg::Refusal(name, typed), refusal) << name << " " << typed;
}

TEST_F(NewsProviderDialogTest, AnEmptyNameKeepsTheDialogOpenAndReplaceSymbolMarksTheSelection) {
  CEditNewsProviderDlg dialog(fakes.services, "");
  fakes.dialogs.QueueScript([this](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "Add/Modify News Provider");
    EXPECT_TRUE(s.IsEnabled(CEditNewsProviderDlg::kName));
    s.Click(CEditNewsProviderDlg::kReplaceSymbol); // an empty address stays empty
    EXPECT_EQ(s.GetText(CEditNewsProviderDlg::kAddress), "");
    s.Type(CEditNewsProviderDlg::kAddress, "https://x.example/q?s=IBM");
    // The text before IBM is 22 characters long, so 22 to 25 selects just the symbol.
    s.SetSel(CEditNewsProviderDlg::kAddress, 22, 25);
    s.Click(CEditNewsProviderDlg::kReplaceSymbol);
    EXPECT_EQ(s.GetText(CEditNewsProviderDlg::kAddress), "https://x.example/q?s=##SYMB##");
    // The name is still empty here, so OK must prompt, stay open and put the focus on the name.
    s.Click(plat::kIdOk);
    EXPECT_EQ(fakes.prompt.last().text, "Name cannot be empty");
    EXPECT_EQ(fakes.prompt.last().caption, "Provider Name");
    EXPECT_FALSE(s.modal_ended());
    EXPECT_EQ(s.GetFocus(), CEditNewsProviderDlg::kName);
    s.Type(CEditNewsProviderDlg::kName, "Example");
    s.Click(plat::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(0), plat::kIdOk);
  EXPECT_EQ(dialog.m_strName, "Example");
  EXPECT_EQ(dialog.m_strAddress, "https://x.example/q?s=##SYMB##");
}

TEST_F(NewsProviderDialogTest, AModifiedProviderKeepsItsNameAndTakesAnyAddress) {
  CEditNewsProviderDlg dialog(fakes.services, "Example");
  // The caller fills in the address before DoModal, and the script sees it in the edit.
  dialog.m_strAddress = "https://x.example/q?s=##SYMB##";
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_FALSE(s.IsEnabled(CEditNewsProviderDlg::kName));
    EXPECT_EQ(s.GetText(CEditNewsProviderDlg::kAddress), "https://x.example/q?s=##SYMB##");
    s.Type(CEditNewsProviderDlg::kAddress, "");
    s.Click(plat::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(0), plat::kIdOk);
  EXPECT_EQ(dialog.m_strName, "Example");
  EXPECT_EQ(dialog.m_strAddress, "");
}

} // namespace
} // namespace qel
