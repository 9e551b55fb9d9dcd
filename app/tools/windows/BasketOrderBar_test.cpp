/*
 * Drives the order bar through fake windows, prompts and a hand-moved clock, and checks what
 * reaches the station, the baskets and the stored entries. A view class answers the bar's
 * questions from a fake order station, but makes its baskets in a real collection, so a test can
 * count them. The fixture offers that view and the bar list in one context, and bars open, take
 * notes and are restored through the window kind registered there. Orders, alerts and reports pile
 * up over a whole test, so later checks count on from earlier sends. A bar reference must not be
 * used once its window is closed.
 */
#include "app/tools/windows/BasketOrderBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "app/tools/baskets/testing/FakeStreamingBasketOrder.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Bar = CBasketOrderBar;

// The bars' station over the basket box's fakes and a real collection of the
// day's baskets.
class BasketOrderBarTestView : public QuickBasketOrderView, public QuickBasketSendLinks {
public:
  explicit BasketOrderBarTestView(const std::string &folder) {
    m_settings.values["FilesDirectory"] = folder;
    // The link is made in the constructor's body because the station is declared after the
    // collection; by now both exist.
    baskets.SetSecurities(&station.securities);
  }

  QuickBasketSettings Settings() override { return settings; }
  void WriteShowAdjusted(bool) override {}
  std::string DefaultCustomer() override { return station.defaultCustomer; }
  std::vector<std::string> CustomerAccounts() override { return {"ACCT1", "HOUSE"}; }
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "Spray-A", "Ping-P1", "NYSE", "MLMEX"}; }
  // Two offered names resolve to something else: MLMEX gives MLMEX2 and DEFAULT gives BSKT, while
  // NYSE stays NYSE. This keeps the name shown to the trader apart from the resolved one: the
  // quantity refusal is expected to say MLMEX.
  std::string ResolveRoute(const std::string &route) override {
    return route == "MLMEX" ? "MLMEX2" : route == "DEFAULT" ? "BSKT" : route;
  }
  std::optional<BasketOrderCustomer> FindOrAddCustomer(const std::string &account) override {
    return station.FindOrAddKtwCustomer(account);
  }
  // No override is ever reported, so in these tests the Located box turns on the customer's own
  // selfLocate flag.
  bool AnySelfLocatingOverride(const std::vector<std::string> &) override { return false; }
  std::optional<StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  bool IsAfterMarketClose() override { return false; }
  bool IsStartingUp() override { return false; }
  std::string LogonBranch() override { return "LB"; }
  // A vector of pointers to const is a different type from the stored vector, so a new one is
  // built from its range. The templates themselves are shared with the fixture, not copied.
  std::vector<std::shared_ptr<const BasketTemplate>> Templates() override {
    return std::vector<std::shared_ptr<const BasketTemplate>>(templates.begin(), templates.end());
  }
  std::string LastUsedTemplate() override { return {}; }
  std::string DisplayCurrency() override { return "USD"; }
  // Equal currencies give 1 without asking the station; a real pair goes to the station's rate.
  double CurrencyRate(const std::string &from, const std::string &to) override {
    return from == to ? 1 : station.GetCurrencyConversionRate(from, to);
  }
  Securities *GetSecurities() override { return &station.securities; }
  std::string GetBranch() override { return station.branch; }
  // The basket is made in the view's own collection, so baskets.Count() tells whether a refusal
  // came before or after a basket was made.
  Basket *MakeBasket(const std::shared_ptr<const BasketTemplate> &basketTemplate, double units) override {
    return baskets.CreateFromTemplate(basketTemplate, station.branch, station.station, units);
  }
  StreamingBasketOrderStation &SendStation() override { return station; }
  // Credit says Go to every batch, so nothing in these tests stops on a credit verdict. The server
  // being down is played through station.tarv6Up instead.
  BasketSends::CreditCheck SendCredit() override {
    return [](const dov::CreditCheckBatch &, const std::string &, uint32_t, BasketCreditCaller) {
      return BasketCreditVerdict{BasketCreditOutcome::Go, {}};
    };
  }
  QuickBasketSendLinks &SendLinks() override { return *this; }
  // Keeps title and text joined as "title: text", so that one comparison covers both, then gives a
  // fixed choice. The test without a bid relies on that choice ending the send.
  MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title, const std::string &,
                                            const std::string &, const std::string &) override {
    alerts.push_back(title + ": " + text);
    return ScriptedBasketOrderPrompts::Choice(3);
  }
  LimitEntryResult RunLimitEntry(const std::string &) override { return ScriptedBasketOrderPrompts::Skip(); }
  bool ConfirmTransmit(const NewOrderRequest &) override { return true; }
  std::string PingRouteOrderId(const std::string &) override { return {}; }
  bool HasPingRoute(const std::string &) override { return false; }
  bool NewPingOrder(const std::string &, NewOrderRequest &, const std::string &) override { return false; }
  bool HasStrategyTemplate(const std::string &) override { return false; }
  std::string GetLogonBranch() override { return "LB"; }
  int NextStrategyLink() override { return 1; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  // Recorded only so that a test can show that a send from the bar adds no customer choice.
  void AddCustomerChoice(const std::string &account) override { choices.push_back(account); }

  FakeBasketServices services;
  MapBasketSettings m_settings;
  // Built from the services and settings declared just above; moving it before them would hand it
  // members not yet constructed.
  BasketCollection baskets{services, m_settings};
  FakeBasketOrderStation station;
  QuickBasketSettings settings;
  std::vector<std::shared_ptr<BasketTemplate>> templates;
  std::vector<std::string> alerts;
  std::vector<std::string> choices;
};

// Each test gets a fresh station with two templates, two quoted symbols and no open bar.
// Everything a bar looks up is put in place by the constructor, before the first bar opens.
class BasketOrderBarTest : public ::testing::Test {
protected:
  BasketOrderBarTest() {
    auto tech = std::make_shared<BasketTemplate>();
    tech->m_name = "TECH.BSK";
    tech->m_description = "Tech names";
    // Shares per basket: 2 units of this template send 200 IBM and 100 MSFT. It has a description
    // but no customer, the reverse of SPY.BSK, so the two together show both the title rule and
    // the customer rule.
    tech->AddItem("IBM", 100);
    tech->AddItem("MSFT", 50);
    auto spy = std::make_shared<BasketTemplate>();
    spy->m_name = "SPY.BSK";
    spy->m_customer = "ACCT1";
    spy->AddItem("MSFT", 10);
    view.templates = {spy, tech};
    view.station.defaultCustomer = "HOUSE";
    // ACCT1 is the one customer set up to locate its own shares; HOUSE, the default, is not. The
    // Located checks switch between the two.
    view.station.customers["ACCT1"] = {.capacity = 'A', .selfLocate = true};
    // With the confirmation off, a click on Send runs through to the station within the call.
    view.settings.confirmBasket = false;
    // The bid differs from both last and ask, so a sent price of 9.90 can only have come from the
    // BID base.
    Quote("IBM", 10, 9.9, 10);
    Quote("MSFT", 20, 19.9, 20);
    // The loop must be set before a bar opens, so that the bar's timer runs on the manual clock
    // and fires only when a test advances it.
    fakes.services.SetLoop(&loop);
    RegisterBasketOrderBarWindow(kinds);
    context.Offer<QuickBasketOrderView>(&view);
    context.Offer<CBasketOrderBarVector>(&bars);
  }
  // Members are destroyed in reverse order, the context and the fake windows before the bar list.
  // Leaving the closing to the list's own destructor would close bars whose window services are
  // already gone.
  ~BasketOrderBarTest() override { bars.CloseAll(); }

  // Also used to quote a symbol again in mid-test: setting MSFT's bid to 0 makes it a line without
  // a price.
  void Quote(const std::string &symbol, double last, double bid, double ask) {
    QuotedSecurity &security = view.station.securities.Add(symbol);
    security.last = last;
    security.bid = bid;
    security.ask = ask;
  }
  // A new bar, as the command opens one.
  Bar *NewBar() {
    // A refused open leaves the list as it was, so growth is the sign of success. New bars are
    // appended, which makes the last one the bar just opened; null means refused.
    const size_t before = bars.Bars().size();
    kinds.Open(kBasketOrderBarKind, context, NoWindowRecord{});
    return bars.Bars().size() > before ? bars.Bars().back() : nullptr;
  }
  // The cast holds because every window here is made by the fake services. The reference lasts no
  // longer than the bar's window.
  static plat::FakeSurface &SurfaceOf(Bar &bar) { return static_cast<plat::FakeSurface &>(bar.Surface()); }
  // Compares the whole text, case included, and gives the first match, or -1 when the item is
  // absent; tests use the -1 to show that a route is not offered.
  static int IndexOf(const plat::FakeSurface &s, int id, const std::string &text) {
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      if (s.GetItemText(id, i) == text)
        return i;
    return -1;
  }
  // A complete order on a new bar: buy 2 TECH.BSK at the bid for ACCT1.
  Bar &FilledBar() {
    // Call this only where a bar can open: fewer than 20 up and the credit-limit server available.
    Bar *bar = NewBar();
    EXPECT_NE(bar, nullptr);
    plat::FakeSurface &s = SurfaceOf(*bar);
    s.TypeChars(Bar::kInstruction, "B");
    s.SetText(Bar::kQuantity, "2");
    s.Choose(Bar::kTemplate, IndexOf(s, Bar::kTemplate, "TECH.BSK"));
    s.Choose(Bar::kPriceBase, IndexOf(s, Bar::kPriceBase, "BID"));
    // Typed after the template is chosen, because choosing one can put the template's own customer
    // in this box.
    s.SetText(Bar::kCustomer, "ACCT1");
    return *bar;
  }
  // A missing entry and an emptied one both read as "", so this cannot tell them apart.
  static std::string Entry(const std::string &key) { return dov::GetIniString(Bar::kSection, key, ""); }
  // Gives the extra text of the i-th order sent since the test began, not since the last click;
  // at() throws if that order was never sent.
  std::string SentExtra(size_t i) const {
    return NewOrderRequest(view.station.sent.at(i).request).FormatCustomerExtra("");
  }
  // The spaces added at both ends let a word match at the start or end of the text, and keep "3"
  // from matching inside a longer word such as "M-300".
  static bool HasWord(const std::string &text, const std::string &word) {
    return (" " + text + " ").find(" " + word + " ") != std::string::npos;
  }

  // The order of these members matters: the loop takes the environment's clock, the view takes a
  // path from the environment, and the context takes the fake services, so each must come after
  // what it uses.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  BasketOrderBarTestView view{env.File("benches/")};
  CBasketOrderBarVector bars;
  WindowKinds kinds;
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
};

TEST_F(BasketOrderBarTest, OpensOnTheStationsChoicesWithoutPingOrSprayRoutes) {
  Bar *bar = NewBar();
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  EXPECT_EQ(bar->Key(), "Window0");
  EXPECT_EQ(s.GetTitle(), "Basket Order Bar");
  EXPECT_EQ(s.GetItemText(Bar::kTemplate, 0), "");
  // Index 0 is the empty entry, so the first real template sits at 1.
  EXPECT_EQ(IndexOf(s, Bar::kTemplate, "SPY.BSK"), 1) << "the templates in name order after the empty entry";
  EXPECT_EQ(s.GetCount(Bar::kPriceBase), 9);
  EXPECT_EQ(IndexOf(s, Bar::kRoute, "Ping-P1"), -1);
  EXPECT_EQ(IndexOf(s, Bar::kRoute, "Spray-A"), -1);
  EXPECT_EQ(s.GetText(Bar::kRoute), "DEFAULT");
  EXPECT_EQ(s.GetText(Bar::kCustomer), "HOUSE");
  EXPECT_EQ(s.GetText(Bar::kQuantity), "0");
  EXPECT_FALSE(s.IsVisible(Bar::kCover));
  EXPECT_EQ(s.control(Bar::kInstruction).tooltip,
            "B=BUY -or- M=BUY MINUS -or- C=BUY TO COVER -or- S=SL -or- T=SSHRT -or- X=SSHRT EXEMPT -or- P=SL PLUS");

  // Routes the router announces join the box once.
  bars.AddRoute("ARCA");
  bars.AddRoute("ARCA");
  bars.AddRoute("Ping-P2");
  // The view's five routes leave three once Ping and Spray are dropped. The second ARCA and
  // Ping-P2 must add nothing, and EDGX arrives by note instead of a direct call, so the count ends
  // at 3 + 2 = 5.
  kinds.Notify(kBasketOrderBarKind.text, context, WindowNote::kRouteAdded, "EDGX");
  EXPECT_EQ(s.GetCount(Bar::kRoute), 5) << "DEFAULT, NYSE, MLMEX, ARCA, EDGX";

  // Choosing a template takes its customer and names the bar after it.
  s.Choose(Bar::kTemplate, IndexOf(s, Bar::kTemplate, "TECH.BSK"));
  EXPECT_EQ(s.GetTitle(), "Tech names");
  // The customer box still holds HOUSE here, since TECH.BSK names no customer; ACCT1 afterwards
  // can only come from this template.
  s.Choose(Bar::kTemplate, IndexOf(s, Bar::kTemplate, "SPY.BSK"));
  EXPECT_EQ(s.GetTitle(), "SPY.BSK") << "no description: its name";
  EXPECT_EQ(s.GetText(Bar::kCustomer), "ACCT1");
}

// The Misc settings page's note keeps every open bar on top or not.
TEST_F(BasketOrderBarTest, TheSettingsPagesNoteKeepsTheOpenBarsOnTopOrNot) {
  Bar *first = NewBar();
  Bar *second = NewBar();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The state travels as text, "1" for on and "0" for off. Two bars are open to show that the note
  // reaches more than the first.
  kinds.Notify(kBasketOrderBarKind.text, context, WindowNote::kOrderBarsOnTop, "1");
  EXPECT_TRUE(SurfaceOf(*first).top_most());
  EXPECT_TRUE(SurfaceOf(*second).top_most());
  kinds.Notify(kBasketOrderBarKind.text, context, WindowNote::kOrderBarsOnTop, "0");
  EXPECT_FALSE(SurfaceOf(*first).top_most());
  EXPECT_FALSE(SurfaceOf(*second).top_most());
}

TEST_F(BasketOrderBarTest, InstructionLettersSetTheSideCoverAndLocated) {
  struct Case {
    const char *letters;
    std::string text;
    bool coverShown;
    bool covered;
    bool locatedShown;
  };
  const Case cases[] = {
      {"B", "BUY", true, false, false},  {"C", "BUY", true, true, false},       {"M", "BUY MINUS", false, false, false},
      {"S", "SL", false, false, false},  {"P", "SL PLUS", false, false, false}, {"T", "SSHRT", false, false, true},
      {"CS", "SL", false, false, false},
  };
  // One bar serves all the cases, so each starts from the state the last one left. That is why M
  // follows C: the cover mark set by C must be gone again.
  Bar *bar = NewBar();
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  s.SetText(Bar::kCustomer, "ACCT1"); // locates its own shares
  for (const Case &c : cases) {
    SCOPED_TRACE(c.letters);
    // Letters go in one at a time, so the bar reacts to each. For "CS", C first gives BUY with
    // cover checked, then S must replace the text with SL and take the cover away.
    for (const char letter : std::string(c.letters))
      s.TypeChars(Bar::kInstruction, std::string(1, letter));
    EXPECT_EQ(s.GetText(Bar::kInstruction), c.text);
    EXPECT_EQ(s.IsVisible(Bar::kCover), c.coverShown);
    EXPECT_EQ(s.GetCheck(Bar::kCover) == plat::kBstChecked, c.covered);
    EXPECT_EQ(s.IsVisible(Bar::kLocated), c.locatedShown);
    EXPECT_EQ(bar->SendSideCode(), GetFixSideCode(c.text.c_str()));
  }
  // T for a customer who does not locate: no Located box.
  s.SetText(Bar::kCustomer, "HOUSE");
  s.TypeChars(Bar::kInstruction, "T");
  EXPECT_FALSE(s.IsVisible(Bar::kLocated));

  // F10 clears the bar from any control.
  s.SetText(Bar::kQuantity, "5");
  s.SetFocus(Bar::kQuantity);
  // Function key codes are consecutive, so F1 plus 9 is F10.
  EXPECT_TRUE(s.PressKey(plat::kVkF1 + 9));
  EXPECT_EQ(s.GetText(Bar::kInstruction), "");
  EXPECT_EQ(s.GetText(Bar::kQuantity), "0");
  EXPECT_EQ(s.GetFocus(), Bar::kInstruction);
  // Code 0 stands for no side chosen.
  EXPECT_EQ(bar->SendSideCode(), 0);
}

TEST_F(BasketOrderBarTest, ChecksBeforeTheSendStopAtTheFirstFault) {
  // Each case spoils one thing in a complete order, so the message and the focus show which check
  // refused it. The prompt kind is a plain OK box unless a case names another.
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &)> change;
    std::string refusal;
    int focus;
    uint32_t kind = plat::kMbOk;
  };
  const uint32_t system = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  // Some values are picked to slip past a careless check: 4294967298 is 2^32 + 2 and would pass as
  // 2 if cut to 32 bits, 51 is one over the route's 50, and "1e3" would read as 1000 if taken as a
  // floating-point number.
  const Case cases[] = {
      {"no instruction", [](plat::FakeSurface &s) { s.SetText(Bar::kInstruction, ""); }, "Missing Instruction.",
       Bar::kInstruction},
      {"no units", [](plat::FakeSurface &s) { s.SetText(Bar::kQuantity, "0"); }, "Invalid Quantity.", Bar::kQuantity},
      {"units past 32 bits", [](plat::FakeSurface &s) { s.SetText(Bar::kQuantity, "4294967298"); }, "Invalid Quantity.",
       Bar::kQuantity},
      {"MLMEX 51",
       [](plat::FakeSurface &s) {
         s.SetText(Bar::kQuantity, "51");
         s.SelectString(Bar::kRoute, "MLMEX");
       },
       "Exceed max quantity 50 of route MLMEX.", Bar::kQuantity},
      {"no template", [](plat::FakeSurface &s) { s.SetCurSel(Bar::kTemplate, -1); }, "Missing Basket", Bar::kTemplate},
      {"no price", [](plat::FakeSurface &s) { s.SetCurSel(Bar::kPriceBase, 0); }, "Missing Price.", Bar::kPriceBase},
      {"no customer", [](plat::FakeSurface &s) { s.SetText(Bar::kCustomer, " "); }, "Missing Customer.",
       Bar::kCustomer},
      {"customer 21", [](plat::FakeSurface &s) { s.SetText(Bar::kCustomer, std::string(21, 'A')); },
       "Maximum Customer length exceeded.", Bar::kCustomer, system},
      {"customer point", [](plat::FakeSurface &s) { s.SetText(Bar::kCustomer, "AC.1"); },
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       Bar::kCustomer, system},
      {"MaxShow no number", [](plat::FakeSurface &s) { s.SetText(Bar::kMaxShow, "1e3"); }, "Invalid MaxShow.",
       Bar::kMaxShow},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new bar for each case, closed at the end of the round, keeps one case's fault out of the
    // next and frees the key again.
    Bar &bar = FilledBar();
    plat::FakeSurface &s = SurfaceOf(bar);
    c.change(s);
    // Cleared so that last() cannot show the previous case's refusal.
    fakes.prompt.Clear();
    s.Click(Bar::kSend);
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    EXPECT_EQ(fakes.prompt.last().kind, c.kind);
    EXPECT_EQ(s.GetFocus(), c.focus);
    EXPECT_EQ(view.baskets.Count(), 0u) << "no basket made";
    s.CloseBox();
  }

  // The credit-limit server required and down: refused before a basket is made.
  Bar &bar = FilledBar();
  // Taken down only after the bar is filled, because no bar opens while the server is down.
  view.station.tarv6Up = false;
  SurfaceOf(bar).Click(Bar::kSend);
  EXPECT_EQ(view.station.tarv6Reports, std::vector<std::string>{"Tarv6 connection is down.  Basket NOT SENT."});
  EXPECT_EQ(view.baskets.Count(), 0u);
  EXPECT_TRUE(view.station.sent.empty());
  // Nor does a new bar open then.
  EXPECT_EQ(NewBar(), nullptr);
  EXPECT_EQ(view.station.tarv6Reports.back(), "Tarv6 connection is down.  Order not allowed.");
}

TEST_F(BasketOrderBarTest, SendCarriesTheCoverMarkUntilClear) {
  Bar &bar = FilledBar();
  plat::FakeSurface &s = SurfaceOf(bar);
  // The bar was filled with B; C keeps the side BUY and adds the cover mark.
  s.TypeChars(Bar::kInstruction, "C");
  s.Click(Bar::kSend);
  ASSERT_EQ(view.station.SentSymbols(), (std::vector<std::string>{"IBM", "MSFT"}));
  NewOrderRequest first = view.station.sent.front().request;
  EXPECT_EQ(first.GetSideText(), "BUY");
  // 2 baskets of 100 IBM each make 200.
  EXPECT_EQ(first.GetQuantity(), 200);
  EXPECT_EQ(first.GetPriceText(), "9.90");
  EXPECT_EQ(first.GetTimeInForce(), "DAY");
  EXPECT_TRUE(HasWord(SentExtra(0), "3")) << SentExtra(0);
  EXPECT_EQ(bar.CoverText(), "3");
  EXPECT_EQ(s.GetCurSel(Bar::kPriceBase), 0) << "the price base is emptied after a send";
  EXPECT_TRUE(view.choices.empty()) << "the bar leaves the customer choices alone";
  ASSERT_EQ(view.baskets.Count(), 1u);
  EXPECT_EQ(view.baskets.Baskets().begin()->second->GetSideCode(), 'B');

  // A sale next: the cover box goes, the mark stays until Clear.
  s.TypeChars(Bar::kInstruction, "S");
  // The base has to be chosen again because the send before emptied it; template, units and
  // customer are still in place.
  s.Choose(Bar::kPriceBase, IndexOf(s, Bar::kPriceBase, "BID"));
  s.Click(Bar::kSend);
  // Two lines for each send, so the sale's orders are at 2 and 3, and those of the send after
  // Clear at 4 and 5.
  ASSERT_EQ(view.station.sent.size(), 4u);
  EXPECT_TRUE(HasWord(SentExtra(2), "3")) << SentExtra(2);

  s.Click(Bar::kClear);
  EXPECT_EQ(bar.CoverText(), "");
  s.TypeChars(Bar::kInstruction, "S");
  s.SetText(Bar::kQuantity, "1");
  s.Choose(Bar::kTemplate, IndexOf(s, Bar::kTemplate, "TECH.BSK"));
  s.Choose(Bar::kPriceBase, IndexOf(s, Bar::kPriceBase, "MKT OPEN"));
  s.SetText(Bar::kCustomer, "ACCT1");
  // Filled in on purpose, so that its absence from the opening order below is the bar's doing and
  // not an empty box.
  s.SetText(Bar::kMaxShow, "100");
  s.Click(Bar::kSend);
  ASSERT_EQ(view.station.sent.size(), 6u);
  NewOrderRequest opening = view.station.sent[4].request;
  EXPECT_EQ(opening.GetTimeInForce(), "OPG");
  EXPECT_EQ(opening.GetPriceText(), "MKT");
  EXPECT_FALSE(HasWord(SentExtra(4), "3")) << SentExtra(4);
  EXPECT_FALSE(HasWord(SentExtra(4), "M-100")) << "no MaxShow on an opening order: " << SentExtra(4);

  // A line without a bid: the bar's alert; cancelled, nothing more goes.
  Quote("MSFT", 20, 0, 20);
  s.Choose(Bar::kPriceBase, IndexOf(s, Bar::kPriceBase, "BID"));
  s.Click(Bar::kSend);
  ASSERT_EQ(view.alerts.size(), 1u);
  EXPECT_EQ(view.alerts[0], "Basket Order Bar Alert: There are 1 symbols for which I don't have prices...(MSFT)");
  // IBM still has a bid, yet its line does not go either: the alert holds back the whole basket,
  // and the count stays at 6.
  EXPECT_EQ(view.station.sent.size(), 6u);
  EXPECT_EQ(view.baskets.Count(), 3u) << "the cancelled basket is not kept";
}

TEST_F(BasketOrderBarTest, TwentyBarsEachUnderItsKeyAndTheirEntries) {
  for (int n = 0; n < CBasketOrderBarVector::kMaxBars; ++n) {
    Bar *bar = NewBar();
    ASSERT_NE(bar, nullptr) << n;
    EXPECT_EQ(bar->Key(), "Window" + std::to_string(n));
  }
  // An empty key is the answer when all 20 are taken.
  EXPECT_EQ(bars.GetFreeWindowKey(), "");
  fakes.prompt.Clear();
  EXPECT_EQ(NewBar(), nullptr) << "a 21st bar is refused";
  EXPECT_EQ(fakes.prompt.last().text, "Maximum number of Basket Order Bars are currently displayed.");
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);

  // A template chosen is written with the place; the place follows a move
  // within the timer's period.
  Bar &third = *bars.Find("Window2");
  plat::FakeSurface &s = SurfaceOf(third);
  // The entry holds these four numbers and then the template's name, each followed by a comma. The
  // clock is advanced before the entry is read, so that the timer has had its turn.
  s.MoveWindow({10, 20, 300, 80});
  s.Choose(Bar::kTemplate, IndexOf(s, Bar::kTemplate, "TECH.BSK"));
  loop.AdvanceMs(3000);
  EXPECT_EQ(Entry("Window2"), "10,20,300,80,TECH.BSK,");

  // Closed by the trader: its entry goes and its key is free again.
  Bar &fifth = *bars.Find("Window4");
  // A template is chosen first so that there is an entry to lose; without it the empty result
  // after closing would prove nothing.
  SurfaceOf(fifth).Choose(Bar::kTemplate, 1);
  EXPECT_FALSE(Entry("Window4").empty());
  SurfaceOf(fifth).CloseBox();
  EXPECT_EQ(Entry("Window4"), "");
  EXPECT_EQ(bars.GetFreeWindowKey(), "Window4");
  Bar *again = NewBar();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Key(), "Window4");

  // The station's end: a bar with a template keeps its entry, one without
  // has it emptied.
  dov::WriteIniString(Bar::kSection, "Window5", "1,2,3,4,OLD.BSK,");
  bars.CloseAll();
  EXPECT_TRUE(bars.Bars().empty());
  EXPECT_EQ(Entry("Window2"), "10,20,300,80,TECH.BSK,");
  EXPECT_EQ(Entry("Window5"), "");
  EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);
}

TEST_F(BasketOrderBarTest, TheLayoutReopensABarFromItsEntry) {
  // Goes through the layout channel, not the command, so the key comes from the caller instead of
  // being the first free one.
  const auto restore = [this](const std::string &key, const OrderBarEntry &entry) {
    return kinds.Open(kBasketOrderBarLayout, context, LayoutOpenEntry<OrderBarEntry>{.key = key, .entry = entry})
        .opened;
  };
  OrderBarEntry tech;
  tech.pos = {10, 20, 300, 80};
  tech.text = "TECH.BSK";
  tech.valid = true;
  ASSERT_TRUE(restore("Window3", tech));
  Bar *bar = bars.Find("Window3");
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &s = SurfaceOf(*bar);
  EXPECT_EQ(s.GetText(Bar::kTemplate), "TECH.BSK");
  EXPECT_EQ(s.GetTitle(), "Tech names");
  EXPECT_EQ(s.window_rect().left, 10);
  EXPECT_EQ(s.window_rect().top, 20);
  EXPECT_EQ(Entry("Window3").substr(0, 6), "10,20,") << "written back with the template";
  // Opening under Window3 does not use up the lower keys; the search for a free one still starts
  // at 0.
  EXPECT_EQ(bars.GetFreeWindowKey(), "Window0");

  // Entries that open nothing: invalid, a key taken, a key past the 20.
  OrderBarEntry invalid = tech;
  // The refused entries are copies of the good one with a single change, tried under the free key
  // Window1, so the refusal can only be due to that change. The other cases keep the good entry
  // and vary the key.
  invalid.valid = false;
  OrderBarEntry noTemplate = tech;
  noTemplate.text.clear();
  struct Case {
    const char *name;
    std::string key;
    OrderBarEntry entry;
  };
  for (const Case &c : {Case{"invalid", "Window1", invalid}, Case{"no template", "Window1", noTemplate},
                        Case{"taken", "Window3", tech}, Case{"past 20", "Window20", tech}, Case{"no key", "", tech}}) {
    EXPECT_FALSE(restore(c.key, c.entry)) << c.name;
  }
  EXPECT_EQ(bars.Bars().size(), 1u);

  // A template the store no longer has: the bar opens on none but keeps
  // its entry for the day the template comes back.
  OrderBarEntry gone = tech;
  gone.text = "GONE.BSK";
  ASSERT_TRUE(restore("Window7", gone));
  // Selection 0 is the empty entry. Since the stored entry is still kept at the end, keeping it
  // cannot depend on what the box shows.
  EXPECT_EQ(SurfaceOf(*bars.Find("Window7")).GetCurSel(Bar::kTemplate), 0);
  // Written after the bar is open, with a place unlike the bar's own, so the check after CloseAll
  // shows that the entry was neither emptied nor rewritten.
  dov::WriteIniString(Bar::kSection, "Window7", "1,2,3,4,GONE.BSK,");
  bars.CloseAll();
  EXPECT_EQ(Entry("Window7"), "1,2,3,4,GONE.BSK,");

  // How many are open, as the layout asks.
  EXPECT_EQ(kinds.Open(kBasketOrderBarLayout, context, LayoutOpenWindows{}).code, 0);
}

} // namespace
} // namespace qel
