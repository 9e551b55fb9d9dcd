/*
 * Drives the chooser through scripted runs against a fake surface and a fake view, with no real
 * window. Each dialog test queues a script, which DoModal then runs: it reads the controls, clicks
 * OK or Cancel and checks what was prompted. After DoModal returns, the tests look at the dialog's
 * result members. The last test calls the static text builder directly.
 */
#include "app/tools/windows/CrossChangeCust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// One object plays both views, so a test passes it twice to the dialog and changes its public
// fields to set the scene.
class CrossDlgTestView : public CrossChooserView, public CustomerDialogView {
public:
  std::vector<CrossListing> ListCrosses() override { return crosses; }
  std::string SelectedCrossKey() override { return selected; }
  bool IsMyBranch(const std::string &branch) override { return branch == "BR1"; }
  bool CanTradeAccount(const std::string &account) override {
    // Counts the questions so that a test can tell how often the dialog asked.
    ++allAccountQuestions;
    return account.empty() ? allAccounts : true;
  }
  // CustomerDialogView
  std::vector<std::string> CustomerAccounts() const override { return {"ACC2", "ACC1"}; }
  // The prefix test is case-sensitive: "ACC9" is the trader's own account, "acc9" is not.
  bool IsMyCustomer(const std::string &account) override { return account.starts_with("ACC"); }
  bool AllocationAll() const override { return allocationAll; }
  std::string TraderId() const override { return "JS"; }
  bool MayChangeCommission() const override { return false; }
  bool ShowExtraCustomerField() const override { return false; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  std::string DefaultCustomer() const override { return "ACC1"; }

  std::vector<CrossListing> crosses;
  std::string selected;
  bool allAccounts = false;
  bool allocationAll = false;
  int allAccountQuestions = 0;
};

CrossListing Cross(std::string branch, std::string group) {
  // The members are initialised in order, so the key is built from the group before the group is
  // moved away. Cross("BR1", "CAAA") gets the key "ST1_CAAA".
  return {.key = "ST1_" + group, .branch = std::move(branch), .station = "ST1", .group = std::move(group)};
}

class CrossChangeCustTest : public ::testing::Test {
protected:
  CrossChangeCustTest() {
    fakes.services.SetLoop(&loop);
    // BR9 in the middle is the one branch IsMyBranch refuses; dropping it shifts CAAC from row 2
    // to row 1.
    view.crosses = {Cross("BR1", "CAAA"), Cross("BR9", "CAAB"), Cross("BR1", "CAAC")};
  }

  static std::vector<std::string> Items(const plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }

  // The order matters: the loop is built from env.clock, and the services are given the loop's
  // address, so the members are destroyed in the reverse order.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  CrossDlgTestView view;
};

TEST_F(CrossChangeCustTest, ListsTheTradersCrossesWithTheSelectedOneChosen) {
  struct Case {
    const char *name;
    bool allAccounts;
    std::string selected;
    std::vector<std::string> listed;
    int chosen;
    int focus; // 0: left to the dialog
  };
  // In the first case BR9 is left out and CAAC lands in row 1; in the second all three are listed
  // and CAAB is row 1.
  const Case cases[] = {
      {"own branch only", false, "ST1_CAAC", {"BR1   ST1 CAAA", "BR1   ST1 CAAC"}, 1, CCrossChangeCust::kCustomer},
      {"all accounts",
       true,
       "ST1_CAAB",
       {"BR1   ST1 CAAA", "BR9   ST1 CAAB", "BR1   ST1 CAAC"},
       1,
       CCrossChangeCust::kCustomer},
      // The selected cross of another branch is not listed: nothing chosen.
      {"selected not listed", false, "ST1_CAAB", {"BR1   ST1 CAAA", "BR1   ST1 CAAC"}, -1, 0},
      {"nothing selected", false, "", {"BR1   ST1 CAAA", "BR1   ST1 CAAC"}, -1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.allAccounts = c.allAccounts;
    view.selected = c.selected;
    // The view is shared by all cases, so the count starts again for each.
    view.allAccountQuestions = 0;
    CCrossChangeCust dialog(fakes.services, view, view);
    // The script is only queued here; it runs inside DoModal below, while c and the view are still
    // alive.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(Items(s, CCrossChangeCust::kCrossList), c.listed);
      EXPECT_EQ(s.GetCurSel(CCrossChangeCust::kCrossList), c.chosen);
      if (c.focus != 0)
        EXPECT_EQ(s.GetFocus(), c.focus);
      // The default customer fills the box whether or not a cross was chosen.
      EXPECT_EQ(s.GetText(CCrossChangeCust::kCustomer), "ACC1");
      EXPECT_EQ(Items(s, CCrossChangeCust::kCustomer).size(), 2u);
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
    EXPECT_FALSE(dialog.m_pCross);
    // The two BR1 crosses never raise the question; the BR9 cross does, whatever the answer will
    // be.
    EXPECT_EQ(view.allAccountQuestions, 1) << "asked once, for the other branch's cross";
  }
}

TEST_F(CrossChangeCustTest, WithNoCrossesOkAsksForOne) {
  view.crosses.clear();
  CCrossChangeCust dialog(fakes.services, view, view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCount(CCrossChangeCust::kCrossList), 0);
    s.Click(plat::kIdOk);
    // OnOK returned before EndDialog, so the script has to cancel to let DoModal finish.
    EXPECT_FALSE(s.modal_ended());
    EXPECT_EQ(fakes.prompt.last().text, "Please Select a Cross.");
    EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError);
    EXPECT_EQ(s.GetFocus(), CCrossChangeCust::kCrossList);
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  // With nothing to list, the loop over the crosses has no branch to ask about.
  EXPECT_EQ(view.allAccountQuestions, 0);
}

TEST_F(CrossChangeCustTest, TheCustomerChecksKeepTheDialogOpen) {
  struct Case {
    std::string customer;
    bool allocationAll;
    std::string refusal; // empty: taken
  };
  // "ACC" and 17 digits make exactly 20 characters, the longest customer taken; one more digit is
  // refused.
  const std::string twenty = "ACC" + std::string(17, '1');
  // The XYZ_1-2 pair has the same text with both answers of AllocationAll: its characters are
  // allowed, so the outcome turns on permission alone.
  const Case cases[] = {
      {"", false, "Missing Customer."},
      {twenty, false, ""},
      {twenty + "1", false, "Maximum Customer length exceeded."},
      {"ACC 1", false,
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes."},
      {"ACC1;", false,
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes."},
      {"XYZ_1-2", false,
       "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account XYZ_1-2.  Order not "
       "sent."},
      {"XYZ_1-2", true, ""},
      {"acc9", false,
       "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account acc9.  "
       "Order not sent."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.customer);
    view.allocationAll = c.allocationAll;
    // Selecting a listed cross gives the list a current row, so OnOK gets past the pick and
    // reaches the customer checks.
    view.selected = "ST1_CAAA";
    CCrossChangeCust dialog(fakes.services, view, view);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.SetText(CCrossChangeCust::kCustomer, c.customer);
      s.Click(plat::kIdOk);
      // The accepted click has already ended the dialog, so there is nothing left to cancel.
      if (c.refusal.empty())
        return;
      EXPECT_FALSE(s.modal_ended());
      EXPECT_EQ(fakes.prompt.last().text, c.refusal);
      EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      EXPECT_EQ(s.GetFocus(), CCrossChangeCust::kCustomer);
      s.Click(plat::kIdCancel);
    });
    const int result = dialog.DoModal();
    if (c.refusal.empty()) {
      EXPECT_EQ(result, plat::kIdOk);
      ASSERT_TRUE(dialog.m_pCross);
      EXPECT_EQ(dialog.m_pCross->key, "ST1_CAAA");
      EXPECT_EQ(dialog.GetCustomer(), c.customer);
    } else {
      EXPECT_EQ(result, plat::kIdCancel);
      // A refusal returns before either result is assigned, so both stay empty after the cancel.
      EXPECT_FALSE(dialog.m_pCross);
      EXPECT_EQ(dialog.GetCustomer(), "");
    }
  }
}

TEST_F(CrossChangeCustTest, ListingTextsKeepTheirColumnsAndTheirLimit) {
  // "BR1" is padded to four on the right and "ST1" to four on the left, which leaves three blanks
  // between them.
  EXPECT_EQ(CCrossChangeCust::ListingText(Cross("BR1", "CAAA")), "BR1   ST1 CAAA");
  CrossListing wide = Cross(std::string(200, 'B'), "CAAA");
  // Uncut, the text would have 200 + 1 + 4 + 1 + 4 = 210 characters.
  EXPECT_EQ(CCrossChangeCust::ListingText(wide).size(), 127u);
}

} // namespace
} // namespace qel
