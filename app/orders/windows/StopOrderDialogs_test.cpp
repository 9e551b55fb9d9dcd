/*
 * Tests the trailing stop and stop order entry dialogs on two levels. The first group calls the
 * entry checks, confirmation texts, route filter and request builder as plain functions on values.
 * The second runs the dialogs against a fake control surface: a script queued before DoModal plays
 * the trader, typing, clicking and queueing the answer to a prompt ahead of the click that raises
 * it. StopDlgTestView answers for the station with routes, account rights and securities, and
 * quote changes wait in the fixture's manual loop until a test runs it.
 */
#include "app/orders/windows/StopOrderDialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/orders/windows/TypedRouterText.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/testing/FakeControlKitView.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A security whose last trade and last price (the previous close without a
// trade) the test sets apart.
class StopDlgSecurity : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  // Zero means no trade yet. The stop order test relies on this to see the stop price start from
  // last, 41.5, shown as 41.50.
  double trade = 0;
  double GetLastTrade() const override { return trade; }
};

// Answers the dialogs from plain public fields, so a test changes the station's rights by
// assignment before it opens a dialog.
class StopDlgTestView : public StopOrderDialogView {
public:
  std::vector<std::string> StockRouteNames() override { return stockRoutes; }
  std::vector<std::string> OptionRouteNames() override { return optionRoutes; }
  // An empty account asks for the right to all accounts, on which the branch box's visibility
  // depends; a named account is granted whatever allAccounts says.
  bool CanTradeAccount(const std::string &account) override { return account.empty() ? allAccounts : true; }
  Security *FindOrAddSecurity(const std::string &symbol) override {
    return securities.FindOrAdd(symbol, "StopOrderInput", 0, false);
  }
  ControlKitView *ControlKit() override { return &kit; }

  // The Ping, Spray and blank entries are here to be filtered out: of these six the dialogs must
  // offer DEFAULT, NYSE and ARCA, in that order.
  std::vector<std::string> stockRoutes{"DEFAULT", "NYSE", "Ping-DARK", "", "Spray-ALL", "ARCA"};
  std::vector<std::string> optionRoutes{"DEFAULT", "CBOE", "Ping-OPT"};
  bool allAccounts = true;
  FakeSecuritiesOf<StopDlgSecurity> securities;
  FakeControlKitView kit;
};

// The series as an opener writes it. Securities are keyed by the quote form instead,
// IBM_CALL_19JAN18_150, so a dialog given this text has to convert it before the lookup.
constexpr const char *kStopDlgOption = "IBM CALL 19JAN18 150";

// The fill as an opener hands it over. Its quantity doubles as the position, so 300 is also the
// ceiling for what may be typed. Trail type, prices, open/close and time in force stay at their
// defaults, and several tests check what those lead to.
StopDialogFill LongPosition(const std::string &symbol) {
  return {.side = "Sell", .quantity = 300, .symbol = symbol, .branch = "ABC", .account = "ACC1"};
}

// Reads the list by index, so comparing the result with a vector checks the order of the items as
// well as their names.
std::vector<std::string> StopDlgItems(const plat::FakeSurface &s, int id) {
  std::vector<std::string> items;
  for (int i = 0, n = s.GetCount(id); i < n; ++i)
    items.push_back(s.GetItemText(id, i));
  return items;
}

// ---- the checks and texts alone

TEST(StopOrderChecksTest, EachDialogRefusesItsFirstBadEntryAndFocusesIt) {
  using D = StopInputDialog;
  // One table serves both check functions, with stopOrder choosing between them; an empty refusal
  // means that the entries pass.
  struct Case {
    const char *name;
    bool stopOrder;
    StopEntries entries;
    std::optional<StopEntryRefusal> refusal;
    // Expected on refusals too: 0 when the trail type or the greater-than-zero check refuses, the
    // rounded quantity when the position check or a later one does.
    int32_t quantity;
  };
  // Both base sets pass their check, so a refusal can come only from the fields a case changes.
  // They are sells by default; the one buy case switches sell off.
  const StopEntries trail{
      .type = kStopTrailFixed, .quantity = 300, .position = 300, .priceValue = "1.25", .branch = "ABC"};
  const StopEntries stop{.quantity = 300, .position = 300, .priceValue = "40", .orderPrice = "MKT", .branch = "ABC"};
  // Used for 301 typed in the trailing stop and 300.5 in the stop order. The latter comes back as
  // 301, since halves round up.
  const StopEntryRefusal abovePosition{"Quantity must not be greater than the position of 300", D::kQuantity};
  // Takes the entries by value, so a change made for one case does not leak into the base set that
  // the next case starts from.
  auto with = [](StopEntries e, auto change) {
    change(e);
    return e;
  };
  const Case cases[] = {
      {"trailing stop as filled", false, trail, std::nullopt, 300},
      {"no type checked", false, with(trail, [](StopEntries &e) { e.type = kStopTrailNone; }),
       StopEntryRefusal{"You must select a trailing stop type", D::kFixed}, 0},
      {"quantity 0.4 counts as 0", false, with(trail, [](StopEntries &e) { e.quantity = 0.4; }),
       StopEntryRefusal{"Quantity must be greater than zero", D::kQuantity}, 0},
      {"quantity 0.5 counts as 1", false, with(trail, [](StopEntries &e) { e.quantity = 0.5; }), std::nullopt, 1},
      {"trailing stop above the position", false, with(trail, [](StopEntries &e) { e.quantity = 301; }), abovePosition,
       301},
      {"stop order above the position", true, with(stop, [](StopEntries &e) { e.quantity = 300.5; }), abovePosition,
       301},
      {"part of the position", true, with(stop, [](StopEntries &e) { e.quantity = 100; }), std::nullopt, 100},
      {"negative quantity", true, with(stop, [](StopEntries &e) { e.quantity = -100; }),
       StopEntryRefusal{"Quantity must be greater than zero", D::kQuantity}, 0},
      {"trail amount 0", false, with(trail, [](StopEntries &e) { e.priceValue = "0"; }),
       StopEntryRefusal{"Trigger value must be greater than zero", D::kPriceValue}, 300},
      {"trail amount no number", false, with(trail, [](StopEntries &e) { e.priceValue = "1.2.5"; }),
       StopEntryRefusal{"Trigger value must be greater than zero", D::kPriceValue}, 300},
      {"option without open/close", false, with(trail, [](StopEntries &e) { e.option = true; }),
       StopEntryRefusal{"You must select Open or Close", D::kOpenClose}, 300},
      {"stock needs no open/close", true, stop, std::nullopt, 300},
      {"stop price 0", true, with(stop, [](StopEntries &e) { e.priceValue = ""; }),
       StopEntryRefusal{"Stop price must be greater than zero", D::kPriceValue}, 300},
      {"stop checks open/close before the order price", true,
       with(stop,
            [](StopEntries &e) {
              // Two entries are bad at once on purpose: with only one of them bad, the order of
              // the checks would not show.
              e.option = true;
              e.orderPrice = "";
            }),
       StopEntryRefusal{"You must select Open or Close", D::kOpenClose}, 300},
      {"sell trailing by 100 percent never fires", false,
       with(trail,
            [](StopEntries &e) {
              // A sell stop trails below the price. With the price at 40, a trail of 100 percent
              // puts the trigger at 0, which the price would have to fall to.
              e.type = kStopTrailPercent;
              e.priceValue = "100";
            }),
       StopEntryRefusal{kTrailPercentTooLarge, D::kPriceValue}, 300},
      {"sell trailing by 99.5 percent", false,
       with(trail,
            [](StopEntries &e) {
              // Just below the limit the trigger is still above zero: 99.5 percent under a price
              // of 40 is 0.20.
              e.type = kStopTrailPercent;
              e.priceValue = "99.5";
            }),
       std::nullopt, 300},
      {"buy trailing by 150 percent", false,
       with(trail,
            [](StopEntries &e) {
              // A buy stop trails above the price, so the limit does not apply: 150 percent over
              // 40 is a trigger of 100, which can be reached.
              e.type = kStopTrailPercent;
              e.priceValue = "150";
              e.sell = false;
            }),
       std::nullopt, 300},
      {"branch that would split a router text", false, with(trail, [](StopEntries &e) { e.branch = "AB\"C"; }),
       StopEntryRefusal{TypedRouterTextRefusal("Branch"), D::kBranch}, 300},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const StopEntriesChecked checked =
        c.stopOrder ? CheckStopOrderEntries(c.entries) : CheckTrailingStopEntries(c.entries);
    EXPECT_EQ(checked.refusal, c.refusal);
    EXPECT_EQ(checked.quantity, c.quantity);
  }
}

// Blanks around the entry are dropped, then it must be exactly MKT, in capitals, or a positive
// number with nothing after it.
TEST(StopOrderChecksTest, TheOrderPriceIsMarketOrAPlainLimit) {
  struct Case {
    const char *typed;
    const char *kept; // null: refused
  };
  const Case cases[] = {
      {"MKT ", "MKT"},      {" 12.5", "12.5"}, {"mkt", nullptr}, {"12.5 STP", nullptr}, {"12.5abc", nullptr},
      {"MKT CLO", nullptr}, {"0", nullptr},    {"-5", nullptr},  {"   ", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    // The other entries are valid, with the quantity exactly at the position, so the order price
    // alone decides the outcome.
    const StopEntriesChecked checked = CheckStopOrderEntries(
        {.quantity = 100, .position = 100, .priceValue = "40", .orderPrice = c.typed, .branch = "ABC"});
    if (!c.kept) {
      // Has to be an ASSERT, because the lines below dereference the refusal.
      ASSERT_TRUE(checked.refusal);
      EXPECT_EQ(checked.refusal->control, StopInputDialog::kOrderPrice);
      // Blanks alone count as no entry and get their own text. Every other refused price gets the
      // modifier text, even 0 and -5, which hold no modifier.
      EXPECT_EQ(checked.refusal->message, std::string(c.typed).find_first_not_of(' ') == std::string::npos
                                              ? "You must enter an order price"
                                              : "Modifiers not accepts on Order Price");
      continue;
    }
    EXPECT_FALSE(checked.refusal);
    EXPECT_EQ(checked.orderPrice, c.kept);
  }
}

TEST(StopOrderChecksTest, ConfirmLinesAndOfferedRoutes) {
  // The trail type decides how the amount is written: 0.25 as a percentage gives 0.25%, while 1.5
  // as a fixed amount gives $1.50 with two decimals.
  EXPECT_EQ(TrailingStopConfirmText("Sell", 300, "IBM", kStopTrailPercent, 0.25),
            "Sell 300 IBM Trailing Stop @ 0.25%?");
  EXPECT_EQ(TrailingStopConfirmText("Buy", 5, "IBM", kStopTrailFixed, 1.5), "Buy 5 IBM Trailing Stop @ $1.50?");
  // The stop price is a number and prints without padding, as $40; the order price is text and
  // follows STP unchanged.
  EXPECT_EQ(StopOrderConfirmText("Sell", 200, "IBM", 40, "39.5"), "Sell 200 IBM Stop Order @ $40 STP 39.5?");
  // XPing- stays in the list, which shows that Ping- counts only at the start of a route name.
  EXPECT_EQ(StopDialogRouteNames({"DEFAULT", "Ping-DARK", "", "Spray-ALL", "NYSE", "XPing-"}),
            (std::vector<std::string>{"DEFAULT", "NYSE", "XPing-"}));
}

TEST(StopOrderChecksTest, TheOpenersRequestCarriesTheSeriesSideAndPrice) {
  StopDialogFill option = LongPosition(kStopDlgOption);
  option.timeInForce = "OPG";
  // The second argument tells the dialogs apart. False builds the trailing stop's request, whose
  // price text stays empty; true builds the stop order's, which carries the order price as its
  // limit.
  NewOrderRequest trailing = BuildStopDialogRequest(option, false);
  EXPECT_EQ(trailing.GetSymbol(), "IBM");
  EXPECT_TRUE(trailing.HasFlag(kReqCall));
  EXPECT_EQ(trailing.GetMaturityDay(), 19);
  EXPECT_EQ(trailing.GetStrike(), 150);
  // LongPosition says nothing about open/close, yet the request closes. A test that needs the
  // choice missing has to blank the field itself.
  EXPECT_EQ(trailing.GetOpenClose(), 'C');
  EXPECT_EQ(trailing.GetSideText(), "SL");
  EXPECT_EQ(trailing.GetQuantity(), 300);
  EXPECT_EQ(trailing.GetCustomer(), "ACC1");
  EXPECT_EQ(trailing.GetBranch(), "ABC");
  EXPECT_EQ(trailing.GetTimeInForce(), "OPG");
  // The one time in force OPG shows up twice in the request, as its text and as this flag.
  EXPECT_TRUE(trailing.HasFlag(kReqAtTheOpen));
  EXPECT_EQ(trailing.GetPriceText(), "");
  // The maturity day goes out behind OD-, so 19JAN18 gives OD-19. The series below names only a
  // month and gives OD-0, while still being recognised as a call.
  EXPECT_EQ(trailing.GetOtherItems(), "OD-19");
  StopDialogFill monthOnly = LongPosition("IBM CALL JAN18 150");
  const NewOrderRequest noDay = BuildStopDialogRequest(monthOnly, false);
  EXPECT_TRUE(noDay.HasFlag(kReqCall));
  EXPECT_EQ(noDay.GetOtherItems(), "OD-0");

  StopDialogFill stock = LongPosition("IBM");
  stock.side = "Buy";
  stock.openClose = "OPEN";
  stock.orderPrice = "39.5";
  NewOrderRequest stopOrder = BuildStopDialogRequest(stock, true);
  EXPECT_EQ(stopOrder.GetSymbol(), "IBM");
  EXPECT_FALSE(stopOrder.HasFlag(kReqCall) || stopOrder.HasFlag(kReqPut));
  EXPECT_EQ(stopOrder.GetOpenClose(), 'O');
  EXPECT_EQ(stopOrder.GetSideText(), "BUY");
  EXPECT_EQ(stopOrder.GetLimitPrice(), 39.5);
}

// ---- the dialogs on the test surface

class StopOrderDialogsTest : public ::testing::Test {
protected:
  // The platform's current loop and the fake services must share one manual loop; only then does a
  // RunPending in a test deliver what a dialog's security has posted.
  StopOrderDialogsTest() {
    plat::SetLoop(&loop);
    fakes.services.SetLoop(&loop);
    view.kit.securities = &view.securities;
    ibm = &view.securities.Add("IBM");
    ibm->last = 41.5;
    // Registered under the quote form, the key a dialog asks for. Under another spelling the
    // dialog would watch a different security and the option's changes would not reach it.
    option = &view.securities.Add("IBM_CALL_19JAN18_150");
  }
  // The loop is a member and dies with the fixture, so the platform's global pointer to it is
  // cleared first.
  ~StopOrderDialogsTest() override { plat::SetLoop(nullptr); }

  // A quote change as the securities collection delivers it.
  void Change(StopDlgSecurity &security, double trade) {
    // The order matters: the new trade is stored, OnChange posts the news, and running the loop
    // delivers it. Without the last step the dialog would still show the old price.
    security.trade = trade;
    security.OnChange();
    loop.RunPending();
  }

  // Declared before the loop, which is built on this environment's clock; members are constructed
  // in declaration order and destroyed in reverse.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StopDlgTestView view;
  StopDlgSecurity *ibm = nullptr;
  StopDlgSecurity *option = nullptr;
};

TEST_F(StopOrderDialogsTest, EachDialogOpensOnItsRoutesWithOpenCloseOnlyForAnOption) {
  struct Case {
    const char *name;
    bool stopOrder;
    const char *symbol;
    bool allAccounts;
    std::vector<std::string> routes;
    bool openClose;
  };
  const std::vector<std::string> stockRoutes{"DEFAULT", "NYSE", "ARCA"};
  const Case cases[] = {
      {"trailing stop, stock", false, "IBM", true, stockRoutes, false},
      {"trailing stop, option", false, kStopDlgOption, true, {"DEFAULT", "CBOE"}, true},
      {"stop order lists stock routes for an option", true, kStopDlgOption, false, stockRoutes, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the dialog opens, since the branch box is shown only to a trader with the right
    // to all accounts.
    view.allAccounts = c.allAccounts;
    std::unique_ptr<StopInputDialog> dialog;
    if (c.stopOrder)
      dialog = std::make_unique<CStopOrderInput>(fakes.services, view);
    else
      dialog = std::make_unique<CTrailingStopInput>(fakes.services, view);
    // The opener's part: the fill goes in before DoModal, because the dialog sets its controls
    // from it as it opens.
    dialog->m_fill = LongPosition(c.symbol);
    // Queued now but run inside DoModal, so its checks see the controls as the dialog has just set
    // them up. The references it captures outlive that call.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      using D = StopInputDialog;
      EXPECT_EQ(StopDlgItems(s, D::kRoute), c.routes);
      EXPECT_EQ(s.GetItemText(D::kRoute, s.GetCurSel(D::kRoute)), "DEFAULT");
      EXPECT_EQ(s.GetItemText(D::kTif, s.GetCurSel(D::kTif)), "DAY");
      EXPECT_EQ(s.control(D::kOpenClose).visible, c.openClose);
      EXPECT_EQ(s.control(D::kOpenCloseLabel).visible, c.openClose);
      EXPECT_EQ(s.control(D::kBranch).visible, c.allAccounts);
      EXPECT_EQ(s.GetText(D::kSide), "Sell");
      EXPECT_EQ(s.GetText(D::kQuantity), "300");
      EXPECT_EQ(s.GetText(D::kSymbol), c.symbol);
      EXPECT_FALSE(s.control(D::kSymbol).enabled);
      EXPECT_EQ(s.control(D::kPriceValue).tooltip, c.stopOrder ? "Stop Price" : "Trigger Amount");
      EXPECT_EQ(s.icon(), D::kAppIcon);
      // The trail type buttons are checked for the trailing stop only. Fixed is the type the
      // default fill starts with.
      if (!c.stopOrder) {
        EXPECT_EQ(s.GetCheck(D::kFixed), plat::kBstChecked);
        EXPECT_EQ(s.control(D::kPercent).tooltip, "Trailing Percentage Stop Order");
      }
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog->DoModal(), plat::kIdCancel);
  }
  // The option's security is found under its quote form.
  EXPECT_EQ(view.securities.Asked("IBM_CALL_19JAN18_150"), 2u);
}

TEST_F(StopOrderDialogsTest, TheStopOrderStartsAtTheLastPriceAtMarketAndSendsWhatWasConfirmed) {
  // Has to exist before the dialog runs, as it collects the trace lines checked at the end.
  dov::ScopedTraceLines trace;
  CStopOrderInput dialog(fakes.services, view);
  dialog.m_fill = LongPosition("IBM");
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // No trade yet: the last price is the previous close.
    EXPECT_EQ(s.GetText(StopInputDialog::kPriceValue), "41.50");
    EXPECT_EQ(s.GetText(StopInputDialog::kOrderPrice), "MKT");
    s.Type(StopInputDialog::kPriceValue, "40");
    // The prompt comes up within the click on OK, so its answer must already be waiting by then.
    fakes.prompt.QueueAnswer(plat::kIdNo);
    s.Click(plat::kIdOk);
    EXPECT_FALSE(dialog.Ended()) << "No keeps the dialog open";
    s.Type(StopInputDialog::kOrderPrice, "39.5");
    fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(plat::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(), plat::kIdOk);
  // An ASSERT, since the next lines index both prompts. The first was answered No and the second
  // Yes, and each must quote the entries as they stood at its own click.
  ASSERT_EQ(fakes.prompt.shown().size(), 2u);
  EXPECT_EQ(fakes.prompt.shown()[0].text, "Sell 300 IBM Stop Order @ $40 STP MKT?");
  EXPECT_EQ(fakes.prompt.shown()[1].text, "Sell 300 IBM Stop Order @ $40 STP 39.5?");
  EXPECT_EQ(dialog.m_fill.priceValue, 40);
  EXPECT_EQ(dialog.m_fill.orderPrice, "39.5");
  // The script never touches the route box, so the fill takes the preselected entry.
  EXPECT_EQ(dialog.m_fill.route, "DEFAULT");
  EXPECT_TRUE(trace.Has("CStopOrderInput::OnBnClickedOk(): User said no"));
  EXPECT_TRUE(trace.Has("CStopOrderInput::OnBnClickedOk(): Confirm Text=Sell 300 IBM Stop Order @ $40 STP 39.5?"));
  EXPECT_TRUE(trace.Has("CStopOrderInput::OnBnClickedOk(): User said yes"));
}

TEST_F(StopOrderDialogsTest, TheTypedQuantityStaysWithinThePositionTheOpenerGave) {
  CStopOrderInput dialog(fakes.services, view);
  dialog.m_fill = LongPosition("IBM");
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(StopInputDialog::kQuantity, "400");
    s.Click(plat::kIdOk);
    EXPECT_FALSE(dialog.Ended());
    // Refusals come through the same prompt object as confirmations. No answer is queued for this
    // one, and the dialog stays open with the focus on the bad entry.
    EXPECT_EQ(fakes.prompt.last().text, "Quantity must not be greater than the position of 300");
    EXPECT_EQ(s.GetFocus(), StopInputDialog::kQuantity);
    // A smaller quantity declined at the confirmation does not lower the
    // ceiling: it stays the position.
    s.Type(StopInputDialog::kQuantity, "200");
    fakes.prompt.QueueAnswer(plat::kIdNo);
    s.Click(plat::kIdOk);
    EXPECT_FALSE(dialog.Ended());
    s.Type(StopInputDialog::kQuantity, "300");
    fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(plat::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(dialog.m_fill.quantity, 300);
}

TEST_F(StopOrderDialogsTest, ARefusedEntryShowsItsBoxAndKeepsTheTrailingStopOpen) {
  CTrailingStopInput dialog(fakes.services, view);
  dialog.m_fill = LongPosition(kStopDlgOption);
  // Both defaults are taken away here, the trail type and the open/close choice, so that their
  // checks have something to refuse.
  dialog.m_fill.type = kStopTrailNone;
  dialog.m_fill.openClose = "";
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    using D = StopInputDialog;
    EXPECT_EQ(s.GetCheck(D::kFixed), plat::kBstUnchecked);
    EXPECT_EQ(s.GetCheck(D::kPercent), plat::kBstUnchecked);
    // The steps build on one another in a single dialog. Each action mends what the previous click
    // on OK complained about and so uncovers the next check: type, then amount, then open/close.
    // Reordering the rows would break the test.
    const std::pair<std::function<void()>, StopEntryRefusal> steps[] = {
        {[] {}, {"You must select a trailing stop type", D::kFixed}},
        {[&] { s.Click(D::kPercent); }, {"Trigger value must be greater than zero", D::kPriceValue}},
        {[&] { s.Type(D::kPriceValue, "0.25"); }, {"You must select Open or Close", D::kOpenClose}},
    };
    for (const auto &[act, refusal] : steps) {
      SCOPED_TRACE(refusal.message);
      act();
      s.Click(plat::kIdOk);
      EXPECT_FALSE(dialog.Ended());
      EXPECT_EQ(fakes.prompt.last().text, refusal.message);
      EXPECT_EQ(s.GetFocus(), refusal.control);
    }
    // The second item is CLOSE, as the fill shows after OK.
    s.Choose(D::kOpenClose, 1);
    fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(plat::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(fakes.prompt.last().text, std::string("Sell 300 ") + kStopDlgOption + " Trailing Stop @ 0.25%?");
  EXPECT_EQ(dialog.m_fill.type, kStopTrailPercent);
  EXPECT_EQ(dialog.m_fill.priceValue, 0.25);
  EXPECT_EQ(dialog.m_fill.openClose, "CLOSE");
}

TEST_F(StopOrderDialogsTest, TheLastPriceFollowsItsOneSecurityAndNeverReachesAClosedDialog) {
  auto dialog = std::make_unique<CTrailingStopInput>(fakes.services, view);
  dialog->m_fill = LongPosition("IBM");
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    using D = StopInputDialog;
    // Exactly one registration: a second one would have the dialog told twice of each change.
    ASSERT_EQ(ibm->Listeners().size(), 1u);
    Change(*ibm, 42.25);
    EXPECT_EQ(s.GetText(D::kLastPrice), "42.25");
    // Another symbol: the old security lets the dialog go.
    EXPECT_FALSE(s.control(D::kOpenClose).visible);
    // Switching the symbol of an open dialog must move the listener from the old security to the
    // new one, show the open/close box and refill the routes from the option list with DEFAULT
    // chosen again.
    dialog->SetSymbol(kStopDlgOption);
    EXPECT_TRUE(ibm->Listeners().empty());
    ASSERT_EQ(option->Listeners().size(), 1u);
    EXPECT_TRUE(s.control(D::kOpenClose).visible);
    EXPECT_EQ(StopDlgItems(s, D::kRoute), (std::vector<std::string>{"DEFAULT", "CBOE"}));
    EXPECT_EQ(s.GetItemText(D::kRoute, s.GetCurSel(D::kRoute)), "DEFAULT");
    Change(*ibm, 43);
    Change(*option, 3.1);
    EXPECT_EQ(s.GetText(D::kLastPrice), "3.10");
    // A change already posted when the dialog closes stays undelivered.
    option->trade = 3.2;
    // Called directly and not through Change, so the message is posted but the loop does not run.
    // It is still pending when Cancel closes the dialog.
    option->OnChange();
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(dialog->DoModal(), plat::kIdCancel);
  EXPECT_TRUE(option->Listeners().empty());
  EXPECT_TRUE(ibm->Listeners().empty());
  // The dialog is destroyed before the loop runs, so the pending message is handled when its
  // target is gone. That, and a fresh change afterwards, must leave no error behind.
  dialog.reset();
  loop.RunPending();
  Change(*option, 3.3);
  EXPECT_TRUE(fakes.errors.empty());
}

TEST_F(StopOrderDialogsTest, TheKindsRunTheDialogsForTheOpenersFill) {
  WindowKinds kinds;
  RegisterStopOrderWindows(kinds);
  // A context that offers no StopOrderDialogView cannot open the kind, and CanOpen says so without
  // running a dialog.
  WindowContext bare(fakes.services);
  EXPECT_FALSE(kinds.CanOpen(kTrailingStopInputKind.text, bare));
  WindowContext context(fakes.services);
  context.Offer<StopOrderDialogView>(&view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(StopInputDialog::kPriceValue, "1");
    fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(plat::kIdOk);
  });
  const auto ok = kinds.Open(kTrailingStopInputKind, context, LongPosition("IBM"));
  ASSERT_TRUE(ok.opened);
  EXPECT_EQ(ok.code, plat::kIdOk);
  ASSERT_TRUE(ok.output.has_value());
  const StopDialogFill *fill = &*ok.output;
  EXPECT_EQ(fill->priceValue, 1);
  // The script typed only a price; the account shows that the output is the opener's whole fill
  // with the edits applied.
  EXPECT_EQ(fill->account, "ACC1");

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  // A cancelled dialog still reports its code but carries no output, so an opener must test the
  // output before reading it.
  const auto cancelled = kinds.Open(kStopOrderInputKind, context, LongPosition("IBM"));
  EXPECT_EQ(cancelled.code, plat::kIdCancel);
  EXPECT_FALSE(cancelled.output.has_value());
}

} // namespace
} // namespace qel
