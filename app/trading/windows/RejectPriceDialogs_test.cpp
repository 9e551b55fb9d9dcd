/*
 * Drives four small order dialogs through fake window surfaces, reading and clicking controls by
 * id and then comparing settings, view calls and result fields. The reject pop-up is modeless, so
 * its tests call Create and fetch the open surface. The other dialogs are modal, so their script
 * must be queued before DoModal, which runs it and returns when the script has ended the dialog.
 * Most tests walk a table of cases, with SCOPED_TRACE naming the case that failed.
 */
#include "app/trading/windows/RejectPriceDialogs.h"

#include <gtest/gtest.h>

#include <vector>

#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Stands in for the document and the locate window. It records what the pop-up asks for, and each
// locate request becomes one string such as "IBM/ACC1/300", so symbol, account and quantity are
// compared in one go.
class RejectDlgTestView : public RejectLocateView {
public:
  void ClearOfferLocate() override { offerCleared = true; }
  void ClearRejectPopups() override { popupsCleared = true; }
  bool ShowStockLocate(const std::string &symbol, const std::string &account, int32_t quantity) override {
    locates.push_back(symbol + "/" + account + "/" + std::to_string(quantity));
    return hasManager;
  }
  bool offerCleared = false;
  bool popupsCleared = false;
  // The answer ShowStockLocate gives. The request is recorded before the answer, so a false still
  // leaves an entry in locates.
  bool hasManager = true;
  std::vector<std::string> locates;
};

// Members are built in the order they are declared: loop takes env.clock, so env has to stand
// above it. The constructor body runs once all of them exist, and fakes goes away before the loop
// it was given.
class RejectPriceDialogsTest : public ::testing::Test {
protected:
  RejectPriceDialogsTest() { fakes.services.SetLoop(&loop); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(RejectPriceDialogsTest, RejectPopupWritesOnlyTheCheckedSwitches) {
  struct Case {
    const char *name;
    bool noLocate;
    bool noPopups;
    int button;
    bool hasManager;
    int showLocate; // "ShowLocateOnReject" afterwards
    int showPopups; // "ShowRejPopUp" afterwards
    bool locateOpened;
  };
  // In the third case the locate box is checked first and then disabled by the other box; its
  // check still counts, so both settings end at 0. In the last case the view answers false, yet
  // the pop-up closes and both settings stay at 1.
  const Case cases[] = {
      {"close with nothing checked", false, false, plat::kIdCancel, true, 1, 1, false},
      {"no locate offers", true, false, plat::kIdCancel, true, 0, 1, false},
      {"no pop-ups keeps the disabled locate check", true, true, plat::kIdCancel, true, 0, 0, false},
      {"locate stock, then close", false, true, CRejectWithLocate::kLocate, true, 1, 0, true},
      {"locate stock without a manager closes", false, false, CRejectWithLocate::kLocate, false, 1, 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Settings outlive the pop-up of the case before, so both go back to 1 here. A 0 read at the
    // end can then only come from this case's clicks.
    dov::WriteIniInt("Input", "ShowLocateOnReject", 1);
    dov::WriteIniInt("Input", "ShowRejPopUp", 1);
    RejectDlgTestView view;
    view.hasManager = c.hasManager;
    CRejectWithLocate popup(fakes.services, view, "REJ: no shares to borrow", "Reject", "See Msgs tab for Details");
    int destroyed = 0;
    popup.SetOnDestroyed([&] { ++destroyed; });
    ASSERT_TRUE(popup.Create());
    // Filled in after Create on purpose: the pop-up reads these when Locate Stock is clicked, not
    // when the window is built.
    popup.m_strSymbol = "IBM";
    popup.m_strAccount = "ACC1";
    popup.m_nQuantity = 300;
    plat::FakeSurface *s = fakes.dialogs.OpenSurface(CRejectWithLocate::kIdd);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTitle(), "Reject");
    EXPECT_EQ(s->GetText(CRejectWithLocate::kMessage), "REJ: no shares to borrow");
    EXPECT_EQ(s->GetText(CRejectWithLocate::kSubText), "See Msgs tab for Details");
    if (c.noLocate)
      s->Click(CRejectWithLocate::kNoLocate);
    // Has to follow the click on the locate box, because checking this one disables that box.
    if (c.noPopups) {
      s->Click(CRejectWithLocate::kNoPopups);
      EXPECT_FALSE(s->IsEnabled(CRejectWithLocate::kNoLocate));
    }
    s->Click(c.button);
    EXPECT_TRUE(s->destroyed());
    // However the pop-up is closed, the callback runs exactly once.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(dov::GetIniInt("Input", "ShowLocateOnReject", 1), c.showLocate);
    EXPECT_EQ(dov::GetIniInt("Input", "ShowRejPopUp", 1), c.showPopups);
    // The setting and the view's switch must move together: a setting of 0 without the matching
    // clear call, or the reverse, fails here.
    EXPECT_EQ(view.offerCleared, c.showLocate == 0);
    EXPECT_EQ(view.popupsCleared, c.showPopups == 0);
    EXPECT_EQ(view.locates, c.locateOpened ? std::vector<std::string>{"IBM/ACC1/300"} : std::vector<std::string>{});
  }
}

TEST_F(RejectPriceDialogsTest, RejectPopupUnchecksNoPopupsToEnableTheLocateBoxAgain) {
  RejectDlgTestView view;
  CRejectWithLocate popup(fakes.services, view, "REJ", "", "");
  ASSERT_TRUE(popup.Create());
  plat::FakeSurface *s = fakes.dialogs.OpenSurface(CRejectWithLocate::kIdd);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetTitle(), "Reject"); // the template's caption stays without a title
  s->Click(CRejectWithLocate::kNoPopups);
  s->Click(CRejectWithLocate::kNoPopups);
  EXPECT_TRUE(s->IsEnabled(CRejectWithLocate::kNoLocate));
  // No button has closed this modeless window, so the test takes it down itself.
  popup.DestroyWindow();
}

// The dialog hands back raw text. "12.5x" is not a number and still comes back with OK, so judging
// the price is left to the caller.
TEST_F(RejectPriceDialogsTest, MissingPriceHandsBackTheTypedText) {
  CMissingPrice dialog(fakes.services);
  dialog.m_strText = "Error! I have no real time Price for IBM";
  dialog.m_strPrice = "0";
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CMissingPrice::kText), "Error! I have no real time Price for IBM");
    EXPECT_EQ(s.GetText(CMissingPrice::kPrice), "0");
    s.Type(CMissingPrice::kPrice, "12.5x");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(dialog.m_strPrice, "12.5x");
}

// The user types a price without a sign and the chosen button supplies it: "1.2" with Debit gives
// "-1.2", while a typed "-3" is refused. Market needs no price, so it gives "MKT" whatever the
// edit holds.
TEST_F(RejectPriceDialogsTest, SpreadPriceIsMarketOrAPriceAboveZeroSignedByDebitOrCredit) {
  struct Case {
    const char *name;
    std::string spreadPrice;
    std::string shownEdit;
    std::string shownOrderPrice;
    int checked; // 0: neither
    std::vector<int> clicks;
    const char *typed;  // null: left as opened
    std::string result; // empty: refused with "Invalid Price."
  };
  // The zero case clicks Credit first, so a side is chosen and the refusal comes from the price
  // alone. A spread already at "MKT" opens with an empty edit and neither side checked, and OK is
  // refused until something is chosen.
  const Case cases[] = {
      {"a debit handed on unchanged", "-0.25", "0.25", "0.25 Debit", CChangeSpreadPrice::kDebit, {}, nullptr, "-0.25"},
      {"a credit turned into a debit",
       "1.5",
       "1.50",
       "1.50 Credit",
       CChangeSpreadPrice::kCredit,
       {CChangeSpreadPrice::kDebit},
       "1.2",
       "-1.2"},
      {"market",
       "-0.25",
       "0.25",
       "0.25 Debit",
       CChangeSpreadPrice::kDebit,
       {CChangeSpreadPrice::kMarket},
       nullptr,
       "MKT"},
      {"a market spread left empty", "MKT", "", "MKT", 0, {}, nullptr, ""},
      {"zero", "MKT", "", "MKT", 0, {CChangeSpreadPrice::kCredit}, "0", ""},
      {"no number", "2", "2", "2 Credit", CChangeSpreadPrice::kCredit, {}, "ABC", ""},
      {"a negative typed price", "2", "2", "2 Credit", CChangeSpreadPrice::kCredit, {}, "-3", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The prompt keeps its last message, so without this a refusal in one case would be read as
    // the next case's result.
    fakes.prompt.Clear();
    CChangeSpreadPrice dialog(fakes.services,
                              SpreadPriceFacts{.key = "ST1_S12", .symbol = "IBM", .priceText = c.spreadPrice});
    // Set inside the script and read after DoModal, since by then the surface's modal state no
    // longer tells whether OK was refused.
    bool stayed = false;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetText(CChangeSpreadPrice::kSpreadId), "ST1_S12");
      EXPECT_EQ(s.GetText(CChangeSpreadPrice::kUnderlying), "IBM");
      EXPECT_EQ(s.GetText(CChangeSpreadPrice::kPrice), c.shownEdit);
      EXPECT_EQ(s.GetText(CChangeSpreadPrice::kOrderPrice), c.shownOrderPrice);
      EXPECT_EQ(s.GetCheck(CChangeSpreadPrice::kDebit), c.checked == CChangeSpreadPrice::kDebit ? 1 : 0);
      EXPECT_EQ(s.GetCheck(CChangeSpreadPrice::kCredit), c.checked == CChangeSpreadPrice::kCredit ? 1 : 0);
      for (int id : c.clicks)
        s.Click(id);
      if (c.typed)
        s.Type(CChangeSpreadPrice::kPrice, c.typed);
      s.Click(plat::kIdOk);
      stayed = !s.modal_ended();
      // A refused OK leaves the dialog open with the focus on the price. The script has to cancel
      // it, or nothing would end DoModal.
      if (stayed) {
        EXPECT_EQ(s.GetFocus(), CChangeSpreadPrice::kPrice);
        s.Click(plat::kIdCancel);
      }
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(stayed, c.result.empty());
    EXPECT_EQ(fakes.prompt.last().text, c.result.empty() ? "Invalid Price." : "");
    if (!c.result.empty()) {
      EXPECT_EQ(result, plat::kIdOk);
      EXPECT_EQ(dialog.m_strPrice, c.result);
    }
  }
}

// The opening kind comes from the symbol: a CALL or PUT inside it means an option, but one at the
// very start does not, so " CALL X" opens as a stock. An empty symbol also replaces the given
// account with the default customer, "ACC1" becoming "DEF".
TEST_F(RejectPriceDialogsTest, PandLAdjustOpensOnTheSymbolsKindAndTakesTheOptionSymbol) {
  struct Case {
    const char *name;
    std::string account;
    std::string symbol;
    std::string change;
    std::string defaultCustomer;
    int kind;
    std::string accountShown;
  };
  const Case cases[] = {
      {"a stock position", "ACC1", "IBM", "100", "DEF", CPandLAdjust::kStock, "ACC1"},
      {"an option position", "ACC1", "IBM CALL 19MAR26 100", "5", "", CPandLAdjust::kOption, "ACC1"},
      {"a put", "ACC1", "IBM PUT 19MAR26 100", "5", "", CPandLAdjust::kOption, "ACC1"},
      {"a symbol that begins with the word", "ACC1", " CALL X", "5", "", CPandLAdjust::kStock, "ACC1"},
      {"a missing symbol takes the default customer", "ACC1", "", "5", "DEF", CPandLAdjust::kStock, "DEF"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // No option symbol entry is given, because these cases never click the Option button.
    CPandLAdjust dialog(fakes.services, c.defaultCustomer, nullptr);
    dialog.m_strAccount = c.account;
    dialog.m_strSymbol = c.symbol;
    dialog.m_strPositionChange = c.change;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetCheck(c.kind), plat::kBstChecked);
      EXPECT_EQ(s.GetText(CPandLAdjust::kAccount), c.accountShown);
      EXPECT_EQ(s.GetText(CPandLAdjust::kSymbol), c.symbol);
      s.Type(CPandLAdjust::kAveragePrice, "10.25");
      s.Click(plat::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), plat::kIdOk);
    EXPECT_EQ(dialog.m_strAccount, c.accountShown);
    EXPECT_EQ(dialog.m_strAveragePrice, "10.25");
    EXPECT_EQ(dialog.m_strPositionChange, c.change);
  }

  // What the option symbol entry returns and the symbol the dialog should then show. Underscores
  // turn into spaces, and a cancelled entry leaves the symbol empty instead of keeping the earlier
  // "IBM".
  struct Pick {
    const char *name;
    std::optional<std::string> built;
    std::string symbol;
  };
  const Pick picks[] = {
      {"built", std::string("IBM_CALL_19MAR26_100"), "IBM CALL 19MAR26 100"},
      {"cancelled", std::nullopt, ""},
  };
  for (const Pick &p : picks) {
    SCOPED_TRACE(p.name);
    CPandLAdjust dialog(fakes.services, "", [&] { return p.built; });
    dialog.m_strSymbol = "IBM";
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Click(CPandLAdjust::kOption);
      EXPECT_EQ(s.GetText(CPandLAdjust::kPriceLabel), "Average Price/Contract :");
      EXPECT_EQ(s.GetText(CPandLAdjust::kSymbol), p.symbol);
      // Going back to Stock clears the symbol, so the second click on Option has to ask again for
      // the final result to match.
      s.Click(CPandLAdjust::kStock);
      EXPECT_EQ(s.GetText(CPandLAdjust::kPriceLabel), "Average Price/Share :");
      EXPECT_EQ(s.GetText(CPandLAdjust::kSymbol), "");
      s.Click(CPandLAdjust::kOption);
      s.Click(plat::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), plat::kIdOk);
    EXPECT_EQ(dialog.m_strSymbol, p.symbol);
  }
}

} // namespace
} // namespace qel
