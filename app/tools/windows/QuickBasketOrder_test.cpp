/*
 * Drives the quick basket order window through a fake surface and checks what it shows, refuses
 * and sends. One view object plays the station, market, sending and link roles the window asks
 * for, answers from scripted fields and records calls in vectors that the tests read back. Baskets
 * made by a send go into a real collection, so its count shows whether an order was kept or
 * dropped. The fixture offers the view and the window holder to the context. A test then opens the
 * window by its kind, sets controls, queues prompt answers before the click that needs them, and
 * reads prompts, orders and baskets afterwards.
 */
#include "app/tools/windows/QuickBasketOrder.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "app/tools/baskets/testing/FakeStreamingBasketOrder.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using Q = CQuickBasketOrder;

// The station of the window over the basket box's fakes and a real
// collection of the day's baskets.
class QuickWindowView : public QuickBasketOrderView, public QuickBasketSendLinks {
public:
  // The members, the basket collection among them, are built before this body runs, so the folder
  // and the securities are put in place after the collection has been constructed.
  explicit QuickWindowView(const std::string &folder) {
    m_settings.values["FilesDirectory"] = folder;
    baskets.SetSecurities(&station.securities);
  }

  // QuickBasketStation
  QuickBasketSettings Settings() override { return settings; }
  // Only records the value. The settings field keeps its old state, so a test sees exactly what
  // the window asked to have written.
  void WriteShowAdjusted(bool on) override { writtenShowAdjusted.push_back(on); }
  std::string DefaultCustomer() override { return station.defaultCustomer; }
  std::vector<std::string> CustomerAccounts() override { return {"ACCT1", "HOUSE"}; }
  // Spray-A is listed here, but the window is expected to leave it out of its route box. The
  // choices there are therefore 0 DEFAULT, 1 Ping-P1, 2 MASTERQ and 3 MLMEX, and the tests choose
  // routes by these positions.
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "Spray-A", "Ping-P1", "MASTERQ", "MLMEX"}; }
  // Three of the names resolve to a different one and the rest come back unchanged. The quantity
  // refusal is expected to name MLMEX, the listed route, and not the resolved MLMEX2.
  std::string ResolveRoute(const std::string &route) override {
    return route == "MASTERQ" ? "MASTER1" : route == "MLMEX" ? "MLMEX2" : route == "DEFAULT" ? "BSKT" : route;
  }
  std::optional<BasketOrderCustomer> FindOrAddCustomer(const std::string &account) override {
    return station.FindOrAddKtwCustomer(account);
  }
  bool AnySelfLocatingOverride(const std::vector<std::string> &) override { return false; }
  // The window puts a blank entry in front of these names, so MS1 is choice 1 and VW1 is choice 2
  // in the strategy box.
  std::optional<StrategyTemplateList> StrategyTemplates() override {
    return StrategyTemplateList{.templates = {{"MS1", "NY_A"}, {"VW1", "LB_B"}}};
  }
  // The class, not the template's name, is the only place where MS1 is tied to MaxShow, which the
  // refusal of a market order with that strategy relies on. Unknown names give no class.
  std::optional<std::string> StrategyTemplateClass(const std::string &name) override {
    if (name == "MS1")
      return std::string("MaxShow");
    if (name == "VW1")
      return std::string("VWAP");
    return std::nullopt;
  }
  bool IsAfterMarketClose() override { return afterClose; }
  bool IsStartingUp() override { return false; }
  std::string LogonBranch() override { return "LB"; }

  // QuickBasketMarket
  std::vector<std::shared_ptr<const BasketTemplate>> Templates() override {
    // A vector of pointers to mutable templates does not convert to one of pointers to const, so a
    // new vector is built from the range. The templates themselves are shared, not copied.
    return std::vector<std::shared_ptr<const BasketTemplate>>(templates.begin(), templates.end());
  }
  std::string LastUsedTemplate() override { return lastUsed; }
  std::string DisplayCurrency() override { return "USD"; }
  // Equal currencies have rate 1 without asking the station, so tests in USD need no rate set up.
  double CurrencyRate(const std::string &from, const std::string &to) override {
    return from == to ? 1 : station.GetCurrencyConversionRate(from, to);
  }
  Securities *GetSecurities() override { return &station.securities; }
  std::string GetBranch() override { return station.branch; }

  // QuickBasketSending
  Basket *MakeBasket(const std::shared_ptr<const BasketTemplate> &basketTemplate, double units) override {
    // Baskets are filed under the fake station's own branch and station names, which the send test
    // later uses to look one up by its parts.
    return baskets.CreateFromTemplate(basketTemplate, station.branch, station.station, units);
  }
  StreamingBasketOrderStation &SendStation() override { return station; }
  // The returned check lets every order pass and notes its account. It captures this view, so it
  // must not be called after the view is gone.
  BasketSends::CreditCheck SendCredit() override {
    return [this](const dov::CreditCheckBatch &, const std::string &account, uint32_t, BasketCreditCaller) {
      credited.push_back(account);
      return BasketCreditVerdict{BasketCreditOutcome::Go, {}};
    };
  }
  QuickBasketSendLinks &SendLinks() override { return *this; }
  MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &, const std::string &,
                                            const std::string &, const std::string &) override {
    alerts.push_back(text);
    // The hook is moved out and cleared before it runs, so an alert raised from inside the hook
    // would not start it again. It runs while the window is still waiting for the answer, which is
    // how a test acts in the middle of a send.
    if (whileAlert) {
      auto once = std::move(whileAlert);
      whileAlert = nullptr;
      once();
    }
    return ScriptedBasketOrderPrompts::Choice(alertChoice);
  }
  LimitEntryResult RunLimitEntry(const std::string &) override { return ScriptedBasketOrderPrompts::Skip(); }
  bool ConfirmTransmit(const NewOrderRequest &) override { return true; }

  // QuickBasketSendLinks
  std::string PingRouteOrderId(const std::string &) override { return {}; }
  bool HasPingRoute(const std::string &) override { return false; }
  bool NewPingOrder(const std::string &, NewOrderRequest &, const std::string &) override { return false; }
  // Derived from the class lookup, so the two answers cannot disagree about which templates exist.
  bool HasStrategyTemplate(const std::string &name) override { return StrategyTemplateClass(name).has_value(); }
  std::string GetLogonBranch() override { return "LB"; }
  int NextStrategyLink() override { return 1; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  void AddCustomerChoice(const std::string &account) override { choices.push_back(account); }

  // The services and settings are declared before the collection because its initialiser takes
  // both, and members are built in the order of declaration.
  FakeBasketServices services;
  MapBasketSettings m_settings;
  BasketCollection baskets{services, m_settings};
  FakeBasketOrderStation station;
  QuickBasketSettings settings;
  std::vector<std::shared_ptr<BasketTemplate>> templates;
  std::string lastUsed;
  bool afterClose = false;
  // The answer given to the missing prices alert. With this default the test of a second send
  // expects the order to go out at market.
  int alertChoice = 2;
  std::function<void()> whileAlert;
  std::vector<bool> writtenShowAdjusted;
  std::vector<std::string> credited;
  std::vector<std::string> alerts;
  std::vector<std::string> choices;
};

// Gives each test a fresh window setup with two templates, quotes for their symbols and one
// customer with extra properties. Member order matters: the clock precedes the scope that uses it,
// the folder precedes the view, and the window services precede the context built on them.
class QuickBasketOrderTest : public ::testing::Test {
protected:
  QuickBasketOrderTest() : m_scoped(m_clock) {
    auto tech = std::make_shared<BasketTemplate>();
    tech->m_name = "TECH.BSK";
    tech->m_description = "Tech names";
    // One unit is 100 IBM, so the usual order of 2 units is 200 shares. The quantities and amounts
    // in the tests below follow from this.
    tech->AddItem("IBM", 100);
    auto spy = std::make_shared<BasketTemplate>();
    spy->m_name = "SPY.BSK";
    spy->m_description = "Index";
    // Only this template names a customer. Opening on TECH.BSK therefore leaves the station's
    // default HOUSE, while choosing SPY.BSK changes it to ACCT1.
    spy->m_customer = "ACCT1";
    spy->AddItem("MSFT", 10);
    // SPY.BSK comes first so that opening on the last used TECH.BSK selects row 1. A window that
    // merely took the first row would fail.
    view.templates = {spy, tech};
    view.lastUsed = "TECH.BSK";
    view.station.defaultCustomer = "HOUSE";
    // The self-locating flag is what makes the located box appear for a short sale by this
    // account.
    view.station.customers["ACCT1"] = {.capacity = 'A', .selfLocate = true};
    // Last, bid and ask in that order. The bid differs from the other two, so a result shows which
    // side of the quote was used.
    Quote("IBM", 10, 9.9, 10);
    Quote("MSFT", 20, 19.9, 20);
    RegisterQuickBasketOrderWindow(kinds);
    context.Offer<QuickBasketOrderView>(&view);
    context.Offer<QuickBasketWindows>(&windows);
  }

  // Tests call this again for a symbol already quoted to change its prices. A bid of 0 is how they
  // make the price of an order at the bid missing.
  QuotedSecurity &Quote(const std::string &symbol, double last, double bid, double ask) {
    QuotedSecurity &security = view.station.securities.Add(symbol);
    security.last = last;
    security.bid = bid;
    security.ask = ask;
    return security;
  }
  // Opens the window through its kind.
  plat::FakeSurface &Open() {
    // The empty argument means no currency of its own, so the window follows the display currency.
    // The last test passes EUR instead.
    EXPECT_TRUE(kinds.Open(kQuickBasketOrderKind, context, std::string()).opened);
    plat::FakeSurface *surface = fakes.dialogs.OpenSurface(Q::kIdd);
    EXPECT_NE(surface, nullptr);
    return *surface;
  }
  // Returns the window the holder has open, unlike the fixture's own Open(), which opens one. A
  // window must be open already, since the pointer is dereferenced unchecked.
  Q &Window() { return *windows.Open(); }
  // A complete order: TECH.BSK, buy 2 at the bid for ACCT1.
  plat::FakeSurface &OpenFilled() {
    // No template is chosen here, because the window opens with the last used one selected.
    plat::FakeSurface &s = Open();
    s.Click(Q::kBuy);
    s.SetText(Q::kQuantity, "2");
    s.SetText(Q::kCustomer, "ACCT1");
    s.Click(Q::kBid);
    return s;
  }
  static std::vector<std::string> Items(const plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped;
  testkit::TempDir m_dir;
  plat::FakeWindowServices fakes;
  QuickWindowView view{m_dir.path()};
  QuickBasketWindows windows;
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

// Covers the state of a fresh window, then a second opening and the choice of another template.
TEST_F(QuickBasketOrderTest, OpensOnTheTemplatesWithTheStationsChoices) {
  plat::FakeSurface &s = Open();
  Q &window = Window();
  ASSERT_EQ(window.List().GetItemCount(), 2);
  EXPECT_EQ(window.List().GetItemText(0, QuickBasketRows::kName), "SPY.BSK");
  EXPECT_EQ(window.List().GetItemText(1, QuickBasketRows::kDescr), "Tech names");
  EXPECT_EQ(window.List().SelectedName(), "TECH.BSK") << "the last used template";
  EXPECT_EQ(s.GetText(Q::kTemplateName), "TECH.BSK");
  EXPECT_EQ(s.GetText(Q::kCustomer), "HOUSE");
  EXPECT_EQ(Items(s, Q::kRoute), (std::vector<std::string>{"DEFAULT", "Ping-P1", "MASTERQ", "MLMEX"}));
  EXPECT_EQ(s.GetText(Q::kRoute), "DEFAULT");
  EXPECT_EQ(s.GetText(Q::kTif), "DAY");
  EXPECT_EQ(s.GetText(Q::kQuantity), "0");
  // The strategy box stays hidden with the DEFAULT route, and the direction is disabled because no
  // price base has been chosen yet.
  EXPECT_FALSE(s.IsVisible(Q::kStrategy));
  EXPECT_FALSE(s.IsVisible(Q::kLocated));
  EXPECT_FALSE(s.IsEnabled(Q::kDirection));
  // The first entry is blank and stands for no modifier, so UP is choice 1 and DOWN is choice 2.
  EXPECT_EQ(Items(s, Q::kDirection), (std::vector<std::string>{"", "UP", "DOWN"}));
  EXPECT_EQ(s.GetText(Q::kModifierGroup), "Modifiers");
  EXPECT_TRUE(s.GetText(Q::kCurrencyNote).starts_with("Positions expressed in currency of trade, totals in USD,"));
  EXPECT_EQ(s.GetCheck(Q::kShowAdjusted), plat::kBstChecked);
  // The box starts ticked, so one click unticks it, and the window must pass exactly one false to
  // the station.
  s.Click(Q::kShowAdjusted);
  EXPECT_EQ(view.writtenShowAdjusted, std::vector<bool>{false});

  // A second opening brings the open window up instead.
  EXPECT_TRUE(kinds.Open(kQuickBasketOrderKind, context, std::string()).opened);
  // The kind still answers opened, so the count of open surfaces is what shows that no second
  // window was made.
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);

  // Choosing a template takes its customer.
  window.List().OnRowPress(0, true, 0);
  EXPECT_EQ(s.GetText(Q::kTemplateName), "SPY.BSK");
  EXPECT_EQ(s.GetText(Q::kCustomer), "ACCT1");
}

// All stages run on one window, so each begins with the controls as the stage before left them.
TEST_F(QuickBasketOrderTest, PriceBaseModifierStrategyAndLocatedRules) {
  plat::FakeSurface &s = Open();
  s.Click(Q::kBid);
  EXPECT_TRUE(s.IsEnabled(Q::kDirection));
  EXPECT_TRUE(s.IsEnabled(Q::kCents));
  // UP and 5 cents are entered first so that the change to a market price has something to clear.
  s.Choose(Q::kDirection, 1);
  s.SetText(Q::kCents, "5");
  // A market price takes no modifier, so both the direction and the cents must go back to empty
  // values, not just become disabled.
  s.Click(Q::kMarket);
  EXPECT_FALSE(s.IsEnabled(Q::kDirection));
  EXPECT_EQ(s.GetCurSel(Q::kDirection), 0);
  EXPECT_EQ(s.GetText(Q::kCents), "0");

  s.Choose(Q::kRoute, 2); // MASTERQ
  EXPECT_TRUE(s.IsVisible(Q::kStrategy));
  EXPECT_EQ(Items(s, Q::kStrategy), (std::vector<std::string>{" ", "MS1", "VW1"}));
  // Chooses VW1 while the box is visible. Going back to DEFAULT must drop it, or a hidden strategy
  // could go out with the order.
  s.Choose(Q::kStrategy, 2);
  s.Choose(Q::kRoute, 0);
  EXPECT_FALSE(s.IsVisible(Q::kStrategy));
  EXPECT_EQ(s.GetCurSel(Q::kStrategy), 0) << "hidden, its choice cleared";

  view.settings.defaultToLocated = true;
  // A second name for the same open surface, not another window.
  plat::FakeSurface &again = s;
  again.SetText(Q::kCustomer, "ACCT1");
  again.Click(Q::kSellShort);
  EXPECT_EQ(Window().SendSideCode(), '2');
  EXPECT_TRUE(again.IsVisible(Q::kLocated)) << "ACCT1 locates itself";
  again.Click(Q::kBuy);
  EXPECT_EQ(Window().SendSideCode(), '1');
  EXPECT_FALSE(again.IsVisible(Q::kLocated));
  EXPECT_EQ(again.GetCheck(Q::kLocated), plat::kBstUnchecked);

  again.Click(Q::kClear);
  // This is the number 0, meaning no side is chosen, and not the character '0'. Chosen sides give
  // characters such as '1' for buy.
  EXPECT_EQ(Window().SendSideCode(), 0);
  // Clearing leaves one unit, whereas a freshly opened window shows 0.
  EXPECT_EQ(again.GetText(Q::kQuantity), "1");
  EXPECT_EQ(Window().PriceBase(), "");
  EXPECT_EQ(again.GetText(Q::kTemplateName), "");
  EXPECT_EQ(Window().List().Selected(), -1);
}

// Every case breaks a complete order in one respect, so the refusal can be traced to that change.
// Each must stop before a basket is made and leave the focus on the control to correct.
TEST_F(QuickBasketOrderTest, ChecksBeforeTheSendStopAtTheFirstFault) {
  // The change is applied to a filled order. The focus is the control expected to hold it after
  // the refusal, and the kind is the style of message box, a plain OK unless a case says
  // otherwise.
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &, Q &)> change;
    std::string refusal;
    int focus;
    uint32_t kind = plat::kMbOk;
  };
  // Used for the two faults in the customer's form, its length and its characters. A blank
  // customer gets the plain box.
  const uint32_t system = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  // The number cases guard against lenient reading. "2x" must not pass as 2, and 4294967298 is
  // 2^32 + 2, which would become a valid 2 if it were cut to 32 bits.
  const Case cases[] = {
      {"no basket", [](plat::FakeSurface &, Q &w) { w.List().Select(-1); }, "Missing Basket", Q::kList},
      {"no side", [](plat::FakeSurface &s, Q &) { s.SetCheck(Q::kBuy, 0); }, "Missing Instruction",
       Q::kInstructionGroup},
      {"no units", [](plat::FakeSurface &s, Q &) { s.SetText(Q::kQuantity, "0"); }, "Missing Quantity", Q::kQuantity},
      {"units no number", [](plat::FakeSurface &s, Q &) { s.SetText(Q::kQuantity, "2x"); }, "Missing Quantity",
       Q::kQuantity},
      {"units past 32 bits", [](plat::FakeSurface &s, Q &) { s.SetText(Q::kQuantity, "4294967298"); },
       "Missing Quantity", Q::kQuantity},
      {"MLMEX 51",
       [](plat::FakeSurface &s, Q &) {
         // Choice 3 is MLMEX, whose limit is 50 units, so 51 is the smallest quantity refused. The
         // passing edge of 50 is sent after the loop.
         s.Choose(Q::kRoute, 3);
         s.SetText(Q::kQuantity, "51");
         s.SetText(Q::kCustomer, "ACCT1");
       },
       "Exceed max quantity 50 of route MLMEX.", Q::kQuantity},
      {"no customer", [](plat::FakeSurface &s, Q &) { s.SetText(Q::kCustomer, "  "); }, "Missing Customer",
       Q::kCustomer},
      {"customer 21", [](plat::FakeSurface &s, Q &) { s.SetText(Q::kCustomer, std::string(21, 'A')); },
       "Maximum Customer length exceeded.", Q::kCustomer, system},
      {"customer point", [](plat::FakeSurface &s, Q &) { s.SetText(Q::kCustomer, "AC.1"); },
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       Q::kCustomer, system},
      {"no price", [](plat::FakeSurface &s, Q &) { s.SetCheck(Q::kBid, 0); }, "Missing Price", Q::kMarket},
      {"both cents and percent",
       [](plat::FakeSurface &s, Q &) {
         s.Choose(Q::kDirection, 1);
         s.SetText(Q::kCents, "5");
         s.SetText(Q::kPercent, "1");
       },
       "Please enter either cents or percent for the Modifier.", Q::kCents},
      {"neither", [](plat::FakeSurface &s, Q &) { s.Choose(Q::kDirection, 2); },
       "Please enter either cents or percent for the Modifier.", Q::kCents},
      {"100 percent",
       [](plat::FakeSurface &s, Q &) {
         // Percent must be below 100, so 100 itself is the first value refused.
         s.Choose(Q::kDirection, 1);
         s.SetText(Q::kPercent, "100");
       },
       "Please enter a value less than 100 percent for the Modifier.", Q::kPercent},
      {"cents without direction", [](plat::FakeSurface &s, Q &) { s.SetText(Q::kCents, "5"); },
       "Please select Up or Down for the Modifier or clear the Modifier cents and percent.", Q::kDirection},
      {"cents no number",
       [](plat::FakeSurface &s, Q &) {
         // The exponent form is not accepted as a number, so the cents count as not entered and
         // the message is the one for an empty modifier.
         s.Choose(Q::kDirection, 1);
         s.SetText(Q::kCents, "1e9");
       },
       "Please enter either cents or percent for the Modifier.", Q::kCents},
      {"max show on market",
       [](plat::FakeSurface &s, Q &) {
         // The route has to be MASTERQ before the strategy is chosen, since other routes hide the
         // box and clear it. Choice 1 is MS1, of class MaxShow.
         s.Click(Q::kMarket);
         s.Choose(Q::kRoute, 2);
         s.Choose(Q::kStrategy, 1);
       },
       "Max Show strategy not allowed for Market Orders.", Q::kStrategy},
      {"MaxShow no number", [](plat::FakeSurface &s, Q &) { s.SetText(Q::kMaxShow, "10<"); }, "Invalid MaxShow.",
       Q::kMaxShow},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    plat::FakeSurface &s = OpenFilled();
    c.change(s, Window());
    // Drops prompts of earlier cases, so that the last prompt read below belongs to this click.
    fakes.prompt.Clear();
    s.Click(Q::kSend);
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    EXPECT_EQ(fakes.prompt.last().kind, c.kind);
    EXPECT_EQ(s.GetFocus(), c.focus);
    EXPECT_EQ(view.baskets.Count(), 0u) << "no basket made";
    // Without closing, the next opening would only bring this window up again, with the faulty
    // values of this case still in it.
    s.CloseBox();
  }

  // The edges that pass: a customer of 20 characters, MLMEX with 50.
  view.settings.warnAboveQuantity = 100;
  view.station.customers[std::string(20, 'A')] = {};
  plat::FakeSurface &s = OpenFilled();
  s.Choose(Q::kRoute, 3);
  s.SetText(Q::kQuantity, "50");
  s.SetText(Q::kCustomer, std::string(20, 'A'));
  s.Click(Q::kSend);
  EXPECT_EQ(view.baskets.Count(), 1u);
}

// The limit of 20 is itself allowed. At 21 the window either asks or, when larger orders are
// disallowed, refuses without a question.
TEST_F(QuickBasketOrderTest, UnitsAboveTheWarningAreAskedOrRefused) {
  struct Case {
    const char *units;
    int disallow;
    int answer;
    std::string shown;
    size_t baskets;
  };
  // An answer of 0 means that none is queued. The first case shows the ordinary confirmation as
  // its first prompt, which proves that no quantity warning came before it.
  const Case cases[] = {
      {"20", 0, 0, "BUY 20 TECH.BSK @ BID\n\nBasket ID AA\n\nDo you wish to continue?", 1},
      {"21", 0, plat::kIdNo, "Are you sure that you want to send '21' baskets?", 0},
      {"21", 1, 0, "Your basket order exceeds your '20' quantity limit.  Basket not sent.", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.units);
    view.settings.disallowAboveQuantity = c.disallow;
    plat::FakeSurface &s = OpenFilled();
    s.SetText(Q::kQuantity, c.units);
    fakes.prompt.Clear();
    // The view lives through all cases and keeps the basket of the first one, so each case is
    // measured against the count before its own click.
    const size_t before = view.baskets.Count();
    if (c.answer != 0)
      fakes.prompt.QueueAnswer(c.answer);
    s.Click(Q::kSend);
    ASSERT_FALSE(fakes.prompt.shown().empty());
    EXPECT_EQ(fakes.prompt.shown().front().text, c.shown);
    EXPECT_EQ(view.baskets.Count(), before + c.baskets);
    s.CloseBox();
  }
}

TEST_F(QuickBasketOrderTest, SendMakesTodaysBasketAndTheSendTakesIt) {
  plat::FakeSurface &s = OpenFilled();
  // The spaces and the leading zero must be dropped: " 0100 " is expected to reach the order as
  // M-100.
  s.SetText(Q::kMaxShow, " 0100 ");
  // Prompts are answered during the click itself, so the answer has to be queued before it.
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(Q::kSend);
  EXPECT_EQ(fakes.prompt.shown().front().text, "BUY 2 TECH.BSK @ BID\n\nBasket ID AA\n\nDo you wish to continue?");
  ASSERT_EQ(view.station.SentSymbols(), std::vector<std::string>{"IBM"});
  NewOrderRequest sent = view.station.sent.front().request;
  // 2 units of 100 IBM make 200 shares, priced at the bid of 9.9 and written with two decimals.
  EXPECT_EQ(sent.GetQuantity(), 200);
  EXPECT_EQ(sent.GetPriceText(), "9.90");
  EXPECT_NE(sent.FormatCustomerExtra("").find("M-100"), std::string::npos);
  EXPECT_EQ(view.credited, std::vector<std::string>{"ACCT1"});
  EXPECT_EQ(view.choices, std::vector<std::string>{"ACCT1"});
  ASSERT_EQ(view.baskets.Count(), 1u);
  Basket &basket = *view.baskets.Baskets().begin()->second;
  EXPECT_EQ(basket.GetRefCount(), 2);
  EXPECT_EQ(basket.GetSideCode(), 'B');
  EXPECT_EQ(basket.GetCustomer(), "ACCT1");
  // For this reason the bid is clicked again before the next send, which would otherwise stop at
  // the missing price.
  EXPECT_EQ(Window().PriceBase(), "") << "the price base is cleared after a send";
  EXPECT_EQ(s.GetFocus(), Q::kList);

  // Declined: the basket goes and its id comes back.
  s.Click(Q::kBid);
  fakes.prompt.QueueAnswer(plat::kIdNo);
  s.Click(Q::kSend);
  EXPECT_EQ(view.baskets.Count(), 1u);
  s.Click(Q::kBid);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(Q::kSend);
  // The first basket took AA and the declined one took AB. The third send must get AB again and
  // not AC, which the lookup below confirms.
  EXPECT_EQ(view.baskets.Count(), 2u);
  EXPECT_NE(view.baskets.FindByParts("NY", LocalDateNumber(), "ST1", "AB"), nullptr) << "AB was given back";
}

TEST_F(QuickBasketOrderTest, DollarLimitAsksOrRefuses) {
  view.settings.basketDollarLimit = 1000; // 200 IBM at 10 is 2,000
  struct Case {
    bool disallow;
    int answer;
    std::string shown;
    size_t sent;
  };
  // The amount is 200 shares at 10, although the order is priced at the bid, where 9.90 would give
  // 1,980.00. Disallowing refuses at once, otherwise the answer decides.
  const Case cases[] = {
      {true, 0, "Your basket order for $2,000.00 exceeds your dollar limit.  Basket not sent.", 0},
      {false, plat::kIdNo, "Your basket order for $2,000.00 exceeds your dollar limit.\nDo you still want to send it?",
       0},
      {false, plat::kIdYes, "Your basket order for $2,000.00 exceeds your dollar limit.\nDo you still want to send it?",
       1},
  };
  for (const Case &c : cases) {
    view.settings.disallowAboveLimit = c.disallow;
    // With the ordinary confirmation off, the queued answer can only go to the question about the
    // dollar limit.
    view.settings.confirmBasket = false;
    // Sent orders are cleared for each case but baskets are not. The basket count still matches
    // because only the last case keeps one.
    view.station.sent.clear();
    plat::FakeSurface &s = OpenFilled();
    fakes.prompt.Clear();
    if (c.answer != 0)
      fakes.prompt.QueueAnswer(c.answer);
    s.Click(Q::kSend);
    ASSERT_FALSE(fakes.prompt.shown().empty());
    EXPECT_EQ(fakes.prompt.shown().front().text, c.shown);
    EXPECT_EQ(view.station.sent.size(), c.sent);
    EXPECT_EQ(view.baskets.Count(), c.sent) << "a refused basket is not kept";
    s.CloseBox();
  }
}

TEST_F(QuickBasketOrderTest, ASecondSendWhileTheAlertIsOpenIsRefused) {
  // The order buys at the bid, so a bid of 0 leaves it without a price and brings up the alert
  // during the send.
  Quote("IBM", 10, 0, 10);
  view.settings.confirmBasket = false;
  plat::FakeSurface &s = OpenFilled();
  // Runs inside the first click, while that send waits for the alert's answer.
  view.whileAlert = [this] {
    EXPECT_TRUE(Window().IsSending());
    EXPECT_FALSE(fakes.dialogs.OpenSurface(Q::kIdd)->IsEnabled(Q::kSend));
    // Calls the handler directly, past the disabled button, so the window's own guard against a
    // second send is tested too.
    Window().OnButtonSend();
  };
  s.Click(Q::kSend);
  EXPECT_EQ(view.alerts.size(), 1u);
  EXPECT_EQ(view.baskets.Count(), 1u) << "one basket only";
  EXPECT_EQ(view.station.SentSymbols(), std::vector<std::string>{"IBM"}) << "sent at market";
  // The button must come back once the first send is done, or the window could send nothing more.
  EXPECT_TRUE(s.IsEnabled(Q::kSend));
}

// Money going out is shown in parentheses, money coming in without them.
TEST_F(QuickBasketOrderTest, EstimatedCashFlow) {
  Quote("IBM", 10, 9.9, 10);
  struct Case {
    int side;
    int price;
    std::string expected;
  };
  // For 200 shares, buying at market is estimated at the ask, 200 x 10 = 2,000, and selling at
  // market at the bid, 200 x 9.90 = 1,980.
  const Case cases[] = {
      {Q::kBuy, Q::kMarket, "Estimated Cash Flow: (2,000.00)"},
      {Q::kSell, Q::kMarket, "Estimated Cash Flow: 1,980.00"},
      {Q::kBuy, Q::kAsk, "Estimated Cash Flow: (2,000.00)"},
  };
  plat::FakeSurface &s = Open();
  s.SetText(Q::kQuantity, "2");
  for (const Case &c : cases) {
    s.Click(c.side);
    s.Click(c.price);
    // Called directly after each change, so the text is up to date when it is read.
    Window().UpdateCashFlow();
    EXPECT_EQ(s.GetText(Q::kCashFlow), c.expected);
  }
  s.Click(Q::kBuy);
  s.Click(Q::kBid);
  // Choice 2 is DOWN. The price becomes 9.80, and 200 x 9.80 gives 1,960.
  s.Choose(Q::kDirection, 2);
  s.SetText(Q::kCents, "10");
  Window().UpdateCashFlow();
  EXPECT_EQ(s.GetText(Q::kCashFlow), "Estimated Cash Flow: (1,960.00)") << "9.90 less 10 cents";

  // Last and ask are still there, but the order is priced at the bid, so the estimate must report
  // missing data and not fall back on another price.
  Quote("IBM", 10, 0, 10);
  Window().UpdateCashFlow();
  EXPECT_EQ(s.GetText(Q::kCashFlow), "Estimated Cash Flow: (Missing Data)");
  // With no template selected there is nothing to estimate, so the text is empty and not marked as
  // missing.
  Window().List().Select(-1);
  Window().UpdateCashFlow();
  EXPECT_EQ(s.GetText(Q::kCashFlow), "");
}

TEST_F(QuickBasketOrderTest, KeepsItsPlacementAndFollowsTheDisplayCurrency) {
  plat::FakeSurface &s = Open();
  // Left 40, top 50, right 700, bottom 450, to be found again after the window is closed and
  // reopened.
  s.MoveWindow({40, 50, 700, 450});
  Window().OnBaseCurrencyChanged("CAD");
  EXPECT_TRUE(s.GetText(Q::kCurrencyNote).starts_with("Positions expressed in currency of trade, totals in CAD,"));
  s.CloseBox();

  plat::FakeSurface &again = Open();
  EXPECT_EQ(again.window_rect(), (plat::Rect{40, 50, 700, 450})) << "placed where it was closed";
  // The change to CAD reached only the window that was open. A new one starts from the station's
  // display currency again.
  EXPECT_TRUE(again.GetText(Q::kCurrencyNote).find("totals in USD,") != std::string::npos);
  // This window has to go first, since opening the kind again would bring it up instead of making
  // one in EUR.
  again.CloseBox();

  // A window opened in a currency of its own keeps it.
  ASSERT_TRUE(kinds.Open(kQuickBasketOrderKind, context, "EUR").opened);
  plat::FakeSurface &euro = *fakes.dialogs.OpenSurface(Q::kIdd);
  Window().OnBaseCurrencyChanged("CAD");
  EXPECT_TRUE(euro.GetText(Q::kCurrencyNote).find("totals in EUR,") != std::string::npos);
}

} // namespace
} // namespace qel
