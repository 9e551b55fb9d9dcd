// The stock order ticket window: opening and closing (the order bar off
// while it is open, the placement kept), the field rules of side, price
// type, peg, route, booth, no route away, time in force, locate and the
// algorithm panel, and Send: a sent order closes the ticket unless Keep is
// checked, a refused one shows its box and keeps every entry.
#include "app/trading/windows/StockOrderExtended.h"

#include <gtest/gtest.h>

#include <string>

#include "app/trading/windows/testing/FakeStockOrderExtended.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using StockOrderExtendedWin = CStockOrderExtended;

// Each test gets its own fakes, clock and view, and calls Open itself, so it can first put
// settings, quotes or hot keys into the view that the ticket reads as it opens. Helpers act on
// controls as a trader would, by clicking, typing, choosing and leaving a field, and tests then
// read the controls or what the view recorded.
class StockOrderExtendedTest : public ::testing::Test {
protected:
  // The loop and the INI value are in place before a ticket exists. Tests that choose GTC by its
  // text depend on the value written here, since the row has to be in the time in force list.
  StockOrderExtendedTest() {
    fakes.services.SetLoop(&loop);
    // GTC is offered on this desk.
    dov::WriteIniInt("Rir", "EnableGTC", 1);
    // The view is offered by its type for tickets opened through the registered kind. Open below
    // bypasses the context and hands the view's roles to the constructor directly.
    context.Offer<StockOrderExtendedView>(&view);
    RegisterStockOrderExtendedWindow(kinds);
  }
  // The fixture never deletes the ticket: auto delete is set before Create, and the pointer here
  // is just for reaching it. Once a test has closed the ticket it reads the view or the INI, and
  // no longer touches ticket or S().
  CStockOrderExtended &Open() {
    ticket = new CStockOrderExtended(fakes.services, StockOrderExtendedRoles::Of(view));
    ticket->SetAutoDelete(true);
    EXPECT_TRUE(ticket->Create(0));
    return *ticket;
  }
  // The cast is unchecked; it holds because the ticket is created on FakeWindowServices. Open must
  // have run, as ticket is null until then.
  plat::FakeSurface &S() { return static_cast<plat::FakeSurface &>(ticket->Surface()); }
  bool On(int id) { return S().GetCheck(id) == plat::kBstChecked; }
  // Returns the first row whose text matches exactly, case included, or -1. Route, Tif and Fill
  // pass the result straight to Choose without checking it, so a misspelt name is not reported
  // here. One test also uses it to ask whether a symbol has joined the list.
  int IndexOf(int id, const std::string &text) {
    for (int i = 0, n = S().GetCount(id); i < n; ++i)
      if (S().GetItemText(id, i) == text)
        return i;
    return -1;
  }
  void Route(const std::string &route) {
    S().Choose(StockOrderExtendedWin::kRoute, IndexOf(StockOrderExtendedWin::kRoute, route));
  }
  void Tif(const std::string &tif) {
    S().Choose(StockOrderExtendedWin::kTif, IndexOf(StockOrderExtendedWin::kTif, tif));
  }
  // A complete order: buy 500 IBM at 10.5 for ACC1.
  void Fill() {
    S().Click(StockOrderExtendedWin::kBuy);
    S().Type(StockOrderExtendedWin::kQuantity, "500");
    S().Type(StockOrderExtendedWin::kSymbol, "IBM");
    // Typing does not move the focus in the fake, so the step a trader makes by tabbing out of the
    // symbol is sent explicitly.
    S().LeaveFocus(StockOrderExtendedWin::kSymbol);
    S().Type(StockOrderExtendedWin::kPrice, "10.5");
    S().Choose(StockOrderExtendedWin::kAccount, IndexOf(StockOrderExtendedWin::kAccount, "ACC1"));
  }

  // The order of these members matters: they are built from top to bottom, so env comes before the
  // loop that takes its clock, and fakes before the context that takes its services. Destruction
  // runs the other way, which keeps what is referred to alive longer.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeStockOrderExtended view;
  WindowKinds kinds;
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
  CStockOrderExtended *ticket = nullptr;
};

TEST_F(StockOrderExtendedTest, OpensResetAndClosesWithItsPlacement) {
  using W = StockOrderExtendedWin;
  // Both settings are set before any ticket opens, because the opening reset is what applies them.
  view.settings.defaultStockSymbol = "MSFT";
  view.settings.competingMarketMaker = 2;
  EXPECT_TRUE(kinds.Open(kStockOrderKind, context, {}).opened);
  // True is recorded when a ticket opens and false when it closes, so the flag tells whether the
  // ticket has taken the bar's place. Exactly one entry is expected after one opening.
  EXPECT_EQ(view.orderBarShown, (std::vector<bool>{true}));

  Open();
  EXPECT_EQ(S().GetTitle(), "Stock Order");
  EXPECT_EQ(S().GetText(W::kSymbol), "MSFT");
  EXPECT_EQ(S().GetText(W::kRoute), "DEFAULT");
  EXPECT_EQ(S().GetText(W::kTif), "DAY");
  EXPECT_TRUE(On(W::kEntered));
  EXPECT_FALSE(S().IsVisible(W::kCmm)) << "CompetingMarketMaker 2 hides CMM";
  EXPECT_FALSE(S().IsVisible(W::kExtraTags));
  EXPECT_EQ(ticket->SideText(), "");

  plat::WindowPlacement placement;
  S().GetPlacement(placement);
  // The first two numbers are left and top, as the INI checks below show: 40 comes back as
  // NewOrderLeft and 30 as NewOrderTop. The placement is read first so that its other fields keep
  // their present values.
  placement.normal = {40, 30, 540, 430};
  S().SetPlacement(placement);
  S().Click(plat::kIdCancel);
  // The default of -1 differs from the expected numbers, so a key that was not written fails the
  // check.
  EXPECT_EQ(dov::GetIniInt("NewOrderInput", "NewOrderTop", -1), 30);
  EXPECT_EQ(dov::GetIniInt("NewOrderInput", "NewOrderLeft", -1), 40);
  EXPECT_EQ(view.orderBarShown.back(), false) << "the order bar is on again";
}

TEST_F(StockOrderExtendedTest, SidePriceTypeAndPegRules) {
  using W = StockOrderExtendedWin;
  Open();
  S().Click(W::kBuy);
  EXPECT_TRUE(S().IsEnabled(W::kMinus));
  S().Click(W::kMinus);
  EXPECT_EQ(ticket->SideText(), "BUY MINUS");
  // Changing the side drops the old side's qualifier with it: Minus is unchecked and disabled, so
  // the side text is plain SL and carries nothing over from BUY MINUS.
  S().Click(W::kSell);
  EXPECT_FALSE(On(W::kBuy));
  EXPECT_FALSE(On(W::kMinus));
  EXPECT_FALSE(S().IsEnabled(W::kMinus));
  EXPECT_EQ(ticket->SideText(), "SL");
  S().Click(W::kShort);
  S().Click(W::kExempt);
  EXPECT_EQ(ticket->SideText(), "SSHRT EXEMPT");

  struct Case {
    const char *typed;
    int checked;
  } const cases[] = {{"mkt", W::kMarket}, {"MKT CLO", W::kMarketOnClose}, {"12.5", W::kEntered}};
  // The typed text picks the price type, whatever its case. All three boxes are compared for each
  // text, so a box left checked from the previous case fails as well as a missing one.
  for (const Case &c : cases) {
    S().Type(W::kPrice, c.typed);
    for (int id : {W::kEntered, W::kMarket, W::kMarketOnClose})
      EXPECT_EQ(On(id), id == c.checked) << c.typed << " " << id;
  }

  // Peg only on a MASTER destination with a typed or market price; checking
  // it while Market on Close is checked clears both.
  EXPECT_FALSE(S().IsEnabled(W::kPeg));
  // The last case left 12.5 in the price, so Entered is checked here and the destination alone
  // decides whether Peg is enabled.
  Route("GS");
  EXPECT_TRUE(S().IsEnabled(W::kPeg));
  S().Click(W::kPeg);
  EXPECT_FALSE(S().IsEnabled(W::kLast));
  EXPECT_EQ(S().GetText(W::kBid), "B&id");
  // Typing a close order undoes the peg from the price side: Peg is unchecked and disabled, and
  // Last, which the peg had taken away, is usable again.
  S().Type(W::kPrice, "MKT CLO");
  EXPECT_FALSE(S().IsEnabled(W::kPeg)) << "Market on Close leaves no peg";
  EXPECT_FALSE(On(W::kPeg));
  EXPECT_TRUE(S().IsEnabled(W::kLast));
}

TEST_F(StockOrderExtendedTest, ReferencesFillThePriceFromTheQuote) {
  using W = StockOrderExtendedWin;
  // Last and the midpoint are both 20.05 here, (20.0 + 20.1) / 2, so the first table expects the
  // same text for both. The new quote further down tells them apart.
  view.quotes["IBM"] = {
      .line = "IBM 20.00 x 20.10", .tick = 0, .netChange = -1, .last = 20.05, .bid = 20.0, .ask = 20.1};
  Open();
  // The trailing blanks must be dropped when the field is left, or the quote stored under IBM
  // would not be found.
  S().Type(W::kSymbol, "IBM  ");
  S().LeaveFocus(W::kSymbol);
  EXPECT_EQ(S().GetText(W::kQuote), "IBM 20.00 x 20.10");
  struct Case {
    int reference;
    const char *price;
  } const cases[] = {{W::kBid, "20"}, {W::kAsk, "20.10"}, {W::kLast, "20.05"}, {W::kMidpoint, "20.05"}};
  // Midpoint has to stay the last row: it is still checked after the loop, and the check on the
  // changed quote relies on that. A whole price shows without decimals, 20, while 20.1 shows as
  // 20.10.
  for (const Case &c : cases) {
    S().Click(c.reference);
    EXPECT_EQ(S().GetText(W::kPrice), c.price) << c.reference;
    EXPECT_FALSE(On(W::kEntered));
    EXPECT_TRUE(S().IsEnabled(W::kDirection));
  }
  // Changing the fake's quote tells the ticket nothing, so ShowQuote is called by hand. The
  // midpoint becomes (19.5 + 19.7) / 2 = 19.60, while last is still 20.05, so following the wrong
  // reference would show.
  view.quotes["IBM"].bid = 19.5;
  view.quotes["IBM"].ask = 19.7;
  ticket->ShowQuote();
  EXPECT_EQ(S().GetText(W::kPrice), "19.60") << "the checked reference follows the quote";
}

TEST_F(StockOrderExtendedTest, RouteRules) {
  using W = StockOrderExtendedWin;
  Open();
  // Not Held and Min Quantity move in opposite ways between these two routes: ARCA checks and
  // locks Not Held and leaves Min Quantity usable, BATS frees Not Held and disables Min Quantity.
  Route("ARCA");
  EXPECT_TRUE(On(W::kNotHeld)) << "not a not-held destination";
  EXPECT_FALSE(S().IsEnabled(W::kNotHeld));
  EXPECT_TRUE(S().IsEnabled(W::kMinQuantity));
  Route("BATS");
  EXPECT_FALSE(On(W::kNotHeld));
  EXPECT_TRUE(S().IsEnabled(W::kNotHeld));
  EXPECT_FALSE(S().IsEnabled(W::kMinQuantity));

  // This route imposes IOC and locks the time in force. Leaving it must put DAY back as well as
  // unlock the list, or the next order would keep an IOC nobody chose.
  Route("Ping-P1");
  EXPECT_EQ(S().GetText(W::kTif), "IOC");
  EXPECT_FALSE(S().IsEnabled(W::kTif));
  Route("ARCA");
  EXPECT_EQ(S().GetText(W::kTif), "DAY");
  EXPECT_TRUE(S().IsEnabled(W::kTif));

  Route("GS");
  EXPECT_FALSE(S().IsEnabled(W::kDiscretion));
  EXPECT_FALSE(S().IsEnabled(W::kMaxShow));
  Route("ARCA");
  EXPECT_TRUE(S().IsEnabled(W::kDiscretion));

  Route("CHI");
  EXPECT_TRUE(On(W::kNoRouteAway)) << "a CHX destination locks No Route Away";
  EXPECT_FALSE(S().IsEnabled(W::kNoRouteAway));

  // GTC checks and locks DNR. Going back to DAY clears the check too, since it was the rule that
  // set it and not the trader.
  Tif("GTC");
  EXPECT_TRUE(On(W::kDnr));
  EXPECT_FALSE(S().IsEnabled(W::kDnr));
  Tif("DAY");
  EXPECT_FALSE(On(W::kDnr));
  EXPECT_TRUE(S().IsEnabled(W::kDnr));
}

TEST_F(StockOrderExtendedTest, BoothIsCheckedByDefaultUntilTheTraderUnchecksIt) {
  using W = StockOrderExtendedWin;
  view.orders.settings.boothRouting = true;
  view.orders.settings.defaultToBooth = true;
  Open();
  Route("DEFAULT"); // NYSE
  EXPECT_TRUE(On(W::kBooth));
  // GTC takes the booth away by rule, not by the trader's hand, so DAY may check it again.
  Tif("GTC");
  EXPECT_FALSE(On(W::kBooth));
  EXPECT_FALSE(S().IsEnabled(W::kBooth));
  Tif("DAY");
  EXPECT_TRUE(On(W::kBooth)) << "disabled once, automatic again";
  // This uncheck is the trader's own and is remembered: choosing DEFAULT again runs the route
  // rules but leaves the box alone. The memory lasts until a rule disables the box, as ARCA does
  // next, after which the default applies afresh.
  S().Click(W::kBooth);
  EXPECT_FALSE(On(W::kBooth));
  Route("DEFAULT");
  EXPECT_FALSE(On(W::kBooth)) << "unchecked by the trader: not checked again";
  Route("ARCA");
  EXPECT_FALSE(S().IsEnabled(W::kBooth));
  Route("DEFAULT");
  EXPECT_TRUE(On(W::kBooth)) << "disabled once by a route: automatic again";
}

TEST_F(StockOrderExtendedTest, LocateControlsForSelfLocatingShortSales) {
  using W = StockOrderExtendedWin;
  view.orders.settings.defaultToLocated = true;
  Open();
  S().Click(W::kShort);
  // A short sale alone does not bring up the locate controls; the account must be a self-locating
  // one. ACC1 is not, SELF1 is.
  S().Type(W::kAccount, "ACC1");
  EXPECT_FALSE(S().IsVisible(W::kLocated));
  S().Choose(W::kAccount, IndexOf(W::kAccount, "SELF1"));
  EXPECT_TRUE(S().IsVisible(W::kLocated));
  EXPECT_TRUE(On(W::kLocated));
  EXPECT_EQ(S().GetCount(W::kLocateCode), 2);
  // Leaving the short side must uncheck Located as well as hide it, so that no check stays on
  // where the trader cannot see it.
  S().Click(W::kBuy);
  EXPECT_FALSE(S().IsVisible(W::kLocated));
  EXPECT_FALSE(On(W::kLocated));
}

TEST_F(StockOrderExtendedTest, AlgorithmPanelFollowsTheDestination) {
  using W = StockOrderExtendedWin;
  Open();
  EXPECT_FALSE(S().IsEnabled(W::kAlgorithm));
  Route("LIQUID");
  ASSERT_TRUE(S().IsEnabled(W::kAlgorithm));
  EXPECT_EQ(S().GetCount(W::kAlgorithm), 7);
  EXPECT_EQ(S().GetItemText(W::kAlgorithm, 3), "H2O");
  S().Choose(W::kAlgorithm, 3);
  // Choosing the destination already in force must not refill the list, since a refill would lose
  // the chosen row 3.
  Route("LIQUID");
  EXPECT_EQ(S().GetCurSel(W::kAlgorithm), 3) << "the same destination keeps the choice";
  Route("LSEINSTUK");
  EXPECT_EQ(S().GetItemText(W::kAlgorithm, 1), "Auction");
  EXPECT_TRUE(S().IsEnabled(W::kMaxVolume));
  // The fields follow the destination as well as the list does: here a volume limit can be
  // entered, but neither a start time nor an aggressiveness.
  EXPECT_FALSE(S().IsEnabled(W::kStartTime));
  EXPECT_FALSE(S().IsEnabled(W::kAggressiveness));
  Route("ARCA");
  EXPECT_FALSE(S().IsEnabled(W::kAlgorithm));
  EXPECT_EQ(S().GetCurSel(W::kAlgorithm), 0);
}

TEST_F(StockOrderExtendedTest, SendClosesUnlessKeptAndARefusalKeepsTheEntries) {
  using W = StockOrderExtendedWin;
  Open();
  Fill();
  // Only the quantity is wrong, so the box, the focus and the empty sent list can all be put down
  // to it.
  S().Type(W::kQuantity, "0");
  EXPECT_EQ(ticket->OnSend(), StockOrderExtendedEnd::kRefused);
  EXPECT_EQ(fakes.prompt.last().text, "Invalid Quantity.");
  EXPECT_EQ(S().GetFocus(), W::kQuantity);
  EXPECT_TRUE(view.orders.sent.empty());
  EXPECT_EQ(S().GetText(W::kPrice), "10.5") << "the entries stay";
  // The price is changed to market and back to show that the rules still react after a refusal,
  // and to leave 10.5 for the order sent next.
  S().Type(W::kPrice, "MKT");
  EXPECT_TRUE(On(W::kMarket)) << "the price rule works after a refusal";
  S().Type(W::kPrice, "10.5");

  S().Type(W::kQuantity, "500");
  S().Click(W::kKeep);
  EXPECT_EQ(ticket->OnSend(), StockOrderExtendedEnd::kSent);
  ASSERT_EQ(view.orders.sent.size(), 1u);
  EXPECT_EQ(view.orders.sent[0].GetSymbol(), "IBM");
  EXPECT_EQ(view.orders.sent[0].GetSideText(), "BUY");
  EXPECT_EQ(view.orderBarShown.back(), true) << "Keep holds the ticket open";
  EXPECT_NE(IndexOf(W::kSymbol, "IBM"), -1) << "the symbol joins the history";

  // Nothing is retyped before this second send, so it also shows that a kept ticket still holds a
  // complete order. With Keep off, OnSend closes the ticket, and after it the test reads the view
  // alone.
  S().Click(W::kKeep);
  EXPECT_EQ(ticket->OnSend(), StockOrderExtendedEnd::kSent);
  EXPECT_EQ(view.orders.sent.size(), 2u);
  EXPECT_EQ(view.orderBarShown.back(), false) << "the ticket closed";
}

// A parent order with room left whose children are counted.
class StockOrderExtendedTestParent final : public StockOrderBarParent {
public:
  // The room and the price are read from the fields at every call, so a test can change the parent
  // while a ticket holds its pointer.
  int64_t AvailableQuantity() override { return room; }
  std::string PriceText() override { return price; }
  bool IsPriceOutside(const std::string &) override { return false; }
  bool SendChild(SlaveOrderParams &) override {
    ++children;
    return true;
  }
  int children = 0;
  int64_t room = 700;
  std::string price{};
};

// Prefilled for a parent, the ticket takes the parent's side with its
// qualifiers (case ignored), its cover and its price, and the trader can
// change none of them but the price.
TEST_F(StockOrderExtendedTest, APrefillForAParentTakesItsSideQualifiersAndPrice) {
  using W = StockOrderExtendedWin;
  Open();
  StockOrderExtendedTestParent parent;
  struct Case {
    const char *side;
    bool cover;
    const char *price;
    int checkedSide;
    int qualifier; // 0: none
    const char *sideText;
    int priceType;
  } const cases[] = {
      {"BUY", false, "26", W::kBuy, 0, "BUY", W::kEntered},
      {"BUY", true, "26", W::kBuy, W::kCover, "BUY", W::kEntered},
      {"buy minus", false, "26", W::kBuy, W::kMinus, "BUY MINUS", W::kEntered},
      {"SL", false, "MKT", W::kSell, 0, "SL", W::kMarket},
      {"sl plus", false, "25.5", W::kSell, W::kPlus, "SL PLUS", W::kEntered},
      {"SSHRT", false, "MKT CLO", W::kShort, 0, "SSHRT", W::kMarketOnClose},
      {"SSHRT EXEMPT", false, "25.5", W::kShort, W::kExempt, "SSHRT EXEMPT", W::kEntered},
  };
  // One ticket is prefilled again for each row, so a row also proves that the marks of the one
  // before are gone: Cover from the second row must be off when the third asks for Minus.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.side);
    parent.price = c.price;
    ASSERT_TRUE(ticket->Prefill(
        "IBM", "ACC1", "", &parent,
        {.key = "P1", .side = c.side, .cover = c.cover, .symbol = "IBM", .account = "ACC1", .priceText = c.price}));
    EXPECT_EQ(ticket->SideText(), c.sideText);
    for (int id : {W::kBuy, W::kSell, W::kShort})
      EXPECT_EQ(On(id), id == c.checkedSide) << id;
    // A qualifier of 0 equals none of these ids, so such a row expects all four boxes unchecked.
    // They are disabled either way, the checked one included.
    for (int id : {W::kCover, W::kMinus, W::kPlus, W::kExempt}) {
      EXPECT_EQ(On(id), id == c.qualifier) << id;
      EXPECT_FALSE(S().IsEnabled(id)) << id;
    }
    for (int id : {W::kBuy, W::kSell, W::kShort, W::kDescription})
      EXPECT_FALSE(S().IsEnabled(id)) << id;
    EXPECT_EQ(S().GetText(W::kPrice), c.price);
    EXPECT_TRUE(On(c.priceType));
    EXPECT_EQ(S().GetText(W::kQuantity), "0") << "a child starts from nothing";
  }
  S().Type(W::kQuantity, "700");
  // The quantity equals the parent's room of 700, so a spin up changes nothing and a spin down
  // takes one step of 100, to 600.
  S().Spin(W::kQuantitySpin, true);
  EXPECT_EQ(S().GetText(W::kQuantity), "700") << "the spin stops at the parent's room";
  S().Spin(W::kQuantitySpin, false);
  EXPECT_EQ(S().GetText(W::kQuantity), "600");
  // The parent's side and price come back with a Reset.
  S().Type(W::kPrice, "24");
  // The parent still stands as the last row left it, SSHRT EXEMPT at 25.5, so Reset must replace
  // the typed 24 with that price.
  S().Click(W::kReset);
  EXPECT_EQ(ticket->SideText(), "SSHRT EXEMPT");
  EXPECT_TRUE(On(W::kExempt));
  EXPECT_EQ(S().GetText(W::kPrice), "25.5");

  // Without a parent the sides are the trader's again.
  ASSERT_TRUE(ticket->Prefill("IBM", "ACC1", "", nullptr));
  EXPECT_EQ(ticket->SideText(), "");
  for (int id : {W::kBuy, W::kSell, W::kShort})
    EXPECT_TRUE(S().IsEnabled(id) && !On(id)) << id;
  for (int id : {W::kCover, W::kMinus, W::kPlus, W::kExempt})
    EXPECT_FALSE(On(id)) << id;
}

// Reset on a ticket for a parent starts the child from nothing: the
// quantity 0 with the spin stopping at the parent's room as it stands, and
// the parent's price as it stands now (a parent with no room left or gone
// stops the spin at 0).
TEST_F(StockOrderExtendedTest, AResetForAParentStartsFromNothingWithinItsRoom) {
  using W = StockOrderExtendedWin;
  Open();
  StockOrderExtendedTestParent parent;
  parent.price = "26";
  ticket->SetLinkedID("L1");
  ASSERT_TRUE(ticket->Prefill("IBM", "ACC1", "", &parent,
                              {.key = "P1", .side = "BUY", .symbol = "IBM", .account = "ACC1", .priceText = "26"}));
  struct Case {
    const char *what;
    int64_t room;
    const char *price;
    const char *spunUp; // the quantity after spins up from 0 past the room (0 shows empty)
    int priceType;
  } const cases[] = {
      {"room left", 150, "26.5", "150", W::kEntered},
      {"the parent moved to market", 700, "MKT", "700", W::kMarket},
      {"a parent overfilled", -20, "26", "", W::kEntered},
      {"a parent gone", 0, "", "", W::kEntered},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    parent.room = c.room;
    parent.price = c.price;
    // Other values are typed before each Reset, so the 0 and the parent's price can only come from
    // the Reset. The parent was changed without a new Prefill, which shows that Reset asks it
    // again.
    S().Type(W::kQuantity, "100");
    S().Type(W::kPrice, "24");
    S().Click(W::kReset);
    EXPECT_EQ(S().GetText(W::kQuantity), "0");
    EXPECT_EQ(S().GetText(W::kPrice), c.price);
    EXPECT_TRUE(On(c.priceType));
    EXPECT_EQ(ticket->SideText(), "BUY") << "the parent's side stays";
    EXPECT_EQ(S().GetText(W::kSymbol), "IBM");
    // Ten steps of 100 would reach 1000, past the largest room of 700. With a room of 150 the
    // quantity goes from 0 to 100 and then stops at 150; a room of -20 counts as none.
    for (int i = 0; i < 10; ++i)
      S().Spin(W::kQuantitySpin, true);
    EXPECT_EQ(S().GetText(W::kQuantity), c.spunUp);
  }
}

// The ticket's keyboard: a stock hot key's keystroke runs and ends there;
// an option hot key's runs and goes on to the dialog's own keys.
TEST_F(StockOrderExtendedTest, TheKeyboardFilterConsumesOnlyStockHotKeys) {
  // Kind 1 stands for a stock hot key and kind 2 for an option one; the key 116 below has no
  // entry, so it sends nothing and is passed on.
  view.orders.hotKeyKinds = {{"CTRLA", 1}, {"CTRLD", 2}};
  Open();
  Fill();
  S().SetFocus(StockOrderExtendedWin::kQuantity);
  struct Case {
    int vk;
    bool consumed;
    // A send is recorded as the key's name followed by the ticket's symbol, which is IBM from
    // Fill.
    std::vector<std::string> sends;
  } const cases[] = {{'A', true, {"CTRLA IBM"}}, {'D', false, {"CTRLD IBM"}}, {116, false, {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.vk);
    // Cleared for each key, so that the comparison sees this keystroke's sends and none from the
    // row before.
    view.hotKeySends.clear();
    EXPECT_EQ(S().PressKey(c.vk, plat::kModCtrl), c.consumed);
    EXPECT_EQ(view.hotKeySends, c.sends);
  }
}

} // namespace
} // namespace qel
