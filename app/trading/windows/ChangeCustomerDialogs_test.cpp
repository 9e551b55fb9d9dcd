/*
 * Runs the change-customer dialogs against a fake window surface and checks what they refuse and
 * what they hand back. A test queues a script, then calls DoModal; the script types, clicks and
 * reads controls while the dialog is open, and the test compares the result members and the last
 * prompt afterwards. Most tests walk a table of cases, with one view object answering for
 * accounts, rights and baskets. That view lives through the whole table, so state left by one row
 * must be reset before the next.
 */
#include "app/trading/windows/ChangeCustomerDialogs.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

constexpr const char *kCustTestInvalid =
    "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.";

// Plays both views the dialogs ask, so one object can be passed for either. The answers are fixed
// except where a public field lets a test vary them. The holds map counts HoldBasket minus
// ReleaseBasket for each basket id: 0 means balanced, and a release without a hold would show as
// -1.
class CustDlgTestView : public CustomerDialogView, public BasketChooserView {
public:
  std::vector<std::string> CustomerAccounts() const override { return {"ACC1", "ACC2"}; }
  bool IsMyCustomer(const std::string &account) override { return mine.count(account) != 0; }
  bool AllocationAll() const override { return allocationAll; }
  std::string TraderId() const override { return "JS"; }
  bool MayChangeCommission() const override { return mayChange; }
  bool ShowExtraCustomerField() const override { return showExtra; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  std::string DefaultCustomer() const override { return "ACC2"; }
  // BasketChooserView
  std::vector<BasketListing> ListBaskets() override { return baskets; }
  // BR1 is the one branch that counts as the trader's own, which keeps the BR9 basket out of the
  // basket test's list.
  bool IsMyBranch(const std::string &branch) override { return branch == "BR1"; }
  // Refuses every account, so no basket can owe its place in the list to an account right.
  bool CanTradeAccount(const std::string &) override { return false; }
  void HoldBasket(const BasketListing &b) override { ++holds[b.basketId]; }
  void ReleaseBasket(const BasketListing &b) override { --holds[b.basketId]; }

  // The 21-letter account is listed here on purpose: its refusal can then come only from the
  // length rule and not from the permission check. AB_C-9 is here for the same reason, to show
  // that underscores, dashes and digits get through.
  std::set<std::string> mine{"ACC1", "ACC2", "AB_C-9", std::string(20, 'A'), std::string(21, 'A')};
  bool allocationAll = false;
  bool mayChange = true;
  bool showExtra = true;
  std::vector<BasketListing> baskets;
  std::map<std::string, int> holds;
};

// A new fixture is built for each test, so a changed view field lasts to the end of its own test
// and no further.
class ChangeCustomerDialogsTest : public ::testing::Test {
protected:
  // The members are all built before this body runs, so the loop handed over here is complete.
  ChangeCustomerDialogsTest() { fakes.services.SetLoop(&loop); }

  testkit::StationEnv env;
  // Must stay below env, because its initialiser reads env.clock and members are built in the
  // order they are declared.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  CustDlgTestView view;
};

// Pins the order of the account rules as well as their texts. An empty account is missing even
// where no change is allowed, and AB.C fails on its characters although it is not the trader's
// account either.
TEST_F(ChangeCustomerDialogsTest, AccountRules) {
  const std::string permission = "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer "
                                 "account OTHER.  Order not sent.";
  struct Case {
    std::string account;
    bool allowNoChange;
    bool allocationAll;
    std::optional<std::string> refusal;
  };
  // The function does not trim: three blanks are a non-empty account and fail the character rule.
  // The no-change entry passes only with its flag; without it the brackets and the blank are
  // refused as characters. OTHER shows that allocationAll lifts the permission check.
  const Case cases[] = {
      {"", false, false, "Missing Customer."},
      {"", true, false, "Missing Customer."},
      {std::string(20, 'A'), false, false, std::nullopt},
      {std::string(21, 'A'), false, false, "Maximum Customer length exceeded."},
      {"AB_C-9", false, false, std::nullopt},
      {"AB.C", false, false, kCustTestInvalid},
      {"AB C", false, false, kCustTestInvalid},
      {"   ", false, false, kCustTestInvalid},
      {"<NO CHANGE>", true, false, std::nullopt},
      {"<NO CHANGE>", false, false, kCustTestInvalid},
      {"OTHER", false, false, permission},
      {"OTHER", false, true, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.account);
    // Set in every row, since the view still holds the value of the row before.
    view.allocationAll = c.allocationAll;
    // Both sides are optional strings, so an accepted account must give nullopt; an empty text
    // would not match.
    EXPECT_EQ(CheckChangeCustomerAccount(view, c.account, c.allowNoChange), c.refusal);
  }
}

TEST_F(ChangeCustomerDialogsTest, CommissionTexts) {
  // A digit on either side of the point is enough, so "-.5" and "1." pass while "-" and "." have
  // none and fail. The minus counts only in front, which rules out "1-" and "--1".
  const std::pair<const char *, bool> cases[] = {
      {"-.5", true},  {"12", true},  {"0.0000", true}, {"1.", true}, {"1e3", false}, {"1.2.3", false},
      {"--1", false}, {"1-", false}, {"-", false},     {".", false}, {"$5", false},  {"", false},
  };
  for (const auto &[text, ok] : cases)
    EXPECT_EQ(IsCommissionText(text), ok) << text;
}

TEST_F(ChangeCustomerDialogsTest, OneOrderOkRulesAndExtraCustomerItems) {
  // The defaults describe a dialog with only an account typed, and a row names just what differs.
  // Designated initialisers must follow the order of these fields, so a new field has to be placed
  // with the rows in mind.
  struct Case {
    const char *name;
    std::string account = "ACC1";
    int basis = CChangeCustOnOrder::kBasisTable;
    std::string commission;
    int netChoice = 0;
    std::string netPrice; // typed when not empty
    bool passthru = false;
    std::string extra;
    std::string refusal; // empty: OK
    std::string extraOut;
    std::string commissionOut;
    std::string basisOut = "TABLE";
  };
  // The extra items follow the typed text, joined by semicolons: "AB" with choice 3 and 10.5 gives
  // AB;NET;NP-10.50;NC-NetPrc, and a ticked passthru puts TP-Y before the NC item. Without typed
  // text the item begins with an underscore, as in _NC-Prof. An empty commission under TABLE comes
  // out as 0.0000.
  const Case cases[] = {
      {.name = "as profiled, nothing typed", .extraOut = "_NC-Prof", .commissionOut = "0.0000"},
      {.name = "net price confirmed",
       .basis = CChangeCustOnOrder::kBasisPerShare,
       .commission = ".02",
       .netChoice = 3,
       .netPrice = "10.5",
       .extra = "AB",
       .extraOut = "AB;NET;NP-10.50;NC-NetPrc",
       .commissionOut = ".02",
       .basisOut = "PERSHARE"},
      {.name = "net price with fees and passthru",
       .basis = CChangeCustOnOrder::kBasisTotal,
       .commission = " -.5 ",
       .netChoice = 4,
       .netPrice = "9.25",
       .passthru = true,
       .extra = "X",
       .extraOut = "X;NET;NP-9.25;TP-Y;NC-NetPrcFee",
       .commissionOut = "-.5",
       .basisOut = "TOTAL"},
      {.name = "no confirmation", .netChoice = 5, .extraOut = "_NC-NoConf", .commissionOut = "0.0000"},
      {.name = "a total needs a commission",
       .basis = CChangeCustOnOrder::kBasisTotal,
       .refusal = "The Commission field must be populated for 'Total' basis commissions"},
      {.name = "cents a share need a commission",
       .basis = CChangeCustOnOrder::kBasisPerShare,
       .commission = "   ",
       .refusal = "The Commission field must be populated for 'Cents/Share' basis commissions"},
      {.name = "the table takes no commission",
       .commission = "5",
       .refusal = "The Commission field cannot be populated for 'Table' basis commissions"},
      {.name = "an exponent is no number",
       .basis = CChangeCustOnOrder::kBasisTotal,
       .commission = "1e3",
       .refusal = "The Commission field can only contain numbers."},
      {.name = "a blank account", .account = "  ", .refusal = "Missing Customer."},
      {.name = "an account with a point", .account = "AB.C", .refusal = kCustTestInvalid},
      {.name = "an element bracket in the extra text",
       .extra = "A<B",
       .refusal = CChangeCustOnOrder::kInvalidExtraCustomer},
      {.name = "a quote in the extra text", .extra = "A\"B", .refusal = CChangeCustOnOrder::kInvalidExtraCustomer},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // An accepted row expects an empty last prompt, so a refusal kept from an earlier row would
    // fail it.
    fakes.prompt.Clear();
    // m_pOrder stays empty here, and the rows expect a typed commission back unchanged beside a
    // net price. NetPriceGivesTheCommission covers the case with an order.
    CChangeCustOnOrder dialog(fakes.services, view);
    dialog.m_strCurrentAccount = "ACC2";
    dialog.m_strOrderText = "BR1 42";
    // Filled by the script while the dialog is still open, because the controls are read through
    // the surface the script is given.
    std::string commissionLeft;
    int focus = 0;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Type(CChangeCustOnOrder::kNewAccount, c.account);
      // The basis comes before the passthru tick, as that box is enabled only under Total. Table
      // needs no click, being the opening choice.
      if (c.basis != CChangeCustOnOrder::kBasisTable)
        s.Click(c.basis);
      if (c.passthru)
        s.Click(CChangeCustOnOrder::kPassthru);
      s.Type(CChangeCustOnOrder::kCommission, c.commission);
      // The choice has to come before the price, because the net-price edit opens disabled. Choice
      // 0 leaves the list as it opened.
      if (c.netChoice)
        s.Choose(CChangeCustOnOrder::kNetPriceList, c.netChoice);
      if (!c.netPrice.empty())
        s.Type(CChangeCustOnOrder::kNetPrice, c.netPrice);
      s.Type(CChangeCustOnOrder::kExtraCustomer, c.extra);
      s.Click(plat::kIdOk);
      // A dialog still open after OK has refused its input. Cancel then ends it, which is why
      // refused rows expect kIdCancel from DoModal.
      if (!s.modal_ended()) {
        commissionLeft = s.GetText(CChangeCustOnOrder::kCommission);
        focus = s.GetFocus();
        s.Click(plat::kIdCancel);
      }
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    if (!c.refusal.empty()) {
      EXPECT_EQ(result, plat::kIdCancel);
      // A commission refusal puts the focus back on the commission edit. Only the not-a-number
      // refusal also empties it; the others leave the text as typed, so the three blanks of the
      // Cents/Share row are still there.
      if (c.refusal.starts_with("The Commission")) {
        EXPECT_EQ(focus, CChangeCustOnOrder::kCommission);
        EXPECT_EQ(commissionLeft, c.refusal.ends_with("numbers.") ? "" : c.commission);
      }
      continue;
    }
    ASSERT_EQ(result, plat::kIdOk);
    EXPECT_EQ(dialog.m_strNewAccount, c.account);
    EXPECT_EQ(dialog.m_strExtraCustomer, c.extraOut);
    EXPECT_EQ(dialog.m_strCommission, c.commissionOut);
    EXPECT_EQ(dialog.m_strBasis, c.basisOut);
    EXPECT_EQ(dialog.m_strRep, "JS");
    // Choices 3 and 4 are the two that confirm a net price; choice 5, no confirmation, leaves the
    // flag false like choice 0.
    EXPECT_EQ(dialog.m_bConfirmNetPrice, c.netChoice == 3 || c.netChoice == 4);
  }
}

TEST_F(ChangeCustomerDialogsTest, OneOrderOpeningFollowsTheOrderAndTheTradersRights) {
  struct Case {
    const char *name;
    std::optional<CustomerChangeOrder> order;
    bool mayChange;
    bool showExtra;
    bool openClose;    // the open/close buttons shown
    bool note;         // the option allocation note shown
    bool netPriceOpen; // the net-price edit enabled after choosing entry 4
  };
  // Instruments C and P bring up the open/close buttons, E does not. The note depends on the
  // destination too: shown for CBOE, hidden for XISP. The last row has no order at all and must
  // open like a stock order, with the rights cut down.
  const Case cases[] = {
      {"a stock order", CustomerChangeOrder{.instrument = 'E', .executed = 100}, true, true, false, false, true},
      {"an option order away from ISP",
       CustomerChangeOrder{.instrument = 'C', .openClose = 'C', .destination = "CBOE", .executed = 5}, true, false,
       true, true, true},
      {"an option order at ISP",
       CustomerChangeOrder{.instrument = 'P', .openClose = 'O', .destination = "XISP", .executed = 5}, true, true, true,
       false, true},
      {"without the commission right", std::nullopt, false, true, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.mayChange = c.mayChange;
    view.showExtra = c.showExtra;
    CChangeCustOnOrder dialog(fakes.services, view);
    dialog.m_strCurrentAccount = "ACC2";
    dialog.m_strOrderText = "BR1 42";
    dialog.m_pOrder = c.order;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetText(CChangeCustOnOrder::kOrderText), "BR1 42");
      EXPECT_EQ(s.GetText(CChangeCustOnOrder::kCurrentAccount), "ACC2");
      EXPECT_EQ(s.GetText(CChangeCustOnOrder::kNewAccount), "ACC2");
      EXPECT_EQ(s.GetText(CChangeCustOnOrder::kRep), "JS");
      EXPECT_EQ(s.GetCheck(CChangeCustOnOrder::kBasisTable), plat::kBstChecked);
      // The passthru box and the net-price edit open disabled in every row, whatever the trader's
      // rights.
      EXPECT_FALSE(s.IsEnabled(CChangeCustOnOrder::kPassthru));
      EXPECT_FALSE(s.IsEnabled(CChangeCustOnOrder::kNetPrice));
      // Without the commission right the Total basis and the net-price list are disabled, yet the
      // commission edit itself stays enabled.
      EXPECT_EQ(s.IsEnabled(CChangeCustOnOrder::kBasisTotal), c.mayChange);
      EXPECT_EQ(s.IsEnabled(CChangeCustOnOrder::kNetPriceList), c.mayChange);
      EXPECT_TRUE(s.IsEnabled(CChangeCustOnOrder::kCommission));
      EXPECT_EQ(s.IsVisible(CChangeCustOnOrder::kExtraCustomer), c.showExtra);
      if (c.showExtra) {
        EXPECT_EQ(s.GetText(CChangeCustOnOrder::kExtraLabel), "Extra");
      }
      EXPECT_EQ(s.IsVisible(CChangeCustOnOrder::kOpen), c.openClose);
      EXPECT_EQ(s.IsVisible(CChangeCustOnOrder::kOptionNote), c.note);
      // Also guards the reads of c.order below, which is empty in the last row.
      if (c.openClose) {
        EXPECT_EQ(s.GetCheck(CChangeCustOnOrder::kClose), c.order->openClose == 'C' ? 1 : 0);
        EXPECT_EQ(s.GetCheck(CChangeCustOnOrder::kOpen), c.order->openClose == 'O' ? 1 : 0);
        // Clicked in both option rows, so the order that opened as C must end as O too.
        s.Click(CChangeCustOnOrder::kOpen);
      }
      EXPECT_EQ(s.GetText(CChangeCustOnOrder::kCommissionNote), CChangeCustOnOrder::kCommissionNoteText);
      // These steps use the basis buttons and the net-price list, which are disabled without the
      // right.
      if (c.mayChange) {
        // The index counts from 0, so 3 is the fourth entry. Choosing it enables the price edit
        // and moves the focus there.
        s.Choose(CChangeCustOnOrder::kNetPriceList, 3);
        EXPECT_EQ(s.IsEnabled(CChangeCustOnOrder::kNetPrice), c.netPriceOpen);
        EXPECT_EQ(s.GetFocus(), CChangeCustOnOrder::kNetPrice);
        // Only "Total " lets the passthru box be ticked.
        s.Click(CChangeCustOnOrder::kBasisTotal);
        EXPECT_TRUE(s.IsEnabled(CChangeCustOnOrder::kPassthru));
        s.Click(CChangeCustOnOrder::kPassthru);
        // Leaving Total must untick the box as well as disable it; otherwise a passthru could go
        // out with a per-share commission.
        s.Click(CChangeCustOnOrder::kBasisPerShare);
        EXPECT_FALSE(s.IsEnabled(CChangeCustOnOrder::kPassthru));
        EXPECT_EQ(s.GetCheck(CChangeCustOnOrder::kPassthru), plat::kBstUnchecked);
      }
      s.Click(plat::kIdCancel);
    });
    dialog.DoModal();
    // The script ended with Cancel, yet O is expected: the open/close result is taken at the click
    // and not at OK. Callers must therefore look at the DoModal result before they use it.
    EXPECT_EQ(dialog.m_chOpenClose, c.openClose ? 'O' : 0);
  }
}

TEST_F(ChangeCustomerDialogsTest, NetPriceGivesTheCommission) {
  struct Case {
    const char *name;
    bool buy;
    std::string net;
    std::string commission; // the commission edit after the net price loses the focus
  };
  // The commission is the distance from the average price of 10.00, counted in the trader's favour
  // by side. A buy at 10.02 gives 2 cents a share, which over 100 shares is also 2 dollars; a sell
  // at 9.98 gives the same. A buy at 9.995 gives -0.50.
  const Case cases[] = {
      {"a buy two cents above its average", true, "10.02", "2"},
      {"a sell two cents below its average", false, "9.98", "2"},
      {"a buy below its average", true, "9.995", "-0.50"},
      {"a net price of 0 changes nothing", true, "0", "7"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CChangeCustOnOrder dialog(fakes.services, view);
    dialog.m_pOrder = CustomerChangeOrder{.instrument = 'E', .executed = 100, .averagePrice = 10.0, .buy = c.buy};
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      // Typed first so that the row with net price 0 has a value to keep.
      s.Type(CChangeCustOnOrder::kCommission, "7");
      s.Choose(CChangeCustOnOrder::kNetPriceList, 4);
      s.Type(CChangeCustOnOrder::kNetPrice, c.net);
      // The commission is worked out when the price edit loses the focus, so typing alone is not
      // enough for the check below.
      s.LeaveFocus(CChangeCustOnOrder::kNetPrice);
      EXPECT_EQ(s.GetText(CChangeCustOnOrder::kCommission), c.commission);
      s.Click(plat::kIdCancel);
    });
    dialog.DoModal();
  }
}

TEST_F(ChangeCustomerDialogsTest, MultipleOrdersTakeNoChangeOrAnAccount) {
  struct Case {
    const char *name;
    std::string account; // empty: "<NO CHANGE>" left selected
    bool showOpenClose;
    std::string refusal;
    std::string accountOut;
  };
  // This dialog trims before it checks: " ACC1 " passes as ACC1, and three blanks become a missing
  // customer where the basket dialog calls them invalid. The no-change entry passes although the
  // view does not know it as an account.
  const Case cases[] = {
      {"no change passes without the tests", "", false, "", "<NO CHANGE>"},
      {"a trimmed account", " ACC1 ", true, "", "ACC1"},
      {"a blank account", "   ", false, "Missing Customer.", ""},
      {"another trader's account", "ZZZ", false,
       "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account ZZZ.  Order not sent.",
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    CChangeCustomerMulti dialog(fakes.services, view);
    dialog.m_bShowOpenClose = c.showOpenClose;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetItemText(CChangeCustomerMulti::kNewAccount, 0), "<NO CHANGE>");
      EXPECT_EQ(s.GetText(CChangeCustomerMulti::kNewAccount), "<NO CHANGE>");
      EXPECT_EQ(s.GetText(CChangeCustomerMulti::kCommission), "0.0000");
      EXPECT_EQ(s.GetCheck(CChangeCustomerMulti::kBasisTable), plat::kBstChecked);
      EXPECT_EQ(s.IsVisible(CChangeCustomerMulti::kClose), c.showOpenClose);
      EXPECT_EQ(s.GetText(CChangeCustomerMulti::kNote),
                c.showOpenClose ? CChangeCustomerMulti::kOpenCloseNote : "Commission note");
      if (!c.account.empty())
        s.Type(CChangeCustomerMulti::kNewAccount, c.account);
      if (c.showOpenClose)
        s.Click(CChangeCustomerMulti::kClose);
      // Blanks around the rep and the commission are typed on purpose; the results must come back
      // as AB and 1.5.
      s.Click(CChangeCustomerMulti::kBasisTotal);
      s.Type(CChangeCustomerMulti::kRep, " AB ");
      s.Type(CChangeCustomerMulti::kCommission, " 1.5 ");
      s.Click(plat::kIdOk);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    if (!c.refusal.empty()) {
      EXPECT_EQ(result, plat::kIdCancel);
      // A missing account comes in a plain box, the rest in error boxes.
      EXPECT_EQ(fakes.prompt.last().kind & plat::kMbIconError, c.refusal == "Missing Customer." ? 0u : 0x10u);
      continue;
    }
    ASSERT_EQ(result, plat::kIdOk);
    EXPECT_EQ(dialog.m_strNewAccount, c.accountOut);
    EXPECT_EQ(dialog.m_strRep, "AB");
    EXPECT_EQ(dialog.m_strCommission, "1.5");
    EXPECT_EQ(dialog.m_strBasis, "TOTAL");
    EXPECT_EQ(dialog.m_chOpenClose, c.showOpenClose ? 'C' : 0);
  }
}

TEST_F(ChangeCustomerDialogsTest, BasketChangeTakesTheAccountAsTyped) {
  // AB is marked current and so opens as the selected basket. AA is done, 10 of 10, and ZZ belongs
  // to another branch.
  view.baskets = {
      {.branch = "BR1", .station = "ST1", .basketId = "AA", .number = 1, .total = 10, .done = 10},
      {.branch = "BR1", .station = "ST1", .basketId = "AB", .number = 2, .current = true},
      {.branch = "BR9", .station = "ST9", .basketId = "ZZ", .number = 3},
  };
  struct Case {
    const char *name;
    bool clearBasket;
    std::string account; // empty: the default customer left in the box
    std::string refusal;
  };
  const Case cases[] = {
      {"the default customer", false, "", ""},
      {"no basket", true, "", "Please Select a Basket."},
      {"blanks are not trimmed", false, "   ", kCustTestInvalid},
      {"a blank around an account", false, " ACC1", kCustTestInvalid},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    // Counts start from nothing in each row, so an imbalance is reported by the row that caused
    // it.
    view.holds.clear();
    CBasketChangeCust dialog(fakes.services, view, view);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      // Done baskets are listed too; another branch's is not.
      EXPECT_EQ(s.GetCount(CBasketChangeCust::kBasketList), 2);
      EXPECT_EQ(s.GetText(CBasketChangeCust::kBasketList), "BR1   ST1 AB   2");
      EXPECT_EQ(s.GetText(CBasketChangeCust::kNewCustomer), "ACC2");
      EXPECT_EQ(s.GetFocus(), CBasketChangeCust::kNewCustomer);
      // The selected basket is held exactly once while the dialog is open.
      EXPECT_EQ(view.holds["AB"], 1);
      // Index -1 clears the selection.
      if (c.clearBasket)
        s.Choose(CBasketChangeCust::kBasketList, -1);
      if (!c.account.empty())
        s.Type(CBasketChangeCust::kNewCustomer, c.account);
      s.Click(plat::kIdOk);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    // The dialog object is still alive here, so the holds must have been given back by closing it
    // through OK or Cancel, without waiting for its destructor.
    for (const auto &[id, count] : view.holds)
      EXPECT_EQ(count, 0) << id;
    if (!c.refusal.empty()) {
      EXPECT_EQ(result, plat::kIdCancel);
      EXPECT_FALSE(dialog.m_pBasket);
      continue;
    }
    ASSERT_EQ(result, plat::kIdOk);
    // An ASSERT, because the next line reads through the optional.
    ASSERT_TRUE(dialog.m_pBasket);
    EXPECT_EQ(dialog.m_pBasket->basketId, "AB");
    EXPECT_EQ(dialog.m_strNewAccount, "ACC2");
  }
}

} // namespace
} // namespace qel
