/*
 * Drives the pair chooser through fake windows and checks which pairs it lists, which accounts it
 * takes and what it says when it refuses. Each test fills the view, queues a script that acts as
 * the user, then runs DoModal, which plays the script. One view object stands in for both the pair
 * list and the customer rules.
 */
#include "app/tools/windows/ArbChangeCust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Serves as both of the dialog's views, so a test sets the pairs and the account rules in one
// place.
class ArbChangeCustTestView : public CrossChooserView, public CustomerDialogView {
public:
  std::vector<CrossListing> ListCrosses() override { return pairs; }
  std::string SelectedCrossKey() override { return selected; }
  bool IsMyBranch(const std::string &branch) override { return branch == "BR1"; }
  // The empty account is the question about all accounts, answered no by default. Named accounts
  // pass here, which leaves IsMyCustomer to tell ZZ9 from the AB accounts.
  bool CanTradeAccount(const std::string &account) override { return account.empty() ? allAccounts : true; }
  std::vector<std::string> CustomerAccounts() const override { return {"ACC2", "ACC1"}; }
  bool IsMyCustomer(const std::string &account) override { return account.starts_with("AB") || account == "ACC1"; }
  bool AllocationAll() const override { return false; }
  std::string TraderId() const override { return "JS"; }
  bool MayChangeCommission() const override { return false; }
  bool ShowExtraCustomerField() const override { return false; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  std::string DefaultCustomer() const override { return "ACC1"; }

  std::vector<CrossListing> pairs;
  std::string selected;
  bool allAccounts = false;
};

class ArbChangeCustTest : public ::testing::Test {
protected:
  ArbChangeCustTest() { fakes.services.SetLoop(&loop); }

  // The loop takes env's clock, so env has to be declared, and thus built, before it.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  ArbChangeCustTestView view;
};

TEST_F(ArbChangeCustTest, PicksOneOfTheTradersPairsAndAnAccountOfTheRules) {
  // Only the first pair is in BR1, the branch that the view calls its own, so the list should hold
  // one row.
  view.pairs = {{.key = "BR1_ST1_AB", .branch = "BR1", .station = "ST1", .group = "AB"},
                {.key = "BR9_ST1_AC", .branch = "BR9", .station = "ST1", .group = "AC"}};
  view.selected = "BR1_ST1_AB";
  struct Case {
    std::string customer;
    std::string refusal; // empty: taken
  };
  // Two letters and 18 digits make 20 characters, the longest account taken; the case with one
  // more makes 21 and is refused.
  const std::string twenty = "AB" + std::string(18, '1');
  const Case cases[] = {
      {"AB-1_C", ""},
      {twenty, ""},
      {twenty + "1", "Maximum Customer length exceeded."},
      {"AB 1", "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes."},
      {"", "Missing Customer."},
      {"ZZ9",
       "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account ZZ9.  Order not sent."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.customer);
    // A fresh dialog for each case, so no pick or text carries over.
    CArbChangeCust dialog(fakes.services, view, view);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetCount(CArbChangeCust::kPairList), 1) << "the other branch's pair is not offered";
      EXPECT_EQ(s.GetItemText(CArbChangeCust::kPairList, 0), "BR1   ST1 AB");
      EXPECT_EQ(s.GetCurSel(CArbChangeCust::kPairList), 0);
      s.SetText(CArbChangeCust::kCustomer, c.customer);
      s.Click(plat::kIdOk);
      // An accepted account ends the dialog on OK. A refused one leaves it open with the focus on
      // the customer field, so the script must cancel or the dialog would not end.
      if (c.refusal.empty())
        return;
      EXPECT_FALSE(s.modal_ended());
      EXPECT_EQ(fakes.prompt.last().text, c.refusal);
      EXPECT_EQ(s.GetFocus(), CArbChangeCust::kCustomer);
      s.Click(plat::kIdCancel);
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(result, c.refusal.empty() ? plat::kIdOk : plat::kIdCancel);
    // The pick is filled only when the dialog was accepted.
    EXPECT_EQ(dialog.m_pCross.has_value(), c.refusal.empty());
    if (dialog.m_pCross)
      EXPECT_EQ(dialog.m_pCross->key, "BR1_ST1_AB");
  }
}

TEST_F(ArbChangeCustTest, AnEmptyChooserAsksForAPair) {
  // The one pair belongs to another branch, so the list is empty although the view has a pair.
  view.pairs = {{.key = "BR9_ST1_AC", .branch = "BR9", .station = "ST1", .group = "AC"}};
  CArbChangeCust dialog(fakes.services, view, view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCount(CArbChangeCust::kPairList), 0);
    // The default account is already filled in, so the refusal that follows is about the missing
    // pair and not the customer.
    EXPECT_EQ(s.GetText(CArbChangeCust::kCustomer), "ACC1");
    s.Click(plat::kIdOk);
    EXPECT_FALSE(s.modal_ended());
    EXPECT_EQ(fakes.prompt.last().text, "Please Select a Pair.");
    EXPECT_EQ(s.GetFocus(), CArbChangeCust::kPairList);
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  EXPECT_EQ(dialog.Template().caption, "Change Customer for Pair");
}

} // namespace
} // namespace qel
