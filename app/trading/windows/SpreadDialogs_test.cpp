/*
 * Drives both spread dialogs through fake window services and checks what they list, refuse and
 * hand over. A test queues a script, then calls DoModal, which runs the script against the fake
 * surface; the script has to click OK or Cancel to end the dialog. One view object plays both the
 * spread source and the customer source, and tests change its fields before the dialog opens
 * because the spreads are read at that point. Results are checked after DoModal returns.
 */
#include "app/trading/windows/SpreadDialogs.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Passed twice to CSpreadChangeCust, once for each interface, so both sides see the same
// entitlements.
class SpreadDlgTestView : public SpreadChooserView, public CustomerDialogView {
public:
  // Returns a copy, so the moves in ChooseListedSpreads leave the fixture's spreads intact for the
  // next dialog in a loop.
  std::vector<SpreadListing> ListSpreads() override { return spreads; }
  // BR1 is the trader's own branch; the BR9 spread therefore depends on allAccounts.
  bool IsMyBranch(const std::string &branch) override { return branch == "BR1"; }
  bool CanTradeAccount(const std::string &account) override {
    ++allAccountQuestions;
    return account.empty() ? allAccounts : true;
  }
  // CustomerDialogView
  std::vector<std::string> CustomerAccounts() const override { return {"ACC1", "ACC2"}; }
  // Accounts starting with ACC belong to the trader, which makes ZED9 the refused one unless
  // allocationAll is set.
  bool IsMyCustomer(const std::string &account) override { return account.starts_with("ACC"); }
  bool AllocationAll() const override { return allocationAll; }
  std::string TraderId() const override { return "JS"; }
  bool MayChangeCommission() const override { return false; }
  bool ShowExtraCustomerField() const override { return false; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  std::string DefaultCustomer() const override { return "ACC1"; }

  bool allAccounts = false;
  bool allocationAll = false;
  int allAccountQuestions = 0;
  std::vector<SpreadListing> spreads;
};

// The two option legs use the blank and the underscore spelling, so both forms of IsOptionSymbol's
// words are exercised.
const SpreadLegListing kCallLeg{.symbol = "IBM CALL 19JAN18 150", .openClose = 'O', .option = true};
const SpreadLegListing kPutLeg{.symbol = "IBM_PUT_19JAN18_140", .openClose = 'C', .option = true};
const SpreadLegListing kStockLeg{.symbol = "IBM", .openClose = 'O', .option = false};
// An option whose letter is neither O nor C: its cell starts empty, yet a Shift edit must still
// reach it.
const SpreadLegListing kOddLeg{.symbol = "IBM CALL 19JAN18 160", .openClose = 'X', .option = true};

SpreadListing Spread(std::string branch, std::string groupId, int64_t leaves, bool current = false) {
  // Braced initializers are evaluated in order, so the key copies groupId before the later line
  // moves it away.
  return {.key = "ST1_" + groupId,
          .branch = std::move(branch),
          .station = "ST1",
          .groupId = std::move(groupId),
          .customer = "ACC2",
          .leaves = leaves,
          .current = current,
          .legs = {kCallLeg, kPutLeg, kStockLeg, kOddLeg}};
}

class SpreadDialogsTest : public ::testing::Test {
protected:
  SpreadDialogsTest() {
    fakes.services.SetLoop(&loop);
    // Two spreads are marked current on purpose. BAAB drops out without all accounts and BAAC
    // drops out of the cancel dialog for its zero leaves, so the preselected row shows which
    // filters ran.
    view.spreads = {Spread("BR1", "BAAA", 10), Spread("BR9", "BAAB", 5, true), Spread("BR1", "BAAC", 0, true)};
  }

  static std::vector<std::string> Items(const plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }
  static std::vector<std::string> OpenCloseColumn(CSpreadChangeCust &dialog) {
    std::vector<std::string> cells;
    for (int row = 0; row < dialog.LegList().GetItemCount(); ++row)
      cells.push_back(dialog.LegList().GetItemText(row, CSpreadChangeCust::kOpenCloseColumn));
    return cells;
  }
  // The user picks a choice in the open/close drop-down of a row.
  static void PickOpenClose(CSpreadChangeCust &dialog, int row, const std::string &choice) {
    CEmbedCtrlsListCtrl &list = dialog.LegList();
    list.OnLButtonDown(row, CSpreadChangeCust::kOpenCloseColumn, false, false);
    // A failed assertion leaves this helper but not the calling script.
    ASSERT_TRUE(list.Combo().IsOpen());
    EXPECT_EQ(list.ComboChoices(), (std::vector<std::string>{"Open", "Close"}));
    // Losing the focus commits the choice and brings the dialog's end-of-edit handler into play.
    list.OnComboKillFocus(choice);
  }

  testkit::StationEnv env;
  // The loop borrows the environment's clock and the services get the loop's address, so env has
  // to be declared before loop.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  SpreadDlgTestView view;
};

TEST_F(SpreadDialogsTest, TheChoosersOfferTheTradersSpreadsWithTheCurrentOneChosen) {
  struct Case {
    const char *name;
    bool allAccounts;
    bool cancel; // the cancel dialog; else the change-customer one
    std::vector<std::string> listed;
    int preselected;
  };
  // With all accounts the change dialog lists BAAA, BAAB and BAAC; rows 1 and 2 are both current
  // and the later one wins, hence 2. The cancel dialog loses BAAC, which leaves BAAB at row 1.
  const Case cases[] = {
      // The done spread BAAC is the current one: the cancel does not offer it.
      {"cancel, own branch only", false, true, {"ST1_BAAA_ST1_BAAA"}, -1},
      {"cancel, all accounts", true, true, {"ST1_BAAA_ST1_BAAA", "ST1_BAAB_ST1_BAAB"}, 1},
      {"change, own branch only, done spread offered", false, false, {"BR1   ST1 BAAA", "BR1   ST1 BAAC"}, 1},
      {"change, all accounts", true, false, {"BR1   ST1 BAAA", "BR9   ST1 BAAB", "BR1   ST1 BAAC"}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.allAccounts = c.allAccounts;
    std::vector<std::string> shown;
    // Differs from both a row number and the -1 of an empty selection, so a script that did not
    // run would fail the comparison.
    int preselected = -2;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      // The two constants belong to different enums; the casts give the conditional one common
      // type.
      const int id = c.cancel ? int(CCancelSpreadOrder::kSpreadList) : int(CSpreadChangeCust::kSpreadList);
      shown = Items(s, id);
      preselected = s.GetCurSel(id);
      s.Click(plat::kIdCancel);
    });
    if (c.cancel) {
      CCancelSpreadOrder dialog(fakes.services, view);
      EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
      EXPECT_FALSE(dialog.m_pSpread);
    } else {
      CSpreadChangeCust dialog(fakes.services, view, view);
      EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
      EXPECT_FALSE(dialog.m_pSpread);
    }
    EXPECT_EQ(shown, c.listed);
    EXPECT_EQ(preselected, c.preselected);
  }
}

TEST_F(SpreadDialogsTest, CancelInsistsOnAChoiceAndHandsOverThePickedSpread) {
  view.allAccounts = true;
  CCancelSpreadOrder dialog(fakes.services, view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // BAAB is preselected here, so the selection has to be cleared before OK can be refused.
    s.Choose(CCancelSpreadOrder::kSpreadList, -1);
    s.Click(plat::kIdOk);
    EXPECT_FALSE(s.modal_ended());
    EXPECT_EQ(fakes.prompt.last().text, "Please Select a Spread.");
    EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError);
    EXPECT_EQ(s.GetFocus(), CCancelSpreadOrder::kSpreadList);
    // The same dialog goes on after the refusal: row 0 is BAAA of BR1, which is what the caller
    // must receive.
    s.Choose(CCancelSpreadOrder::kSpreadList, 0);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  ASSERT_TRUE(dialog.m_pSpread);
  EXPECT_EQ(dialog.m_pSpread->groupId, "BAAA");
  EXPECT_EQ(dialog.m_pSpread->branch, "BR1");
}

TEST_F(SpreadDialogsTest, ChangeCustomerShowsTheLegsOfTheChosenSpread) {
  view.allAccounts = true;
  // BAAC is the preselected spread. Giving it another customer and a single leg makes the later
  // switch to row 0 visible in both the box and the row count.
  view.spreads[2].customer = "ACC1";
  view.spreads[2].legs = {kCallLeg};
  CSpreadChangeCust dialog(fakes.services, view, view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // The preselected spread shows its customer and its legs.
    EXPECT_EQ(Items(s, CSpreadChangeCust::kCustomer), (std::vector<std::string>{"ACC1", "ACC2"}));
    EXPECT_EQ(s.GetText(CSpreadChangeCust::kCustomer), "ACC1");
    EXPECT_EQ(OpenCloseColumn(dialog), (std::vector<std::string>{"Open"}));
    EXPECT_EQ(s.GetText(CSpreadChangeCust::kNote), CSpreadChangeCust::kNoteText);
    // Row 0 is BAAA with customer ACC2 and four legs; a count of exactly 4 shows that the earlier
    // row was removed rather than added to.
    s.Choose(CSpreadChangeCust::kSpreadList, 0);
    EXPECT_EQ(s.GetText(CSpreadChangeCust::kCustomer), "ACC2");
    ASSERT_EQ(dialog.LegList().GetItemCount(), 4);
    EXPECT_EQ(dialog.LegList().GetItemText(0, CSpreadChangeCust::kLegColumn), "IBM CALL 19JAN18 150");
    // An option leg's letter other than O or C shows nothing; a stock leg N/A.
    EXPECT_EQ(OpenCloseColumn(dialog), (std::vector<std::string>{"Open", "Close", "N/A", ""}));
    s.Click(plat::kIdCancel);
  });
  dialog.DoModal();
}

TEST_F(SpreadDialogsTest, AnOpenCloseEditReachesTheOptionLegsOnly) {
  struct Case {
    const char *name;
    bool shift;
    int row;
    std::string choice;
    std::vector<std::string> cells;
  };
  // The cells start as Open, Close, N/A and empty. In the first case row 1 turns from Close to
  // Open and the others stay. With Shift, "Close" reaches rows 0, 1 and 3, including the empty
  // one, while the stock row 2 keeps N/A.
  const Case cases[] = {
      {"one option leg", false, 1, "Open", {"Open", "Open", "N/A", ""}},
      {"Shift sets every option leg", true, 0, "Close", {"Close", "Close", "N/A", "Close"}},
      {"the stock leg gets N/A back", false, 2, "Open", {"Open", "Close", "N/A", ""}},
      // Shift on the stock leg still moves the options, never the stock.
      {"Shift on the stock leg", true, 2, "Close", {"Close", "Close", "N/A", "Close"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the pick, because the handler asks for the key's state when the edit ends.
    fakes.keyboard.shift = c.shift;
    // A new dialog for each case brings back the starting cells, so one case's edits can't carry
    // over into the next.
    CSpreadChangeCust dialog(fakes.services, view, view);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Choose(CSpreadChangeCust::kSpreadList, 0);
      PickOpenClose(dialog, c.row, c.choice);
      EXPECT_EQ(OpenCloseColumn(dialog), c.cells);
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
    ASSERT_TRUE(dialog.m_pSpread);
    EXPECT_EQ(dialog.m_pSpread->groupId, "BAAA");
    EXPECT_EQ(dialog.m_strCustomer, "ACC2");
    // The four legs have distinct symbols, so the map holds one entry per row, the stock leg
    // included.
    EXPECT_EQ(dialog.m_mapOpenClose.size(), 4u);
    EXPECT_EQ(dialog.m_mapOpenClose["IBM_PUT_19JAN18_140"], c.cells[1]);
    EXPECT_EQ(dialog.m_mapOpenClose["IBM"], "N/A");
  }
  fakes.keyboard.shift = false;
}

TEST_F(SpreadDialogsTest, ChangeCustomerRefusesABadAccountAndStaysOpen) {
  struct Case {
    const char *name;
    std::string customer;
    bool allocationAll;
    std::string refusal; // empty: taken
    bool focusOnCustomer;
  };
  // The two length cases sit on either side of the limit: 21 characters are refused and 20 are
  // taken. ZED9 appears twice to show that the allocation entitlement alone turns the refusal into
  // acceptance.
  const Case cases[] = {
      {"missing", "", false, "Missing Customer.", true},
      {"21 characters", "ACC456789012345678901", false, "Maximum Customer length exceeded.", true},
      {"a blank", "ACC 1", false,
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.", true},
      {"not the trader's", "ZED9", false,
       "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account ZED9.  Order not sent.",
       false},
      {"not the trader's, all-allocation entitlement", "ZED9", true, "", false},
      {"20 characters, letters, digits, _ and -", "ACC_4567-9012345678X", false, "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The fake prompt is shared by the cases; a box left from an earlier refusal would fail the
    // check that an accepted account shows none.
    fakes.prompt.Clear();
    view.allocationAll = c.allocationAll;
    CSpreadChangeCust dialog(fakes.services, view, view);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Choose(CSpreadChangeCust::kSpreadList, 0);
      s.Type(CSpreadChangeCust::kCustomer, c.customer);
      // Moves the focus off the customer box, so finding it there after the refusal proves that
      // the dialog put it back.
      s.SetFocus(CSpreadChangeCust::kSpreadList);
      s.Click(plat::kIdOk);
      // An accepted account has ended the dialog with OK, so there is no refusal to look at and no
      // Cancel to click.
      if (c.refusal.empty())
        return;
      EXPECT_FALSE(s.modal_ended());
      EXPECT_EQ(fakes.prompt.last().text, c.refusal);
      EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError);
      if (c.focusOnCustomer)
        EXPECT_EQ(s.GetFocus(), CSpreadChangeCust::kCustomer);
      s.Click(plat::kIdCancel);
    });
    dialog.DoModal();
    // The result is present exactly when the account was taken; the refused cases end by Cancel
    // and must hand over nothing.
    EXPECT_EQ(dialog.m_pSpread.has_value(), c.refusal.empty());
    if (c.refusal.empty()) {
      EXPECT_EQ(dialog.m_strCustomer, c.customer);
      EXPECT_TRUE(fakes.prompt.shown().empty());
    }
  }
}

TEST_F(SpreadDialogsTest, ChangeCustomerWithoutASpreadAsksForOne) {
  // BAAB is still marked current but is not listed without all accounts, so clearing this mark
  // leaves the dialog with no preselection.
  view.spreads[2].current = false;
  CSpreadChangeCust dialog(fakes.services, view, view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(dialog.LegList().GetItemCount(), 0);
    // The pick is checked before the account, so the box asks for a spread although no customer
    // was entered.
    s.Click(plat::kIdOk);
    EXPECT_EQ(fakes.prompt.last().text, "Please Select a Spread.");
    EXPECT_EQ(s.GetFocus(), CSpreadChangeCust::kSpreadList);
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  EXPECT_FALSE(dialog.m_pSpread);
}

} // namespace
} // namespace qel
