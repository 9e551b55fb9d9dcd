/*
 * Drives the pair template window through a fake surface, the way a user would, and checks what it
 * shows, what its working pair holds and what reaches the template collection and the settings. A
 * test opens the window by its kind, gets the surface back, types, clicks and leaves fields, then
 * reads the controls, WorkingPair() or the stored template. The fixture owns the station side:
 * fake pair services, a view that answers from plain collections, and a prompt that records its
 * boxes. Tests that need a complete pair call Define first, since Save stores nothing until its
 * checks pass.
 */
#include "app/tools/windows/ArbitrageTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using AT = CArbitrageTemplate;

// Answers the window from collections that a test can fill and inspect directly, so a template can
// be filed before the window opens and looked up after Save. Both collections are built on the
// same PairHost, which is how a stored template ends up as a line in host.settings.
class ArbitrageTemplateTestView : public PairTemplateView {
public:
  explicit ArbitrageTemplateTestView(PairHost &host) : pairs(RolesOf(host), nullptr), templates(RolesOf(host)) {}
  ArbCollection *Pairs() override { return &pairs; }
  ArbTemplateCollection *Templates() override { return &templates; }
  // No securities are offered, so a quote message naming one by index has nothing to resolve to;
  // these tests send none.
  Securities *GetSecurities() override { return nullptr; }
  std::vector<std::string> CustomerChoices() override { return {"ACC1", "ACC2"}; }
  std::string DefaultCustomer() override { return "HOUSE"; }
  // By this rule the default customer HOUSE is not one of the trader's accounts, which is why
  // Define puts ACC1 and ACC2 in the legs.
  bool IsMyCustomer(const std::string &account) override { return account.starts_with("ACC"); }
  // Two of the four stock routes are there to be left out of the list: Ping-X as a ping route and
  // BIG for its master destination. DEFAULT and ARCA remain, the count of 2 that the defaults test
  // expects.
  std::map<std::string, std::string> StockRoutes() override {
    return {{"DEFAULT", "NSDQ"}, {"ARCA", "ARCA"}, {"Ping-X", "X"}, {"BIG", "BIGMASTER"}};
  }
  std::map<std::string, std::string> OptionRoutes() override { return {{"DEFAULT", "CBOE"}}; }
  std::optional<std::string> EnterOptionSymbol(plat::WindowId) override { return optionSymbol; }

  ArbCollection pairs;
  ArbTemplateCollection templates;
  // What the option symbol dialog answers. Empty plays a cancelled dialog, and a test starts in
  // that state until it sets a symbol.
  std::optional<std::string> optionSymbol;
};

class ArbitrageTemplateTest : public ::testing::Test {
protected:
  // Both symbols get a bid of 100, an ask of 100.1 and a last of 100, so a leg naming either one
  // has prices. The kind is registered and the view offered here because Open depends on both.
  ArbitrageTemplateTest() : prompt(fakes.prompt) {
    fakes.services.SetLoop(&loop);
    host.accounts = {"ACC1", "ACC2"};
    host.customers["ACC1"] = PairCustomer{.account = "ACC1", .firm = "DOV", .accountIdCode = 'A'};
    host.customers["ACC2"] = PairCustomer{.account = "ACC2", .firm = "DOV", .accountIdCode = 'A'};
    for (const char *symbol : {"IBM", "MSFT"}) {
      FakePairSecurity &security = host.AddSecurity(symbol);
      security.bid = 100;
      security.ask = 100.1;
      security.last = 100;
    }
    RegisterArbitrageTemplateWindow(kinds);
    context.Offer<PairTemplateView>(&view);
  }

  // Goes through the registered kind rather than the constructor, so the reading of the request
  // and the bring-forward rule are exercised too. The surface is then looked up by dialog id,
  // which tells windows of this class apart only while a single one is open.
  plat::FakeSurface &Open(const std::string &key, PairTemplateRequest request) {
    const PairTemplateOpen windowRequest{.windowKey = key, .request = request};
    EXPECT_TRUE(kinds.Open(kPairTemplateWindowKind, context, windowRequest).opened);
    plat::FakeSurface *surface = fakes.dialogs.OpenSurface(AT::kIdd);
    EXPECT_NE(surface, nullptr);
    return *surface;
  }
  // The cast holds because the surface comes from Open, which looks it up under this window's
  // dialog id.
  static AT &Window(plat::FakeSurface &s) { return static_cast<AT &>(*s.model()); }

  // A complete pair: buy IBM 500 at the bid, sell MSFT 100 % at market,
  // both orders together, IBM - MSFT < 0.5 on the bid.
  static void Define(plat::FakeSurface &s) {
    // Each symbol is typed and its field then left, as a user moving on would do. The lower-case
    // text is saved as IBM, which the save test reads back.
    s.Type(AT::kLeg1.symbol, "ibm");
    s.LeaveFocus(AT::kLeg1.symbol);
    s.Type(AT::kLeg2.symbol, "msft");
    s.LeaveFocus(AT::kLeg2.symbol);
    s.Click(AT::kLeg1.usedBid);
    s.Click(AT::kLeg2.usedBid);
    s.Click(AT::kMinus);
    s.Click(AT::kLess);
    s.Type(AT::kRequiredSpread, "0.5");
    s.Click(AT::kLeg1.buy);
    // A fixed quantity makes leg 1 the lead, so no quantity is entered for leg 2: it follows at
    // 100 % and is saved as quantity type 4 with amount 100.
    s.Click(AT::kLeg1.fixed);
    s.Type(AT::kLeg1.fixedEdit, "500");
    s.LeaveFocus(AT::kLeg1.fixedEdit);
    s.Click(AT::kLeg1.bid);
    s.Click(AT::kLeg2.sell);
    s.Click(AT::kLeg2.market);
    s.Click(AT::kBothTogether);
    s.Type(AT::kDescription, "IBM vs MSFT");
    s.SetText(AT::kLeg1.account, "ACC1");
    s.SetText(AT::kLeg2.account, "ACC2");
  }

  // The order of these members matters, as they are built from top to bottom: the loop takes the
  // clock of env, prompt and context take parts of fakes, and view takes host. Moving one above
  // what it uses would hand it an object not yet built.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompt;
  FakePairHost host;
  ArbitrageTemplateTestView view{host};
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

TEST_F(ArbitrageTemplateTest, ANewTemplateOpensWithTheDefaults) {
  plat::FakeSurface &s = Open("Window0", {.isNew = true});
  for (const ArbTemplateLegIds *ids : {&AT::kLeg1, &AT::kLeg2}) {
    EXPECT_EQ(s.GetCheck(ids->stock), plat::kBstChecked);
    EXPECT_EQ(s.GetText(ids->multiplier), "1");
    EXPECT_EQ(s.GetText(ids->cash), "0");
    EXPECT_EQ(s.GetCheck(ids->cashPlus), plat::kBstChecked);
    EXPECT_EQ(s.GetText(ids->account), "HOUSE");
    EXPECT_EQ(s.GetText(ids->route), "DEFAULT");
    // The route rule leaves out ping routes and master destinations.
    EXPECT_EQ(s.GetCount(ids->route), 2);
  }
  // No order of entry is preselected for a new template, so the user has to choose one.
  for (const int id : {AT::kBothTogether, AT::kBidFirst, AT::kOfferFirst})
    EXPECT_EQ(s.GetCheck(id), plat::kBstUnchecked);
  EXPECT_EQ(s.GetText(AT::kDescriptionLine), "?  vs ?  at 0 -  Not fully defined");
  EXPECT_EQ(s.GetTitle(), "Pairs Template");
}

TEST_F(ArbitrageTemplateTest, AStoredTemplateOpensAsStored) {
  auto stored = std::make_unique<ArbTemplate>("Window4");
  stored->m_description = "Pair A";
  stored->m_item1.SetSymbol("IBM");
  stored->m_item2.SetSymbol("MSFT");
  // The stored cash is signed while the window splits it: -0.5 comes up as the minus button and
  // the text 0.50.
  stored->m_cashComponentSymbol1 = -0.5;
  stored->m_minusDividedBy = 1;
  stored->m_comparison = 2;
  // Side '3' is a buy on a minus tick, so one stored code has to check two controls.
  stored->m_item1.m_side = '3';
  stored->m_item1.m_quantityType = 3;
  stored->m_item1.m_quantityAmount = 300;
  // Leg 2 at 0 % of the other order is how a template records that the second side is not
  // executed; the check box has to be derived from these two values.
  stored->m_item2.m_quantityType = 4;
  stored->m_item2.m_quantityAmount = 0;
  // ACC9 is not among the customers the view offers, yet a stored account must still be shown as
  // it is.
  stored->m_customer1 = "ACC9";
  stored->m_route1 = "ARCA";
  view.templates.Add(std::move(stored));
  plat::FakeSurface &s = Open("Window4", {});
  EXPECT_EQ(s.GetTitle(), "Pairs Template - Pair A");
  EXPECT_EQ(s.GetText(AT::kLeg1.symbol), "IBM");
  EXPECT_EQ(s.GetCheck(AT::kLeg1.cashMinus), plat::kBstChecked);
  EXPECT_EQ(s.GetText(AT::kLeg1.cash), "0.50");
  EXPECT_EQ(s.GetCheck(AT::kLeg1.buy), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(AT::kLeg1.minusTick), plat::kBstChecked);
  EXPECT_EQ(s.GetText(AT::kLeg1.fixedEdit), "300");
  EXPECT_EQ(s.GetCheck(AT::kDoNotExecuteSecond), plat::kBstChecked);
  EXPECT_EQ(s.GetText(AT::kLeg1.account), "ACC9");
  EXPECT_EQ(s.GetText(AT::kLeg1.route), "ARCA");
  EXPECT_EQ(s.GetCheck(AT::kLessEqual), plat::kBstChecked);
  // A second opening brings the open one forward.
  Open("Window4", {});
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
}

TEST_F(ArbitrageTemplateTest, APairWithOrdersOpensWithItsSymbolsLocked) {
  auto stored = std::make_unique<ArbTemplate>("Window1");
  stored->m_description = "Live";
  stored->m_item1.SetSymbol("IBM");
  stored->m_item2.SetSymbol("MSFT");
  ArbTemplate *filed = view.templates.Add(std::move(stored));
  Arb *live = view.pairs.CreateFromTemplate(*filed, "B12", "STA1");
  ASSERT_NE(live, nullptr);
  // Any time other than 0 marks the pair as having sent an order. The window finds this live pair
  // through the key in the request and must then keep both symbols from being changed.
  live->m_firstOrderTime = 1;
  plat::FakeSurface &s = Open("Window1", {.pairKey = live->m_key});
  EXPECT_FALSE(s.IsEnabled(AT::kLeg1.symbol));
  EXPECT_FALSE(s.IsEnabled(AT::kLeg2.symbol));
}

TEST_F(ArbitrageTemplateTest, SideControlsGiveTheSideCodes) {
  // One row is a series of clicks on leg 1 and the state it must leave: the side code, the cover
  // flag and the controls that end up checked. Cover alone, for instance, gives side '1' with the
  // flag set and checks buy as well, while a later sell short replaces both.
  struct Case {
    std::vector<int> clicks;
    int32_t side;
    bool toCover;
    std::vector<int> checked;
  };
  const ArbTemplateLegIds &l = AT::kLeg1;
  const Case cases[] = {
      {{l.sell, l.minusTick}, '3', false, {l.buy, l.minusTick}}, {{l.cover}, '1', true, {l.buy, l.cover}},
      {{l.cover, l.sellShort}, '5', false, {l.sellShort}},       {{l.plusTick}, '4', false, {l.sell, l.plusTick}},
      {{l.exempt}, '6', false, {l.sellShort, l.exempt}},
  };
  for (const Case &c : cases) {
    plat::FakeSurface &s = Open("Window0", {.isNew = true});
    for (const int id : c.clicks)
      s.Click(id);
    const ArbItem &leg = Window(s).WorkingPair()->m_item1;
    EXPECT_EQ(leg.m_side, c.side);
    EXPECT_EQ(leg.m_toCover != 0, c.toCover);
    // The controls are collected in the order of this loop, so the expected lists in the cases
    // must name them in the same order.
    std::vector<int> checked;
    for (const int id : {l.buy, l.sell, l.sellShort, l.cover, l.minusTick, l.plusTick, l.exempt})
      if (s.GetCheck(id) == plat::kBstChecked)
        checked.push_back(id);
    EXPECT_EQ(checked, c.checked);
    // The window has to go before the next case, or opening Window0 again would bring this one
    // forward with its clicks still in place.
    s.CloseBox();
  }
}

TEST_F(ArbitrageTemplateTest, TheLeadLegHoldsTheFollowerAtAPercentage) {
  plat::FakeSurface &s = Open("Window0", {.isNew = true});
  // Taking the quantity from the bid makes leg 1 the lead. Leg 2 may then only follow at a
  // percentage, so its other quantity types are disabled.
  s.Click(AT::kLeg1.bidQuantity);
  EXPECT_EQ(s.GetCheck(AT::kLeg2.percentOrder), plat::kBstChecked);
  for (const int id : {AT::kLeg2.bidQuantity, AT::kLeg2.askQuantity, AT::kLeg2.fixed, AT::kLeg2.percentSize})
    EXPECT_FALSE(s.IsEnabled(id));
  EXPECT_EQ(s.GetText(AT::kLeg2.percentOrderEdit), "100.00");
  // Leg 1 following at multipliers 3 and 1 defaults to 300 %.
  s.Type(AT::kLeg1.multiplier, "3");
  s.LeaveFocus(AT::kLeg1.multiplier);
  // Now leg 1 follows and leg 2 is free to lead. The default is the ratio of the multipliers: 3 /
  // 1 * 100 = 300.
  s.Click(AT::kLeg1.percentOrder);
  EXPECT_EQ(s.GetText(AT::kLeg1.percentOrderEdit), "300.00");
  EXPECT_TRUE(s.IsEnabled(AT::kLeg2.fixed));
  // A stock leg on a percentage of size gets 1000 and "down".
  s.Click(AT::kLeg2.percentSize);
  s.Click(AT::kLeg2.sizeBid);
  EXPECT_EQ(s.GetText(AT::kLeg2.maxEdit), "1000");
  EXPECT_EQ(s.GetCurSel(AT::kLeg2.rounding), 3);
  EXPECT_EQ(Window(s).WorkingPair()->m_item2.m_quantityType, 5);
}

TEST_F(ArbitrageTemplateTest, IgnoringTheSecondLegZeroesAndDisablesItsFormula) {
  plat::FakeSurface &s = Open("Window0", {.isNew = true});
  s.Type(AT::kLeg2.multiplier, "2");
  s.Click(AT::kLeg2.usedAsk);
  s.Click(AT::kIgnoreSecond);
  EXPECT_EQ(s.GetText(AT::kLeg2.multiplier), "0");
  EXPECT_EQ(s.GetCheck(AT::kLeg2.usedAsk), plat::kBstUnchecked);
  EXPECT_FALSE(s.IsEnabled(AT::kLeg2.multiplier));
  EXPECT_EQ(Window(s).WorkingPair()->m_multiplier2, 0);
  // Choosing an operator again enables the fields but does not bring the old multiplier back: the
  // 2 typed at the start is gone and 0 stays until the user types another.
  s.Click(AT::kMinus);
  EXPECT_TRUE(s.IsEnabled(AT::kLeg2.multiplier));
  EXPECT_EQ(s.GetText(AT::kLeg2.multiplier), "0");
}

// The Max Show of a leg is offered only on an electronic destination of its
// route; its spin steps by 100 shares and never goes below 0, and a text
// that is no number is left as it is.
TEST_F(ArbitrageTemplateTest, TheMaxShowFollowsTheRouteAndItsSpinSteps) {
  // ARCA leads to an electronic destination and DEFAULT to one that is not, so switching between
  // the two routes shows and hides Max Show.
  host.destinations = {{"ARCA", "BATS"}, {"DEFAULT", "FLOOR"}};
  plat::FakeSurface &s = Open("Window0", {.isNew = true});
  const ArbTemplateLegIds &leg = AT::kLeg1;
  s.Type(leg.symbol, "ibm");
  s.LeaveFocus(leg.symbol);
  // Chooses a route by its text, so the test does not depend on the order in which the list was
  // filled.
  const auto choose = [&](const std::string &route) {
    for (int i = 0; i < s.GetCount(leg.route); ++i)
      if (s.GetItemText(leg.route, i) == route)
        s.Choose(leg.route, i);
  };
  choose("ARCA");
  ASSERT_TRUE(s.IsVisible(leg.maxShow));
  // A blank counts as 0, so two steps up give 200. The three steps down then go 100, 0 and 0
  // again.
  s.SetText(leg.maxShow, "");
  s.Spin(leg.maxShowSpin, true);
  s.Spin(leg.maxShowSpin, true);
  EXPECT_EQ(s.GetText(leg.maxShow), "200");
  for (int i = 0; i < 3; ++i)
    s.Spin(leg.maxShowSpin, false);
  EXPECT_EQ(s.GetText(leg.maxShow), "0");
  s.SetText(leg.maxShow, "12x");
  s.Spin(leg.maxShowSpin, true);
  EXPECT_EQ(s.GetText(leg.maxShow), "12x");
  s.Type(leg.maxShow, "300");
  s.LeaveFocus(leg.maxShow);
  EXPECT_EQ(Window(s).WorkingPair()->m_maxShow1, "300");

  choose("DEFAULT");
  EXPECT_FALSE(s.IsVisible(leg.maxShow));
  EXPECT_FALSE(s.IsVisible(leg.maxShowSpin));
  EXPECT_EQ(s.GetText(leg.maxShow), "");
}

// "Option" asks for the option symbol: the answer is the leg's symbol, not
// to be typed over; a cancel goes back to a stock leg with an empty symbol.
TEST_F(ArbitrageTemplateTest, TheOptionButtonAsksForTheSymbol) {
  plat::FakeSurface &s = Open("Window0", {.isNew = true});
  const ArbTemplateLegIds &leg = AT::kLeg2;
  view.optionSymbol = "IBM 260116C00100000";
  s.Click(leg.option);
  EXPECT_EQ(s.GetText(leg.symbol), "IBM 260116C00100000");
  EXPECT_FALSE(s.IsEnabled(leg.symbol));

  // The second click plays a cancelled dialog on a leg that already holds an option, so the old
  // option symbol has to be cleared as well.
  view.optionSymbol.reset();
  s.Click(leg.option);
  EXPECT_EQ(s.GetCheck(leg.stock), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(leg.option), plat::kBstUnchecked);
  EXPECT_TRUE(s.IsEnabled(leg.symbol));
  EXPECT_EQ(s.GetText(leg.symbol), "");
  EXPECT_EQ(s.GetFocus(), leg.symbol);
}

TEST_F(ArbitrageTemplateTest, TheEnterKeyNeitherSavesNorCloses) {
  plat::FakeSurface &s = Open("Window0", {.isNew = true});
  // The pair is complete, so a Save would go through; only then does the missing template prove
  // that Enter did not trigger one.
  Define(s);
  s.SetFocus(AT::kDescription);
  s.PressKey(plat::kVkReturn);
  EXPECT_FALSE(s.destroyed());
  EXPECT_EQ(view.templates.Find("Window0"), nullptr);
}

TEST_F(ArbitrageTemplateTest, SaveChecksThenStoresALineTheEngineReadsBack) {
  plat::FakeSurface &s = Open("Window0", {.isNew = true});
  Define(s);
  // Everything but the description is in place, so the first Save must stop at that one check, put
  // the focus there and leave the window open for the second attempt.
  s.Type(AT::kDescription, "");
  s.Click(AT::kSave);
  EXPECT_EQ(fakes.prompt.last().text, "Missing Description.");
  EXPECT_EQ(s.GetFocus(), AT::kDescription);
  EXPECT_FALSE(s.destroyed());
  s.Type(AT::kDescription, "IBM vs MSFT");
  s.Click(AT::kSave);
  EXPECT_TRUE(s.destroyed());
  const ArbTemplate *saved = view.templates.Find("Window0");
  ASSERT_NE(saved, nullptr);
  const std::string *line = host.settings.Find(kArbTemplateSection, "Window0");
  ASSERT_NE(line, nullptr);
  // The settings line is parsed into a fresh template and formatted again. Equal texts show that
  // nothing is lost between what the window stored and what a later start would read.
  ArbTemplate read("Window0");
  ASSERT_EQ(read.Parse(line->c_str()), 0);
  EXPECT_EQ(read.Format(), saved->Format());
  EXPECT_EQ(read.m_description, "IBM vs MSFT");
  EXPECT_EQ(read.m_item1.GetSymbol(), "IBM");
  EXPECT_EQ(read.m_item1.m_side, '1');
  EXPECT_EQ(read.m_item1.m_quantityType, 3);
  EXPECT_EQ(read.m_item1.m_quantityAmount, 500);
  EXPECT_EQ(read.m_item2.m_side, '2');
  EXPECT_EQ(read.m_item2.m_quantityType, 4);
  EXPECT_EQ(read.m_item2.m_quantityAmount, 100);
  EXPECT_EQ(read.m_requiredSpread, 0.5);
  EXPECT_EQ(read.m_customer2, "ACC2");
  EXPECT_EQ(read.m_route1, "DEFAULT");
  EXPECT_EQ(read.m_sellFirstBuyFirstOrTogether, 1);
  // The window let go of the legs' securities.
  EXPECT_TRUE(host.securities["IBM"]->Listeners().empty());
}

TEST_F(ArbitrageTemplateTest, CancelAndResetStoreNothing) {
  auto stored = std::make_unique<ArbTemplate>("Window2");
  stored->m_description = "Kept";
  stored->m_item1.SetSymbol("IBM");
  stored->m_item2.SetSymbol("MSFT");
  stored->m_requiredSpread = 1.25;
  ArbTemplate *filed = view.templates.Add(std::move(stored));
  const std::string before = filed->Format();
  plat::FakeSurface &s = Open("Window2", {});
  s.Click(AT::kLeg1.sellShort);
  s.Type(AT::kRequiredSpread, "9");
  // Reset empties the legs and the formula instead of loading the stored values again: the
  // required spread becomes 0, not the stored 1.25. The description is the one entry kept.
  s.Click(AT::kReset);
  EXPECT_EQ(s.GetText(AT::kDescription), "Kept");
  EXPECT_EQ(s.GetText(AT::kLeg1.symbol), "");
  EXPECT_EQ(s.GetText(AT::kRequiredSpread), "0");
  s.CloseBox();
  EXPECT_TRUE(s.destroyed());
  EXPECT_EQ(filed->Format(), before);
  EXPECT_TRUE(host.settings.writes.empty());
}

// A prompt that clicks Save again while its first box is open.
class ArbitrageTemplateReentrantPrompt : public plat::PromptService {
public:
  int MessageBox(plat::WindowId, const std::string &text, const std::string &, uint32_t) override {
    // The text is recorded before the action runs, so a box opened from inside the action would be
    // listed second.
    texts.push_back(text);
    if (whileOpen) {
      auto again = std::move(whileOpen);
      again();
    }
    return plat::kIdOk;
  }
  std::vector<std::string> texts;
  std::function<void()> whileOpen;
};

TEST_F(ArbitrageTemplateTest, ASecondSaveWhileABoxIsOpenIsRefused) {
  plat::FakeSurface &s = Open("Window0", {.isNew = true});
  Define(s);
  s.Type(AT::kDescription, "");
  ArbitrageTemplateReentrantPrompt reentrant;
  plat::ScopedPromptService scoped(reentrant);
  // The prompt is set on the window services too, so that a box raised through them also reaches
  // the re-entrant one.
  fakes.services.SetPrompt(&reentrant);
  reentrant.whileOpen = [&] {
    // The inner Save finds a valid description and could store the template, so only the refusal
    // of a second Save explains the empty collection below.
    s.Type(AT::kDescription, "IBM vs MSFT");
    s.Click(AT::kSave);
  };
  s.Click(AT::kSave);
  EXPECT_EQ(reentrant.texts, std::vector<std::string>{"Missing Description."});
  EXPECT_FALSE(s.destroyed());
  EXPECT_EQ(view.templates.Find("Window0"), nullptr);
  // The re-entrant prompt is a local of this test while the services belong to the fixture, so
  // they must not keep pointing at it.
  fakes.services.SetPrompt(&fakes.prompt);
}

} // namespace
} // namespace qel
