#include "app/trading/windows/LiztChangeCust.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class LiztChangeCustTestView : public LiztChooserView, public CustomerDialogView {
public:
  std::vector<LiztListing> ListLizts() override { return lists; }
  bool IsMyBranch(const std::string &branch) override { return branch == "BR1"; }
  bool CanTradeAccount(const std::string &account) override { return account.empty() ? allAccounts : true; }
  std::vector<std::string> CustomerAccounts() const override { return {"ACC2", "ACC1"}; }
  bool IsMyCustomer(const std::string &account) override { return account.starts_with("AB") || account == "ACC1"; }
  bool AllocationAll() const override { return allocationAll; }
  std::string TraderId() const override { return "JS"; }
  bool MayChangeCommission() const override { return false; }
  bool ShowExtraCustomerField() const override { return false; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  std::string DefaultCustomer() const override { return "ACC1"; }

  std::vector<LiztListing> lists{{.branch = "BR1", .station = "ST1", .listId = "NA", .listDate = 20260105},
                                 {.branch = "BR9", .station = "ST2", .listId = "NB", .listDate = 20260105},
                                 {.branch = "BR1", .station = "ST1", .listId = "NC", .listDate = 20260106}};
  bool allAccounts = false;
  bool allocationAll = false;
};

class LiztChangeCustTest : public ::testing::Test {
protected:
  LiztChangeCustTest() { fakes.services.SetLoop(&loop); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  LiztChangeCustTestView view;
};

TEST_F(LiztChangeCustTest, TheChecksRunInOrderAndLeaveTheDialogOpenOnTheFaultyControl) {
  const std::string twenty = "AB" + std::string(18, '1');
  struct Case {
    const char *name;
    bool current; // the current list NC preselected
    int choose;   // -2 keep; else the entry chosen
    std::string customer;
    bool allocationAll;
    std::string refusal; // empty: taken
    int focus;
  };
  const Case cases[] = {
      {"no list", false, -2, "ACC1", false, "Please Select a List.", CLiztChangeCust::kListList},
      {"no list comes before a bad account", false, -2, "", false, "Please Select a List.", CLiztChangeCust::kListList},
      {"empty", true, -2, "", false, "Missing Customer.", CLiztChangeCust::kCustomer},
      {"21 characters", true, -2, twenty + "1", false, "Maximum Customer length exceeded.", CLiztChangeCust::kCustomer},
      {"a blank", false, 0, "AB 1", false,
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       CLiztChangeCust::kCustomer},
      {"not the trader's", true, -2, "ZZ9", false,
       "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account ZZ9.  Order not sent.",
       CLiztChangeCust::kCustomer},
      {"anyone's under the allocation right", true, -2, "ZZ9", true, "", 0},
      {"twenty characters", false, 1, twenty, false, "", 0},
      {"letters, digits, '_' and '-'", true, -2, "AB-1_C", false, "", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    view.allocationAll = c.allocationAll;
    std::optional<LiztListing> current;
    if (c.current)
      current = LiztListing{.branch = "BR1", .station = "ST1", .listId = "NC", .listDate = 0};
    CLiztChangeCust dialog(fakes.services, view, view, current);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetCurSel(CLiztChangeCust::kListList), c.current ? 1 : -1);
      EXPECT_EQ(s.GetFocus() == CLiztChangeCust::kCustomer, c.current);
      EXPECT_EQ(s.GetText(CLiztChangeCust::kCustomer), "ACC1");
      if (c.choose >= 0)
        s.Choose(CLiztChangeCust::kListList, c.choose);
      s.SetText(CLiztChangeCust::kCustomer, c.customer);
      s.Click(plat::kIdOk);
      if (c.refusal.empty())
        return;
      EXPECT_FALSE(s.modal_ended());
      EXPECT_EQ(s.GetFocus(), c.focus);
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), c.refusal.empty() ? plat::kIdOk : plat::kIdCancel);
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    EXPECT_EQ(dialog.m_pLizt.has_value(), c.refusal.empty());
    if (dialog.m_pLizt) {
      EXPECT_EQ(dialog.m_pLizt->listId, c.choose == 0 ? "NA" : "NC");
      EXPECT_EQ(dialog.m_strCustomer, c.customer);
    }
  }
}

TEST_F(LiztChangeCustTest, TheTradersBranchesOrEveryListForOneWhoMayTradeAnyAccount) {
  for (const bool all : {false, true}) {
    view.allAccounts = all;
    CLiztChangeCust dialog(fakes.services, view, view, std::nullopt);
    std::vector<std::string> shown;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      for (int i = 0; i < s.GetCount(CLiztChangeCust::kListList); ++i)
        shown.push_back(s.GetItemText(CLiztChangeCust::kListList, i));
      s.Click(plat::kIdCancel);
    });
    dialog.DoModal();
    const std::vector<std::string> mine{"BR1   ST1 NA   20260105", "BR1   ST1 NC   20260106"};
    const std::vector<std::string> every{mine[0], "BR9   ST2 NB   20260105", mine[1]};
    EXPECT_EQ(shown, all ? every : mine);
  }
  EXPECT_EQ(CLiztChangeCust::Template().caption, "Change Customer for List");
}

} // namespace
} // namespace qel
