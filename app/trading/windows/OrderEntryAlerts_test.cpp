/*
 * Each test plays a user against one of three dialogs: it queues a script, calls DoModal, which
 * runs the script on a fake surface, and then checks the result code and what the dialog holds.
 * Expectations inside the script see the controls while the dialog is open; those after DoModal
 * see what is left once it has closed. The fixture's fakes last for a whole test, so a
 * table-driven test builds a new dialog for each row.
 */
#include "app/trading/windows/OrderEntryAlerts.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class FakeLocateView : public ShortLocateView {
public:
  // The dialog keeps a reference to this view, so a test sets anyAccount before the dialog opens.
  bool CanTradeAnyAccount() const override { return anyAccount; }
  std::string GetBranch() const override { return "NYC"; }
  bool anyAccount = true;
};

class OrderEntryAlertsTest : public ::testing::Test {
protected:
  // The members are already built when this body runs, so the loop exists before the services are
  // given its address.
  OrderEntryAlertsTest() { fakes.services.SetLoop(&loop); }

  // The order of declaration matters: the loop is built on env.clock, so env has to come first.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeLocateView locate;
};

TEST_F(OrderEntryAlertsTest, LocateCodeChecksTheBranchAndTheCode) {
  struct Case {
    const char *name;
    const char *branch; // null: left as preset
    const char *code;
    bool closes;
    // Empty when OK is accepted, which also means that no prompt may have appeared.
    std::string refusal;
    bool systemModal;
  };
  const Case cases[] = {
      {"preset branch", nullptr, "ab12", true, "", false},
      {"AB12 taken", "AB12", "X", true, "", false},
      {"letters and numbers only", "AB-1", "X", false,
       "Invalid Branch is entered.  Branch may only contain letters and numbers.", true},
      {"too long", "ABCDE", "X", false, "Maximum Branch length exceeded.", true},
      {"emptied", "", "X", false, "No Branch.", false},
      {"a code the router message cannot carry", "AB12", "A&B", false, CShortLocateCode::kInvalidLocateCode, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, an accepted row would still find the refusal of an earlier row in last().
    fakes.prompt.Clear();
    CShortLocateCode dialog(fakes.services, locate);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetText(CShortLocateCode::kBranch), "NYC");
      s.Type(CShortLocateCode::kLocateCode, c.code);
      // This tests the pointer, not the text: the "emptied" row types an empty string over NYC,
      // while the null row leaves NYC standing.
      if (c.branch)
        s.Type(CShortLocateCode::kBranch, c.branch);
      s.Click(plat::kIdOk);
      // A refused OK leaves the dialog open with the focus in the box at fault. Cancel then ends
      // it, which is why refused rows expect kIdCancel from DoModal.
      if (!s.modal_ended()) {
        EXPECT_EQ(s.GetFocus(), c.refusal == CShortLocateCode::kInvalidLocateCode ? CShortLocateCode::kLocateCode
                                                                                  : CShortLocateCode::kBranch);
        s.Click(plat::kIdCancel);
      }
    });
    EXPECT_EQ(dialog.DoModal(), c.closes ? plat::kIdOk : plat::kIdCancel);
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    if (!c.refusal.empty()) {
      EXPECT_EQ((fakes.prompt.last().kind & plat::kMbSystemModal) != 0, c.systemModal);
    }
    if (c.closes) {
      // The typed code is stored in capitals, so "ab12" comes back as "AB12"; the other accepted
      // rows type "X", which stays as it is.
      EXPECT_EQ(dialog.m_strLocateCode, c.code == std::string("ab12") ? "AB12" : c.code);
      EXPECT_EQ(dialog.m_strBranch, c.branch ? c.branch : "NYC");
    }
  }
}

// Five typed characters are cut to kMaxLocateCode, so "abcde" reads "ABCD" in the box already,
// before OK. OK must also go through while the branch is hidden.
TEST_F(OrderEntryAlertsTest, LocateCodeTakesFourCharactersAndHidesTheBranchFromOneAccountTraders) {
  locate.anyAccount = false;
  CShortLocateCode dialog(fakes.services, locate);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_FALSE(s.IsVisible(CShortLocateCode::kBranch));
    EXPECT_FALSE(s.IsVisible(CShortLocateCode::kBranchLabel));
    s.Type(CShortLocateCode::kLocateCode, "abcde");
    EXPECT_EQ(s.GetText(CShortLocateCode::kLocateCode), "ABCD");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(dialog.m_strLocateCode, "ABCD");
}

// The choice is taken over on OK only: the last row clicks the third button and presses Escape,
// and m_nChoice stays at its initial 1.
TEST_F(OrderEntryAlertsTest, MissingPricesChoice) {
  struct Case {
    int click; // 0: none
    bool escape;
    int result;
    int choice;
  } cases[] = {{0, false, plat::kIdOk, 1},
               {CMissingRTPricesAlert::kChoice3, false, plat::kIdOk, 3},
               {CMissingRTPricesAlert::kChoice2, false, plat::kIdOk, 2},
               {CMissingRTPricesAlert::kChoice3, true, plat::kIdCancel, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.choice);
    // The empty first choice brings up the dialog's built-in wording, while the second shows the
    // text passed in.
    CMissingRTPricesAlert dialog(fakes.services, "No price for IBM", "List Price Alert", "", "Send at market", "");
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetTitle(), "List Price Alert");
      EXPECT_EQ(s.GetText(CMissingRTPricesAlert::kMessage), "No price for IBM");
      EXPECT_EQ(s.GetText(CMissingRTPricesAlert::kChoice1), "Prompt for prices I do not have.");
      EXPECT_EQ(s.GetText(CMissingRTPricesAlert::kChoice2), "Send at market");
      EXPECT_EQ(s.GetCheck(CMissingRTPricesAlert::kChoice1), plat::kBstChecked);
      if (c.click)
        s.Click(c.click);
      if (c.escape)
        s.PressKey(plat::kVkEscape);
      else
        s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.m_nChoice, c.choice);
  }
}

// A missing security shows "N/A" and no icon (-1), unlike code 7, which has an empty status but
// still shows icon 0.
TEST_F(OrderEntryAlertsTest, OtcRestrictionShowsTheStatusAndItsIcon) {
  struct Case {
    std::optional<DisclosureFacts> security;
    std::string status;
    int icon;
  };
  const Case cases[] = {
      {DisclosureFacts{30, COtcbbRestrictedDlg::StatusText(30)}, "Grey Market", 3},
      {DisclosureFacts{7, COtcbbRestrictedDlg::StatusText(7)}, "", 0},
      {DisclosureFacts{99, COtcbbRestrictedDlg::StatusText(99)}, "Caveat Emptor", 4},
      {std::nullopt, "N/A", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    COtcbbRestrictedDlg dialog(fakes.services, c.security);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetText(COtcbbRestrictedDlg::kStatus), c.status);
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
    EXPECT_EQ(dialog.ShownIcon(), c.icon);
  }
  // The neighbours 20 and 21 pin the edge at which restriction begins.
  EXPECT_TRUE(COtcbbRestrictedDlg::IsRestricted(21));
  EXPECT_FALSE(COtcbbRestrictedDlg::IsRestricted(20));
}

} // namespace
} // namespace qel
