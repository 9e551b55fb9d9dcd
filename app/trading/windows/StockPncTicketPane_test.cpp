// The stock point-and-click window's order ticket on a fake surface: the
// side buttons set the side and the ticket's colour, Clear and the price
// buttons, the route refresh per destination, a limit buy typed and sent
// reaching the send path with the ticket's fields, refusals that send
// nothing, and the keys (Enter sends, a letter starts a new symbol).
#include "app/trading/windows/StockPncTicketPane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/trading/pnc/StockPncCrossPlan.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "app/trading/windows/PopUpOrder.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/StockTicketPlain.h"
#include "app/trading/windows/testing/FakeStockPncTicketStation.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class StockPncTicketPaneBook final : public StockPointNClickView {
public:
  explicit StockPncTicketPaneBook(StockPncTicketView &ticket) : m_ticket(ticket) {}
  // The quote lists of every symbol; none: no quote record.
  std::optional<StockPncBookInput> lists;
  bool ReadBook(const std::string &, const std::string &, StockPncBookInput &input) override {
    if (!lists)
      return false;
    input = *lists;
    return true;
  }
  bool IsNasdaqSymbol(const std::string &symbol) override { return symbol == "MSFT"; }
  std::string QuoteLine(const std::string &) override { return ""; }
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  StockPncTnsService *TimeAndSales() override { return nullptr; }
  uint32_t NewYorkTimeOfDay() override { return 100000; }
  StockPncBookColours BookColours() override { return {}; }
  std::string DefaultAccount(const std::string &symbol) override { return symbol.empty() ? "" : "ACC1"; }
  bool HasFirstRouterMessage() override { return true; }
  StockPncTicketView *TicketView() override { return &m_ticket; }

private:
  StockPncTicketView &m_ticket;
};

class StockPncTicketPaneTest : public ::testing::Test {
protected:
  StockPncTicketPaneTest() {
    fakes.services.SetLoop(&loop);
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    context.Offer<StockPointNClickView>(&book).Offer<CStockPointNClickVector>(&set);
    RegisterStockPointNClickWindow(kinds);
    kinds.Open(kStockPointNClickKind, context, std::string("IBM"));
    window = set.Windows().empty() ? nullptr : set.Windows().back();
  }
  ~StockPncTicketPaneTest() override { set.CloseAll(); }

  plat::FakeSurface &S() { return static_cast<plat::FakeSurface &>(window->Surface()); }
  StockPncTicketPane &Ticket() { return window->Ticket(); }
  void ChooseRoute(const std::string &route) {
    plat::FakeSurface &s = S();
    for (int i = 0; i < s.GetCount(StockPncTicketPane::kRoute); ++i)
      if (s.GetItemText(StockPncTicketPane::kRoute, i) == route) {
        s.Choose(StockPncTicketPane::kRoute, i);
        return;
      }
    ADD_FAILURE() << "no route " << route;
  }
  // A limit buy of 500 IBM at 10.5 typed into the ticket.
  void TypeLimitBuy() {
    S().Click(StockPncTicketPane::kBuy);
    S().Type(StockPncTicketPane::kQuantity, "500");
    S().Type(StockPncTicketPane::kPrice, "10.5");
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockPncTicketPaneStation station;
  StockPncTicketPaneBook book{station};
  CStockPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
  CStockPointNClick *window = nullptr;
};

TEST_F(StockPncTicketPaneTest, SideButtonsSetTheSideAndTheTicketColour) {
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Ticket().SideCode(), 0);
  EXPECT_EQ(S().back_color(), plat::ColorRef(0xE0E0E0)); // grey: no side
  struct Case {
    int button;
    char code;
    const char *text;
    plat::ColorRef colour;
  };
  const plat::ColorRef buy = 128 | (192 << 8) | (255 << 16);
  const plat::ColorRef sell = 255 | (192 << 8) | (203 << 16);
  const Case cases[] = {
      {StockPncTicketPane::kBuy, '1', "BUY", buy},
      {StockPncTicketPane::kSell, '2', "SL", sell},
      {StockPncTicketPane::kShort, '5', "SSHRT", sell},
      {StockPncTicketPane::kShort, '2', "SL", sell}, // unchecked again: a plain sell
      {StockPncTicketPane::kExempt, '6', "SSHRT EXEMPT", sell},
      {StockPncTicketPane::kShort, '5', "SSHRT", sell}, // "Short" takes over from "Exempt"
      {StockPncTicketPane::kCover, '1', "BUY", buy},
  };
  for (const Case &c : cases) {
    S().Click(c.button);
    EXPECT_EQ(Ticket().SideCode(), c.code) << c.text;
    EXPECT_EQ(Ticket().SideText(), c.text);
    EXPECT_EQ(S().back_color(), c.colour) << c.text;
    // Send shows the side's picture.
    EXPECT_EQ(Ticket().SendButton().Bitmap(), CSendOrderButton::BitmapFor(c.code, false)) << c.text;
  }
  // Buy to cover leaves "Buy" checked and the sell boxes clear.
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kBuy), 1);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kCover), 1);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kSell), 0);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kExempt), 0);
  S().Click(StockPncTicketPane::kClear);
  EXPECT_EQ(Ticket().SendButton().Bitmap(), CSendOrderButton::BitmapFor(0, false));
  EXPECT_NE(CSendOrderButton::BitmapFor('1', false), CSendOrderButton::BitmapFor('2', false));
}

// The link combo lists the lists, then the baskets, then the masters with
// shares left; the current basket's line is chosen over the current list's.
TEST(StockPncLinkComboTest, ListsBasketsAndMastersWithTheCurrentOneChosen) {
  using Kind = StockPncLinkOffer::Kind;
  const StockPncLinkOffer master{.kind = Kind::kMaster,
                                 .station = "ST9",
                                 .instrument = "S",
                                 .total = 1500,
                                 .executed = 500,
                                 .symbol = "IBM",
                                 .priceText = "20.5",
                                 .name = "NYC-ABC-1",
                                 .key = "M1"};
  StockPncLinkOffer done = master;
  done.baseline = 1000;
  done.key = "M2";
  StockPncLinkOffer shortName = master;
  shortName.name = "NYC";
  shortName.total = -2000;
  shortName.executed = -3000;
  shortName.key = "M3";
  const StockPncLinkOffer list{.kind = Kind::kList, .branch = "NYC", .station = "ST1", .id = "AB", .key = "L1"};
  StockPncLinkOffer currentList = list;
  currentList.id = "AC";
  currentList.current = true;
  currentList.key = "L2";
  const StockPncLinkOffer basket{
      .kind = Kind::kBasket, .branch = "NYC", .station = "ST2", .id = "B1", .current = true, .key = "B1"};
  StockPncLinkOffer otherBasket = basket;
  otherBasket.current = false;
  struct Case {
    const char *what;
    std::vector<StockPncLinkOffer> offers;
    std::vector<std::string> lines;
    std::vector<std::string> keys;
    int selected;
  };
  const Case cases[] = {
      {"every kind, the masters given first",
       {master, done, basket, list, currentList},
       {"NYC   ST1 AB", "NYC   ST1 AC", "NYC   ST2 B1", "S 1,500 IBM 20.5     ABC   ST9 NYC-ABC-1"},
       {"L1", "L2", "B1", "M1"},
       2},
      {"no current basket", {otherBasket, currentList}, {"NYC   ST1 AC", "NYC   ST2 B1"}, {"L2", "B1"}, 0},
      {"nothing current", {list}, {"NYC   ST1 AB"}, {"L1"}, -1},
      {"a short name, a negative total", {shortName}, {"S (2,000) IBM 20.5           ST9 NYC"}, {"M3"}, -1},
      {"nothing", {}, {}, {}, -1},
  };
  for (const Case &c : cases) {
    const StockPncLinkCombo combo = MakeStockPncLinkCombo(c.offers);
    EXPECT_EQ(combo.lines, c.lines) << c.what;
    EXPECT_EQ(combo.keys, c.keys) << c.what;
    EXPECT_EQ(combo.selected, c.selected) << c.what;
  }
}

// The window fills its link combo (after what it holds) and hides it; the
// chosen line names its entry.
TEST_F(StockPncTicketPaneTest, TheLinkComboTakesTheStationsListsAndMasters) {
  ASSERT_NE(window, nullptr);
  const int before = S().GetCount(StockPncTicketPane::kLinkCombo);
  station.linkOffers = {{.kind = StockPncLinkOffer::Kind::kList,
                         .branch = "NYC",
                         .station = "ST1",
                         .id = "AB",
                         .current = true,
                         .key = "L1"}};
  station.masters.linkMasters = {{.kind = StockPncLinkOffer::Kind::kMaster,
                                  .station = "ST9",
                                  .instrument = "S",
                                  .total = 100,
                                  .symbol = "IBM",
                                  .priceText = "MKT",
                                  .name = "NYC-XY-2",
                                  .key = "M1"}};
  S().Show(StockPncTicketPane::kLinkCombo, true);
  Ticket().FillLinkCombo();
  ASSERT_EQ(S().GetCount(StockPncTicketPane::kLinkCombo), before + 2);
  EXPECT_EQ(S().GetItemText(StockPncTicketPane::kLinkCombo, before), "NYC   ST1 AB");
  EXPECT_EQ(S().GetItemText(StockPncTicketPane::kLinkCombo, before + 1), "S 100 IBM MKT     XY    ST9 NYC-XY-2");
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kLinkCombo));
  EXPECT_EQ(Ticket().LinkComboChoice(), "L1");
  S().SetCurSel(StockPncTicketPane::kLinkCombo, before + 1);
  EXPECT_EQ(Ticket().LinkComboChoice(), "M1");
}

// The embedded ticket's labels and boxes stand on the side's colour; the
// ticket's edits and buttons keep the platform's, and with the pop-up
// ticket in use every control does.
TEST_F(StockPncTicketPaneTest, EmbeddedTicketLabelsTakeTheSideColour) {
  ASSERT_NE(window, nullptr);
  const plat::ColorRef buy = plat::Rgb(128, 192, 255);
  const plat::ColorRef sell = plat::Rgb(255, 192, 203);
  const plat::ColorRef none = plat::Rgb(224, 224, 224);
  struct Case {
    const char *embed; // "PointNClick" "EmbedNewOrder"
    int button;        // clicked before the look is taken
    plat::ColorRef labels;
  };
  const Case cases[] = {
      {"1", 0, none},
      {"1", StockPncTicketPane::kBuy, buy},
      {"1", StockPncTicketPane::kSell, sell},
      {"0", StockPncTicketPane::kBuy, plat::kDefaultColor},
      {"1", StockPncTicketPane::kClear, none},
  };
  for (const Case &c : cases) {
    dov::WriteIniString("PointNClick", "EmbedNewOrder", c.embed);
    window->LoadSettings();
    // With the pop-up in use the embedded ticket's buttons are hidden: the
    // side comes through the ticket's setter (as the hot keys set it).
    if (c.button == StockPncTicketPane::kBuy && !S().IsVisible(c.button))
      Ticket().SetSide('1', true);
    else if (c.button != 0)
      S().Click(c.button);
    for (int id : {int(StockPncTicketPane::kBuy), int(StockPncTicketPane::kRoute), int(StockPncTicketPane::kExtraLabel),
                   int(StockPncTicketPane::kCrossShort), int(kCrossTypeTwoDay), int(StockPncTicketPane::kMinLabel),
                   int(StockPncTicketPane::kTicketStatic)})
      EXPECT_EQ(S().control(id).back_color, c.labels) << c.embed << " " << c.button << " control " << id;
    for (int id : {int(StockPncTicketPane::kQuantity), int(StockPncTicketPane::kSend)})
      EXPECT_EQ(S().control(id).back_color, plat::kDefaultColor) << id;
  }
}

// The branch boxes follow the trader's rights, the extra-customer field
// "ShowExtraCustomerField"; the cross's branches and the extra field stand
// only in the embedded ticket, and a reload of the settings applies both.
TEST_F(StockPncTicketPaneTest, TheBranchAndExtraFieldsFollowRightsAndSettings) {
  ASSERT_NE(window, nullptr);
  using T = StockPncTicketPane;
  fakes.dialogs.OpenSurface(CPopUpOrder::kIdd);
  struct Case {
    const char *what;
    bool anyAccount;
    const char *showExtra;
    const char *embed;
    bool branch, crossBranches, extra;
  };
  const std::vector<Case> cases = {
      {"any account, the field on", true, "1", "1", true, true, true},
      {"own accounts only", false, "1", "1", false, false, true},
      {"the field off", true, "0", "1", true, true, false},
      {"a negative setting is off", true, "-1", "1", true, true, false},
      {"the pop-up takes the orders", true, "1", "0", true, false, false},
  };
  dov::WriteIniString("Input", "5LetterExtraCustDescription", "Memo");
  for (const Case &c : cases) {
    station.entry.anyAccount = c.anyAccount;
    dov::WriteIniString("Input", "ShowExtraCustomerField", c.showExtra);
    dov::WriteIniString("PointNClick", "EmbedNewOrder", c.embed);
    window->LoadSettings();
    EXPECT_EQ(S().IsVisible(T::kBranch), c.branch) << c.what;
    for (int id : {T::kCrossBuyBranch, T::kCrossSellBranch})
      EXPECT_EQ(S().IsVisible(id), c.crossBranches) << c.what << " " << id;
    for (int id : {T::kExtra, T::kExtraLabel})
      EXPECT_EQ(S().IsVisible(id), c.extra) << c.what << " " << id;
    EXPECT_EQ(S().GetText(T::kExtraLabel), "Memo") << c.what;
  }
  station.entry.anyAccount = true;
  dov::WriteIniString("Input", "ShowExtraCustomerField", "1");
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "1");
  window->LoadSettings();
  EXPECT_TRUE(S().IsVisible(T::kExtra));
  EXPECT_TRUE(S().IsVisible(T::kCrossBuyBranch));
}

// The embedded ticket's controls stand in the window while it embeds the
// ticket, in a frame across the window under the lists; while the pop-up
// takes the orders they are all hidden (the blank static and the Min
// controls with them), the route's rules offer none of them, and the lists
// take their room.
TEST_F(StockPncTicketPaneTest, ThePopUpTicketTakesTheEmbeddedTicketsControlsAway) {
  ASSERT_NE(window, nullptr);
  using T = StockPncTicketPane;
  plat::FakeSurface &popUp = *fakes.dialogs.OpenSurface(CPopUpOrder::kIdd);
  const int placed[] = {T::kTicketFrame, T::kTicketStatic, T::kBuy,          T::kSell,   T::kCover,
                        T::kQuantity,    T::kPrice,        T::kRoute,        T::kMarket, T::kOrBetter,
                        T::kSend,        T::kClear,        T::kCrossBuyLabel};
  const auto listsBottom = [&] { return S().GetControlRect(CStockPointNClick::kBidList).bottom; };
  const plat::Size client = S().GetClientSize();
  for (int id : placed)
    EXPECT_TRUE(S().IsVisible(id)) << id;
  const plat::Rect frame = S().GetControlRect(T::kTicketFrame);
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.right, client.cx);
  EXPECT_EQ(S().GetControlRect(T::kTicketStatic).top, frame.top + 6);
  EXPECT_LT(listsBottom(), frame.top);
  const int embeddedBottom = listsBottom();
  ChooseRoute("TAL");
  ASSERT_TRUE(S().IsVisible(T::kMpl));

  dov::WriteIniString("PointNClick", "EmbedNewOrder", "0");
  window->LoadSettings();
  for (int id : placed)
    EXPECT_FALSE(S().IsVisible(id)) << id;
  for (int id : {T::kMinLabel, T::kMinQuantity, T::kMinSpin, T::kMpl, T::kPostOnly})
    EXPECT_FALSE(S().IsVisible(id)) << id;
  EXPECT_TRUE(S().IsVisible(T::kAccount));
  EXPECT_EQ(listsBottom(), embeddedBottom + frame.Height());
  // The route's rules run again offer nothing of the hidden ticket.
  Ticket().OnRouteChanged();
  EXPECT_FALSE(S().IsVisible(T::kMpl));
  window->FillTicketFromQuote('1', 10.5, "DEFAULT", "");
  ASSERT_TRUE(popUp.IsWindowVisible());

  // Embedded again: the pop-up goes, the ticket comes back as its route
  // offers it ("MPL" for TAL, no "Booth").
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "1");
  window->LoadSettings();
  EXPECT_FALSE(popUp.IsWindowVisible());
  for (int id : placed)
    EXPECT_TRUE(S().IsVisible(id)) << id;
  EXPECT_TRUE(S().IsVisible(T::kMpl));
  EXPECT_FALSE(S().IsVisible(T::kBooth));
  EXPECT_EQ(listsBottom(), embeddedBottom);

  // RSP mode keeps the ticket in the window, and gives it back when it ends.
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "0");
  window->LoadSettings();
  ASSERT_TRUE(window->EnterSymbol("VOD-L"));
  EXPECT_FALSE(S().IsVisible(T::kBuy));
  S().Click(T::kRsp);
  ASSERT_TRUE(Ticket().RspMode());
  EXPECT_TRUE(S().IsVisible(T::kBuy));
  EXPECT_TRUE(S().IsVisible(T::kTicketFrame));
  S().Click(T::kRsp);
  EXPECT_FALSE(S().IsVisible(T::kBuy));
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "1");
}

// "OB": "DefaultToOrBetter" checks it on each fill of either ticket, an
// order's " OB" moves from its price into the box, Clear and the hot keys
// set it, and a checked box sends a limit price or better.
TEST_F(StockPncTicketPaneTest, TheOrBetterBoxFollowsTheFillsAndGoesWithTheOrder) {
  ASSERT_NE(window, nullptr);
  using T = StockPncTicketPane;
  struct Case {
    const char *setting;
    int checked;
  };
  for (const Case &c : {Case{"0", 0}, Case{"1", 1}}) {
    dov::WriteIniString("PointNClick", "DefaultToOrBetter", c.setting);
    window->FillTicketFromQuote('1', 10.5, "DEFAULT", "");
    EXPECT_EQ(S().GetCheck(T::kOrBetter), c.checked) << c.setting;
  }
  S().Click(T::kSend);
  ASSERT_EQ(station.entry.sent.size(), 1u) << fakes.prompt.last().text;
  EXPECT_NE(station.entry.sent[0].GetPriceText().find("OB"), std::string::npos) << station.entry.sent[0].GetPriceText();
  S().Click(T::kClear);
  EXPECT_EQ(S().GetCheck(T::kOrBetter), 0);
  window->SetHotKeyOB(true);
  EXPECT_EQ(S().GetCheck(T::kOrBetter), 1);

  StockTicketPrefill order;
  order.sideText = "BUY";
  order.quantity = 700;
  for (const char *price : {"10.5 OB", "10.5"}) {
    order.priceText = price;
    window->PrefillTicket(order);
    EXPECT_EQ(S().GetText(T::kPrice), "10.5") << price;
    EXPECT_EQ(S().GetCheck(T::kOrBetter), std::string(price) == "10.5" ? 0 : 1) << price;
  }

  // The pop-up reads the setting at each fill.
  plat::FakeSurface &popUp = *fakes.dialogs.OpenSurface(CPopUpOrder::kIdd);
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "0");
  for (const Case &c : {Case{"1", 1}, Case{"0", 0}}) {
    dov::WriteIniString("PointNClick", "DefaultToOrBetter", c.setting);
    window->FillTicketFromQuote('2', 10.5, "DEFAULT", "");
    EXPECT_EQ(popUp.GetCheck(T::kOrBetter), c.checked) << c.setting;
  }
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "1");
  dov::WriteIniString("PointNClick", "DefaultToOrBetter", "0");
}

// A new symbol starts the window over: the ticket is cleared (its master
// list too), the sweep panel and the "1-Click" boxes go back to their
// start and the pop-up is hidden. The quote feed's reconnect subscribes the
// same symbol again and leaves the ticket as the trader typed it.
TEST_F(StockPncTicketPaneTest, ANewSymbolStartsTheWindowOver) {
  ASSERT_NE(window, nullptr);
  station.masters.masters["M1"] = {.key = "M1", .symbol = "IBM", .side = "BUY", .branch = "NYC", .sequence = 7};
  station.masters.masters["M2"] = {.key = "M2", .symbol = "MSFT", .side = "SL", .branch = "NYC", .sequence = 8};
  dov::WriteIniString("PointNClick", "1ClickDefault", "1");
  const auto typeTicket = [&] {
    TypeLimitBuy();
    S().SetCheck(StockPncTicketPane::kHidden, 1);
    S().SetCheck(StockPncQuickPanels::kCustomOneClick, 0);
    S().SetText(CStockPointNClick::kWorstPrice, "20.50");
    S().Click(StockPncTicketPane::kLink);
    ASSERT_EQ(S().GetCount(StockPncTicketPane::kMasterList), 1);
    S().Show(CStockPointNClick::kPicture, true);
  };
  struct Case {
    const char *what;
    std::function<void()> next;
    bool startsOver;
  };
  const Case cases[] = {
      {"another symbol", [&] { window->EnterSymbol("MSFT"); }, true},
      {"the feed's reconnect", [&] { set.ResubscribeAll(); }, false},
  };
  for (const Case &c : cases) {
    typeTicket();
    if (CPopUpOrder *popUp = window->PopUpTicket())
      popUp->ShowWindow(plat::kSwShowNormal);
    c.next();
    EXPECT_EQ(Ticket().SideCode() == 0, c.startsOver) << c.what;
    EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), c.startsOver ? "0" : "500") << c.what;
    EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), c.startsOver ? "" : "10.5") << c.what;
    if (c.startsOver)
      EXPECT_EQ(S().GetCheck(StockPncTicketPane::kHidden), 0) << c.what;
    EXPECT_EQ(S().GetCount(StockPncTicketPane::kMasterList), c.startsOver ? 0 : 1) << c.what;
    EXPECT_EQ(S().GetCheck(StockPncQuickPanels::kCustomOneClick), c.startsOver ? 1 : 0) << c.what;
    EXPECT_EQ(S().GetText(CStockPointNClick::kWorstPrice), c.startsOver ? "" : "20.50") << c.what;
    EXPECT_EQ(S().IsVisible(CStockPointNClick::kPicture), !c.startsOver) << c.what;
    if (CPopUpOrder *popUp = window->PopUpTicket())
      EXPECT_EQ(popUp->Surface().IsWindowVisible(), !c.startsOver) << c.what;
    S().Click(StockPncTicketPane::kClear);
  }
}

// "P / D": checked, the entries are asked for and kept with the ticket; a
// dialog left without an entry, or the box unchecked, empties them.
TEST_F(StockPncTicketPaneTest, PegDiscretionBoxAsksForItsEntries) {
  ASSERT_NE(window, nullptr);
  // The box shows on a peg and discretion route.
  ChooseRoute("TAL");
  fakes.dialogs.QueueScript([](plat::FakeSurface &, plat::CDialogModel &dialog) {
    auto &entries = static_cast<CPegDiscretion &>(dialog);
    entries.m_strPeg = "P-B";
    entries.m_strDiscretion = "I-0.05Q100";
    dialog.EndDialog(plat::kIdOk);
  });
  S().Click(StockPncTicketPane::kPegDiscretion);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kPegDiscretion), 1);
  EXPECT_EQ(Ticket().Form().pegItem, "P-B");
  EXPECT_EQ(Ticket().Form().discretionItem, "I-0.05Q100");
  EXPECT_TRUE(Ticket().Form().pegDiscretion);
  S().Click(StockPncTicketPane::kPegDiscretion);
  EXPECT_EQ(Ticket().PegItem(), "");
  EXPECT_EQ(Ticket().DiscretionItem(), "");
  // Cancelled: nothing given, the box goes off again.
  S().Click(StockPncTicketPane::kPegDiscretion);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kPegDiscretion), 0);
  EXPECT_FALSE(Ticket().Form().pegDiscretion);
}

// Clear drops the peg terms with the order they were asked for, and the
// sweep panel starts over.
TEST_F(StockPncTicketPaneTest, ClearDropsThePegTermsAndTheSweep) {
  ASSERT_NE(window, nullptr);
  ChooseRoute("TAL");
  fakes.dialogs.QueueScript([](plat::FakeSurface &, plat::CDialogModel &dialog) {
    auto &entries = static_cast<CPegDiscretion &>(dialog);
    entries.m_strPeg = "P-B";
    entries.m_strDiscretion = "I-0.05Q100";
    dialog.EndDialog(plat::kIdOk);
  });
  S().Click(StockPncTicketPane::kPegDiscretion);
  ASSERT_EQ(Ticket().PegItem(), "P-B");
  S().SetText(CStockPointNClick::kWorstPrice, "20.50");
  S().Click(StockPncTicketPane::kClear);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kPegDiscretion), 0);
  EXPECT_EQ(Ticket().PegItem(), "");
  EXPECT_EQ(Ticket().DiscretionItem(), "");
  EXPECT_FALSE(Ticket().Form().pegDiscretion);
  EXPECT_EQ(Ticket().Form().pegItem, "");
  EXPECT_EQ(S().GetText(CStockPointNClick::kWorstPrice), "");
}

TEST_F(StockPncTicketPaneTest, PriceButtonsAndClear) {
  ASSERT_NE(window, nullptr);
  S().Click(StockPncTicketPane::kClose); // an empty price stays empty
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "");
  S().Click(StockPncTicketPane::kMarket);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "MKT");
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kMarket), 0);
  S().Click(StockPncTicketPane::kClose);
  S().Click(StockPncTicketPane::kClose);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "MKT CLO");
  S().Type(StockPncTicketPane::kPrice, "10.5");
  S().Click(StockPncTicketPane::kClose);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "10.5 CLO");

  TypeLimitBuy();
  ChooseRoute("Ping-FAST");
  S().Type(StockPncTicketPane::kExtra, "X-1");
  S().Click(StockPncTicketPane::kClear);
  EXPECT_EQ(Ticket().SideCode(), 0);
  EXPECT_EQ(Ticket().SideText(), "");
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kBuy), 0);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "0");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kExtra), "");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kRoute), "DEFAULT");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kTimeInForce), "DAY");
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kTimeInForce));
}

TEST_F(StockPncTicketPaneTest, RouteRefreshShowsWhatTheDestinationAllows) {
  ASSERT_NE(window, nullptr);
  station.entry.settings.routeAwayByDefault = true;
  station.entry.settings.boothRouting = true;
  station.settings.otcMaxShowQuantity = "100";
  struct Case {
    const char *route;
    bool noRouteAway, noRouteAwayEnabled, booth, hidden, mpl, postOnly, nyseImbalance;
    const char *maxShow;
    const char *tif;
    bool tifEnabled;
  };
  const Case cases[] = {
      // "DEFAULT" for the listed IBM resolves to NYSE: the floor options.
      {"DEFAULT", true, true, true, true, false, false, false, "100", "DAY", true},
      {"CHX", true, false, false, false, false, false, false, "0", "DAY", true},
      {"TAL", true, true, false, true, true, true, false, "100", "DAY", true},
      {"BATS", false, true, false, true, false, true, false, "100", "DAY", true},
      {"FIXNY", true, true, true, false, false, false, true, "100", "DAY", true},
      // A ping route is electronic and ping-capable as the station names it.
      {"Ping-FAST", false, true, false, true, false, false, false, "100", "IOC", false},
      // Back from a ping route: the time in force is given back.
      {"DEFAULT", true, true, true, true, false, false, false, "100", "DAY", true},
  };
  for (const Case &c : cases) {
    ChooseRoute(c.route);
    plat::FakeSurface &s = S();
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kNoRouteAway), c.noRouteAway) << c.route;
    if (c.noRouteAway) {
      EXPECT_EQ(s.GetCheck(StockPncTicketPane::kNoRouteAway), 1) << c.route;
      EXPECT_EQ(s.IsEnabled(StockPncTicketPane::kNoRouteAway), c.noRouteAwayEnabled) << c.route;
    }
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kBooth), c.booth) << c.route;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kHidden), c.hidden) << c.route;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kMpl), c.mpl) << c.route;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kPostOnly), c.postOnly) << c.route;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kNyseImbalanceOnly), c.nyseImbalance) << c.route;
    EXPECT_EQ(s.GetText(StockPncTicketPane::kMaxShow), c.maxShow) << c.route;
    EXPECT_EQ(s.GetText(StockPncTicketPane::kTimeInForce), c.tif) << c.route;
    EXPECT_EQ(s.IsEnabled(StockPncTicketPane::kTimeInForce), c.tifEnabled) << c.route;
  }
  // "Hidden" zeroes and locks "Max"; unchecked it gets the shown quantity
  // back.
  S().Click(StockPncTicketPane::kHidden);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "0");
  EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kMaxShow));
  S().Click(StockPncTicketPane::kHidden);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "100");
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kMaxShow));
  // So on a ping route.
  ChooseRoute("Ping-FAST");
  S().Click(StockPncTicketPane::kHidden);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "0");
  S().Click(StockPncTicketPane::kHidden);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "100");
  // A setting that is no quantity is refused: no shown quantity.
  station.settings.otcMaxShowQuantity = "99999999999";
  ChooseRoute("TAL");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "0");
}

// "DEFAULT" in the window's route box: the MASTER and venue rows follow the
// out-queue the route text took in its place, the order options
// ("NoRouteAway" to "Booth") what the station resolves "DEFAULT" itself to
// (NYSE here). The pop-up works one destination out of its route text.
TEST_F(StockPncTicketPaneTest, TheWindowsOrderOptionsGoByTheRouteBoxAsItStands) {
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->PopUpTicket(), nullptr);
  station.entry.settings.boothRouting = true;
  station.settings.otcMaxShowQuantity = "100";
  station.extraRoutes = {"SOES"};
  Ticket().RebuildRouteList();
  struct Options {
    bool booth, noRouteAway, hidden, maxShow, min, peg, mpl, nasdaq;
  };
  struct Case {
    const char *symbol;
    const char *otcQueue, *defaultQueue;
    Options window, popUp;
  };
  const Case cases[] = {
      // A listed symbol whose out-queue is TAL.
      {"IBM",
       "NQ",
       "TAL",
       {true, true, true, true, false, false, true, false},
       {false, true, true, true, true, true, true, false}},
      // A NASDAQ symbol whose out-queue is SOES: the NASDAQ panel stays.
      {"MSFT",
       "SOES",
       "DEFAULT",
       {true, true, true, true, false, false, false, true},
       {false, true, true, true, true, true, false, true}},
      {"MSFT",
       "NQ",
       "DEFAULT",
       {true, true, true, true, false, false, false, false},
       {false, false, true, false, false, false, false, false}},
      // A market suffix leaves the window no route text; the pop-up keeps
      // "DEFAULT".
      {"RY-T",
       "NQ",
       "DEFAULT",
       {true, true, true, true, false, false, false, false},
       {true, true, true, true, false, false, false, false}},
  };
  plat::FakeSurface &popUp = *fakes.dialogs.OpenSurface(CPopUpOrder::kIdd);
  StockTicketPrefill order;
  order.sideText = "BUY";
  order.routeName = "DEFAULT";
  order.quantity = 100;
  order.priceText = "10.5";
  const auto expect = [](plat::FakeSurface &s, const Options &o, const std::string &what) {
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kBooth), o.booth) << what;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kNoRouteAway), o.noRouteAway) << what;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kHidden), o.hidden) << what;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kMaxShow), o.maxShow) << what;
    EXPECT_EQ(s.GetText(StockPncTicketPane::kMaxShow), o.maxShow ? "100" : "0") << what;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kMinQuantity), o.min) << what;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kPegDiscretion), o.peg) << what;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kMpl), o.mpl) << what;
    EXPECT_EQ(s.IsVisible(StockPncTicketPane::kNasdaqCross), o.nasdaq) << what;
  };
  for (const Case &c : cases) {
    station.otcQueue = c.otcQueue;
    station.defaultQueue = c.defaultQueue;
    window->EnterSymbol(c.symbol);
    ChooseRoute("DEFAULT");
    const std::string what = std::string(c.symbol) + " via " + c.otcQueue + "/" + c.defaultQueue;
    expect(S(), c.window, what + " (window)");
    window->PopUpTicket()->FillTicket(order);
    expect(popUp, c.popUp, what + " (pop-up)");
  }
  // "Hidden" gives "Max" back from the route box's destination.
  S().Click(StockPncTicketPane::kHidden);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "0");
  S().Click(StockPncTicketPane::kHidden);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "100");
}

// In RSP mode the route box holds a quote's name, which is no destination:
// "NITERSP" would take a minimum quantity.
TEST_F(StockPncTicketPaneTest, AQuoteInTheRouteBoxOffersNoOrderOptions) {
  ASSERT_NE(window, nullptr);
  station.entry.settings.boothRouting = true;
  ASSERT_TRUE(window->EnterSymbol("VOD-L"));
  S().Click(StockPncTicketPane::kRsp);
  ASSERT_TRUE(Ticket().RspMode());
  dov::CDovFixExt answer;
  answer.SetField(dov::tag::kQuoteID, "Q77");
  answer.SetField(dov::tag::kBidPx, "20.02");
  answer.SetField(dov::tag::kOfferPx, "20");
  answer.SetField(dov::tag::kBidSize, "100");
  answer.SetField(dov::tag::kOfferSize, "200");
  answer.SetField(dov::tag::kCurrency, "GBP");
  Ticket().OnQuote(answer);
  ChooseRoute("NITERSP");
  ASSERT_EQ(S().GetText(StockPncTicketPane::kRoute), "NITERSP");
  for (int id : {StockPncTicketPane::kMinQuantity, StockPncTicketPane::kMaxShow, StockPncTicketPane::kHidden,
                 StockPncTicketPane::kNoRouteAway, StockPncTicketPane::kBooth, StockPncTicketPane::kPegDiscretion})
    EXPECT_FALSE(S().IsVisible(id)) << id;
}

TEST_F(StockPncTicketPaneTest, RoutesLearntLaterReachTheOpenWindowsOnce) {
  ASSERT_NE(window, nullptr);
  const int before = S().GetCount(StockPncTicketPane::kRoute);
  set.AddRoute("EDGX");
  set.AddRoute("EDGX");
  set.AddRoute("");
  EXPECT_EQ(S().GetCount(StockPncTicketPane::kRoute), before + 1);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kRoute), "DEFAULT"); // the choice stays
}

TEST_F(StockPncTicketPaneTest, DefaultRouteFollowsTheSymbol) {
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Ticket().RouteText(), "DEFAULT"); // a listed symbol: the DEFAULT out-queue
  window->EnterSymbol("MSFT");
  EXPECT_EQ(Ticket().RouteText(), "NQ"); // NASDAQ: the OTC out-queue
  window->EnterSymbol("RY-T");
  EXPECT_EQ(Ticket().RouteText(), ""); // a market suffix: none
}

TEST_F(StockPncTicketPaneTest, ALimitBuyReachesTheSendPathWithTheTicketsFields) {
  ASSERT_NE(window, nullptr);
  TypeLimitBuy();
  S().Click(StockPncTicketPane::kSend);
  ASSERT_EQ(station.entry.sent.size(), 1u) << fakes.prompt.last().text;
  const NewOrderRequest &sent = station.entry.sent[0];
  EXPECT_EQ(sent.GetSideText(), "BUY");
  EXPECT_EQ(sent.GetSymbol(), "IBM");
  EXPECT_EQ(sent.GetQuantity(), 500);
  EXPECT_EQ(sent.GetCustomer(), "ACC1");
  EXPECT_EQ(sent.GetTimeInForce(), "DAY");
  EXPECT_TRUE(fakes.prompt.shown().empty());
}

// The window sends "DEFAULT" as the station resolves it for the symbol,
// also where its route text is another out-queue or none (a market suffix).
TEST_F(StockPncTicketPaneTest, DefaultSendsAsTheStationResolvesIt) {
  ASSERT_NE(window, nullptr);
  station.defaultQueue = "TAL";
  for (const char *symbol : {"IBM", "MSFT", "RY-T"}) {
    station.entry.sent.clear();
    window->EnterSymbol(symbol);
    ChooseRoute("DEFAULT");
    TypeLimitBuy();
    S().Type(StockPncTicketPane::kAccount, "ACC1");
    S().Click(StockPncTicketPane::kSend);
    ASSERT_EQ(station.entry.sent.size(), 1u) << symbol << ": " << fakes.prompt.last().text;
    EXPECT_EQ(station.entry.sent[0].GetSymbol(), symbol);
    EXPECT_EQ(station.entry.sent[0].GetRoute(), "NYSE") << symbol;
  }
}

TEST_F(StockPncTicketPaneTest, RefusalsSendNothingAndPointAtTheirControl) {
  ASSERT_NE(window, nullptr);
  struct Case {
    const char *what;
    bool side;
    const char *quantity;
    const char *price;
    const char *text;
    int focus;
  };
  const Case cases[] = {
      {"no side", false, "500", "10.5", "Invalid Instruction.", 0},
      {"no quantity", true, "", "10.5", "Invalid Quantity.", StockPncTicketPane::kQuantity},
      {"quantity not a number", true, "5x0", "10.5", "Invalid Quantity.", StockPncTicketPane::kQuantity},
      {"quantity past its field", true, "99999999999", "10.5", "Invalid Quantity.", StockPncTicketPane::kQuantity},
      {"no price", true, "500", "", "Invalid Price.", StockPncTicketPane::kPrice},
  };
  for (const Case &c : cases) {
    S().Click(StockPncTicketPane::kClear);
    if (c.side)
      S().Click(StockPncTicketPane::kBuy);
    S().Type(StockPncTicketPane::kQuantity, c.quantity);
    S().Type(StockPncTicketPane::kPrice, c.price);
    fakes.prompt.Clear();
    S().Click(StockPncTicketPane::kSend);
    EXPECT_TRUE(station.entry.sent.empty()) << c.what;
    EXPECT_EQ(fakes.prompt.last().text, c.text) << c.what;
    if (c.focus != 0)
      EXPECT_EQ(S().GetFocus(), c.focus) << c.what;
  }
  // A stopped account: the send path told the user; nothing leaves.
  S().Click(StockPncTicketPane::kClear);
  TypeLimitBuy();
  S().Type(StockPncTicketPane::kAccount, "STOPPED");
  S().Click(StockPncTicketPane::kSend);
  EXPECT_TRUE(station.entry.sent.empty());
}

TEST_F(StockPncTicketPaneTest, LocateControlsFollowTheSideAndTheAccount) {
  ASSERT_NE(window, nullptr);
  station.entry.settings.defaultToLocated = true;
  plat::FakeSurface &s = S();
  s.Click(StockPncTicketPane::kSell);
  s.Click(StockPncTicketPane::kShort);
  EXPECT_FALSE(s.IsVisible(StockPncTicketPane::kLocated)); // ACC1 does not locate itself
  s.Type(StockPncTicketPane::kAccount, "SELF1");
  ASSERT_TRUE(s.IsVisible(StockPncTicketPane::kLocated));
  EXPECT_EQ(s.GetCheck(StockPncTicketPane::kLocated), 1);
  ASSERT_EQ(s.GetCount(StockPncTicketPane::kLocateCode), 2); // the empty entry left out
  EXPECT_EQ(s.GetItemText(StockPncTicketPane::kLocateCode, 0), "LC1");
  // The user's choice stays while the side and account still qualify.
  s.Click(StockPncTicketPane::kLocated);
  s.Type(StockPncTicketPane::kAccount, "SELF1");
  EXPECT_EQ(s.GetCheck(StockPncTicketPane::kLocated), 0);
  // A buy hides and clears them.
  s.Click(StockPncTicketPane::kBuy);
  EXPECT_FALSE(s.IsVisible(StockPncTicketPane::kLocated));
  EXPECT_EQ(s.GetCheck(StockPncTicketPane::kLocated), 0);
  EXPECT_FALSE(s.IsVisible(StockPncTicketPane::kLocateCode));

  // A located short sale with a code: the order names it and the code is
  // kept among the recent ones.
  s.Click(StockPncTicketPane::kSell);
  s.Click(StockPncTicketPane::kShort);
  ASSERT_TRUE(s.IsVisible(StockPncTicketPane::kLocated));
  s.Type(StockPncTicketPane::kQuantity, "500");
  s.Type(StockPncTicketPane::kPrice, "10.5");
  s.Type(StockPncTicketPane::kLocateCode, "LC9");
  s.Click(StockPncTicketPane::kSend);
  ASSERT_EQ(station.entry.sent.size(), 1u) << fakes.prompt.last().text;
  EXPECT_EQ(station.entry.sent[0].GetSideText(), "SSHRT");
  NewOrderRequest sent = station.entry.sent[0];
  const std::string text = sent.ToText("STA1");
  EXPECT_NE(text.find("A-SELFLOC"), std::string::npos) << text;
  EXPECT_NE(station.entry.sent[0].GetOtherItems().find("AX-LC9"), std::string::npos)
      << station.entry.sent[0].GetOtherItems();
  ASSERT_FALSE(station.saved.empty());
  EXPECT_EQ(station.saved.back().substr(station.saved.back().size() - 3), "LC9");
}

TEST_F(StockPncTicketPaneTest, EnterSendsAndALetterStartsANewSymbol) {
  ASSERT_NE(window, nullptr);
  TypeLimitBuy();
  S().SetFocus(StockPncTicketPane::kPrice);
  EXPECT_TRUE(S().PressKey(plat::kVkReturn));
  EXPECT_EQ(station.entry.sent.size(), 1u);
  // Enter in the symbol box is the symbol's own.
  S().SetFocus(CStockPointNClick::kSymbol);
  S().PressKey(plat::kVkReturn);
  EXPECT_EQ(station.entry.sent.size(), 1u);
  // A letter on the bid list goes to the symbol box.
  S().SetFocus(CStockPointNClick::kBidList);
  EXPECT_TRUE(S().PressKey('M'));
  EXPECT_EQ(S().GetFocus(), CStockPointNClick::kSymbol);
  EXPECT_EQ(S().GetText(CStockPointNClick::kSymbol), "M");
  // A letter typed into the price edit stays there.
  S().SetFocus(StockPncTicketPane::kPrice);
  EXPECT_FALSE(Ticket().PreTranslateMessage(
      {.message = plat::kWmKeyDown, .virtual_key = 'M', .control_id = StockPncTicketPane::kPrice}));
}

} // namespace
} // namespace qel

namespace qel {
namespace {

StockPncMasterFacts StockPncTicketPaneMaster(const std::string &key, const std::string &side, int32_t sequence) {
  return StockPncMasterFacts{.key = key,
                             .name = "Master " + key,
                             .symbol = "IBM",
                             .side = side,
                             .sideDescription = side,
                             .priceText = "10.25",
                             .account = "MACC",
                             .branch = "XYZ",
                             .sequence = sequence,
                             .available = 1000,
                             .openOnOpen = 0,
                             .openOnClose = 0};
}

std::vector<std::string> StockPncTicketPaneItems(plat::FakeSurface &s, int id) {
  std::vector<std::string> items;
  for (int i = 0; i < s.GetCount(id); ++i)
    items.push_back(s.GetItemText(id, i));
  return items;
}

} // namespace

TEST_F(StockPncTicketPaneTest, LinkListsTheSymbolsMastersAndHoldsTheTicketToTheChosenOne) {
  ASSERT_NE(window, nullptr);
  // No master: the list stays off and the trader is told.
  S().Click(StockPncTicketPane::kLink);
  EXPECT_EQ(fakes.prompt.last().text, "No Master Orders eligible for linking.");
  EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kMasterList));

  station.extraRoutes = {"XMASTER"};
  Ticket().RebuildRouteList();
  station.masters.masters = {{"K2", StockPncTicketPaneMaster("K2", "BUY", 12)},
                             {"K1", StockPncTicketPaneMaster("K1", "BUY", 3)}};
  station.masters.masters["K3"] = StockPncTicketPaneMaster("K3", "SL", 5);
  station.masters.masters["K3"].symbol = "MSFT";
  S().Click(StockPncTicketPane::kLink);
  EXPECT_EQ(StockPncTicketPaneItems(S(), StockPncTicketPane::kMasterList),
            (std::vector<std::string>{"XYZ-12", "XYZ-3"}));
  ASSERT_TRUE(S().IsEnabled(StockPncTicketPane::kMasterList));

  S().Choose(StockPncTicketPane::kMasterList, 1);
  EXPECT_EQ(Ticket().LinkedMaster(), "K1");
  EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kMasterList));
  EXPECT_EQ(Ticket().SideText(), "BUY");
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kBuy));
  EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kSell));
  for (int held : {StockPncTicketPane::kAccount, StockPncTicketPane::kBranch, StockPncTicketPane::kExtra,
                   StockPncTicketPane::kShort, StockPncTicketPane::kCover})
    EXPECT_FALSE(S().IsEnabled(held)) << held;
  EXPECT_EQ(S().GetText(StockPncTicketPane::kAccount), "MACC");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kBranch), "XYZ");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "10.25");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "500");
  // Routes that make masters of their own are gone while linked.
  const std::vector<std::string> linked = StockPncTicketPaneItems(S(), StockPncTicketPane::kRoute);
  EXPECT_EQ(std::count(linked.begin(), linked.end(), "XMASTER"), 0);
  EXPECT_EQ(std::count(linked.begin(), linked.end(), "TAL"), 0);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kRoute), "DEFAULT");

  // A new symbol ends the link, with the alert when asked for.
  station.masters.settings.alertOnClearLink = true;
  fakes.prompt.Clear();
  window->EnterSymbol("MSFT");
  EXPECT_FALSE(Ticket().IsLinked());
  EXPECT_EQ(fakes.prompt.last().text, "Link to master order 'Master K1' cleared!");
  EXPECT_EQ(station.masters.notices, (std::vector<std::string>{"Link to master order 'Master K1' cleared!"}));
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kSell));
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kAccount));
  EXPECT_EQ(S().GetText(StockPncTicketPane::kBranch), "ABC");
  const std::vector<std::string> cleared = StockPncTicketPaneItems(S(), StockPncTicketPane::kRoute);
  EXPECT_EQ(std::count(cleared.begin(), cleared.end(), "XMASTER"), 1);
  EXPECT_EQ(std::count(cleared.begin(), cleared.end(), "TAL"), 1);
}

// Applying the settings again puts the trader's current branch into the
// ticket, but a linked master's branch stands: its children go under it.
TEST_F(StockPncTicketPaneTest, LoadSettingsTakesTheCurrentBranchUnlessAMasterIsLinked) {
  ASSERT_NE(window, nullptr);
  S().SetText(StockPncTicketPane::kBranch, "QQQ");
  window->LoadSettings();
  EXPECT_EQ(S().GetText(StockPncTicketPane::kBranch), "ABC");

  station.masters.masters = {{"K1", StockPncTicketPaneMaster("K1", "BUY", 3)}};
  S().Click(StockPncTicketPane::kLink);
  S().Choose(StockPncTicketPane::kMasterList, 0);
  ASSERT_TRUE(Ticket().IsLinked());
  ASSERT_EQ(S().GetText(StockPncTicketPane::kBranch), "XYZ");
  window->LoadSettings();
  EXPECT_EQ(S().GetText(StockPncTicketPane::kBranch), "XYZ");
}

TEST_F(StockPncTicketPaneTest, ALinkedMasterShowsInThePositionLineAndKeepsItsSideOfTheQuickPanels) {
  class Display final : public StockPointNClickDisplayView {
  public:
    bool ReadCaption(const std::string &, StockPncCaptionFacts &) override { return true; }
    bool ReadPosition(const std::string &, const std::string &, StockPncPosition &) override { return false; }
    bool IsDuringMarketHours() override { return true; }
    bool IsAmexListed(const std::string &) override { return false; }
  } display;
  set.SetDisplayView(&display);
  ASSERT_NE(window, nullptr);
  window->RunViewCommand(CStockPointNClick::kCmdShowOrders);
  ASSERT_FALSE(window->ShowsOrders());
  window->RunViewCommand(CStockPointNClick::kCmdShowHitTake);
  EXPECT_FALSE(S().IsVisible(CStockPointNClick::kStatusBar));
  station.masters.masters = {{"K1", StockPncTicketPaneMaster("K1", "BUY", 3)}};
  Ticket().SetLinkToMasterOrder("K1");
  EXPECT_EQ(window->PositionLine(), "Linked to Master Master K1-3");
  EXPECT_TRUE(S().IsVisible(CStockPointNClick::kStatusBar));
  // A buying master: buy buttons only, and no hit of the bid.
  EXPECT_TRUE(S().IsVisible(StockPncQuickPanels::kCustomBuys[0]));
  EXPECT_FALSE(S().IsVisible(StockPncQuickPanels::kCustomSells[0]));
  EXPECT_FALSE(S().IsEnabled(StockPncQuickPanels::kHitBid));
  EXPECT_TRUE(S().IsEnabled(StockPncQuickPanels::kTakeOffer));
  Ticket().ClearLinkToMasterOrder();
  EXPECT_EQ(window->PositionLine(), "");
  EXPECT_FALSE(S().IsVisible(CStockPointNClick::kStatusBar));
  EXPECT_TRUE(S().IsVisible(StockPncQuickPanels::kCustomSells[0]));
  set.SetDisplayView(nullptr);
}

// The pop-up of a linked window whose master has left the station still
// sends as the master's child (which the master's send refuses), never as a
// plain order.
TEST_F(StockPncTicketPaneTest, APopUpOfALinkedWindowSendsNoPlainOrderOnceTheMasterIsGone) {
  ASSERT_NE(window, nullptr);
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "0");
  window->LoadSettings();
  station.masters.masters = {{"K1", StockPncTicketPaneMaster("K1", "BUY", 3)}};
  Ticket().SetLinkToMasterOrder("K1");
  station.masters.masters.clear();
  window->FillTicketFromQuote('1', 10.5, "DEFAULT", "");
  CPopUpOrder *popUp = window->PopUpTicket();
  ASSERT_NE(popUp, nullptr);
  popUp->OnButtonSend();
  EXPECT_TRUE(station.entry.sent.empty());
  for (const auto &[key, child] : station.masters.children)
    EXPECT_EQ(key, "K1");
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "1");
}

TEST_F(StockPncTicketPaneTest, RefillQuantityFromTheMaster) {
  ASSERT_NE(window, nullptr);
  struct Case {
    int32_t initial;
    bool balance;
    int32_t available;
    int32_t openOnOpen;
    const char *quantity;
  };
  const Case cases[] = {
      {500, false, 300, 0, "300"}, {200, false, 300, 0, "200"}, {500, true, 300, 0, "300"},
      {200, true, 300, 0, "300"},  {500, false, 300, 400, "0"}, {500, true, 300, 400, "0"},
  };
  for (const Case &c : cases) {
    StockPncMasterFacts master = StockPncTicketPaneMaster("K1", "SL", 1);
    master.available = c.available;
    master.openOnOpen = c.openOnOpen;
    station.masters.masters = {{"K1", master}};
    station.masters.settings.initialQuantity = c.initial;
    station.masters.settings.balanceForMaster = c.balance;
    Ticket().SetLinkToMasterOrder("K1");
    Ticket().RefreshFromMasterOrder();
    EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), c.quantity)
        << c.initial << " " << c.balance << " " << c.available << " " << c.openOnOpen;
    EXPECT_EQ(Ticket().SideText(), "SL");
    EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kBuy));
  }
}

TEST_F(StockPncTicketPaneTest, RefillTakesTheSymbolsOwnInitialQuantityFirst) {
  ASSERT_NE(window, nullptr);
  struct Case {
    std::optional<std::string> perSymbol;
    int32_t initial;
    const char *quantity;
  };
  const Case cases[] = {
      {"200", 500, "200"},        {"0", 100, "100"},     // 0 counts as none
      {"12X", 100, "12"},                                // read as far as it goes, as the book clicks read it
      {"abc", 100, "100"},                               // unreadable: the setting, logged
      {std::nullopt, 250, "250"}, {"9000", 100, "1000"}, // never more than the master has left
  };
  for (const Case &c : cases) {
    station.masters.masters = {{"K1", StockPncTicketPaneMaster("K1", "BUY", 1)}};
    station.masters.settings.initialQuantity = c.initial;
    station.masters.perSymbol = c.perSymbol;
    Ticket().SetLinkToMasterOrder("K1");
    Ticket().RefreshFromMasterOrder();
    EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), c.quantity) << c.perSymbol.value_or("none");
    // The extra text and its label are held with the link.
    EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kExtraLabel));
  }
  // Clear keeps a linked window on its master's side.
  S().Click(StockPncTicketPane::kClear);
  EXPECT_EQ(Ticket().SideText(), "BUY");
  Ticket().ClearLinkToMasterOrder();
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kExtraLabel));
  S().Click(StockPncTicketPane::kClear);
  EXPECT_EQ(Ticket().SideText(), "");
}

// A linked window trades its master's side: "Buy" and "Sell" give it back
// (the default boxes do not apply), and a short-selling master whose terms
// say it locates itself holds "Located" checked for its children.
TEST_F(StockPncTicketPaneTest, ALinkedWindowKeepsItsMastersSideAndLocate) {
  ASSERT_NE(window, nullptr);
  struct Case {
    const char *side, *description, *extra;
    int button;
    const char *sideText;
    bool cover, located, locatedEnabled;
    const char *childLocate;
  };
  const Case cases[] = {
      {"BUY MINUS", "BUY MINUS", "", StockPncTicketPane::kBuy, "BUY MINUS", false, false, true, nullptr},
      {"BUY", "BUY COVER", "", StockPncTicketPane::kBuy, "BUY", true, false, true, nullptr},
      {"SSHRT", "SSHRT", "A-SELFLOC X-1", StockPncTicketPane::kSell, "SSHRT", false, true, false, "SELFLOC"},
      // Without the master's word the trader chooses.
      {"SSHRT", "SSHRT", "X-1", StockPncTicketPane::kSell, "SSHRT", false, true, true, ""},
  };
  S().SetCheck(StockPncTicketPane::kDefaultCover, 1);
  for (const Case &c : cases) {
    StockPncMasterFacts master = StockPncTicketPaneMaster("K1", c.side, 1);
    master.sideDescription = c.description;
    master.customerExtra = c.extra;
    master.account = "SELF1";
    Ticket().ClearLinkToMasterOrder();
    station.masters.masters = {{"K1", master}};
    station.masters.children.clear();
    Ticket().SetLinkToMasterOrder("K1");
    Ticket().RefreshFromMasterOrder();
    S().SetCheck(StockPncTicketPane::kCover, 0);
    S().Click(c.button);
    EXPECT_EQ(Ticket().SideText(), c.sideText) << c.side;
    EXPECT_EQ(S().GetCheck(StockPncTicketPane::kCover), c.cover ? 1 : 0) << c.description;
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kLocated), c.located) << c.extra;
    if (!c.located)
      continue;
    EXPECT_EQ(S().IsEnabled(StockPncTicketPane::kLocated), c.locatedEnabled) << c.extra;
    S().Type(StockPncTicketPane::kQuantity, "200");
    S().Click(StockPncTicketPane::kSend);
    ASSERT_EQ(station.masters.children.size(), 1u) << fakes.prompt.last().text;
    EXPECT_EQ(station.masters.children[0].second.locateCode, c.childLocate) << c.extra;
  }
  // The link gone, the box is the trader's again.
  Ticket().ClearLinkToMasterOrder();
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kLocated));
}

TEST_F(StockPncTicketPaneTest, SendWhileLinkedMakesAManualChildOfTheMaster) {
  ASSERT_NE(window, nullptr);
  station.masters.masters = {{"K1", StockPncTicketPaneMaster("K1", "BUY", 1)}};
  Ticket().SetLinkToMasterOrder("K1");
  Ticket().RefreshFromMasterOrder();
  S().Type(StockPncTicketPane::kQuantity, "200");
  fakes.prompt.Clear();
  S().Click(StockPncTicketPane::kSend);
  ASSERT_EQ(station.masters.children.size(), 1u) << fakes.prompt.last().text;
  EXPECT_EQ(fakes.prompt.last().text, "Send Manual Child Order?");
  const auto &[key, child] = station.masters.children[0];
  EXPECT_EQ(key, "K1");
  EXPECT_EQ(child.quantity, 200);
  EXPECT_EQ(child.priceText, "10.25");
  EXPECT_EQ(child.route, "DEFAULT");
  EXPECT_TRUE(child.markC);
  EXPECT_TRUE(station.entry.sent.empty());

  // Cancelled: no child. Above the master's room: refused by the check.
  fakes.prompt.QueueAnswer(plat::kIdCancel);
  S().Click(StockPncTicketPane::kSend);
  EXPECT_EQ(station.masters.children.size(), 1u);
  S().Type(StockPncTicketPane::kQuantity, "1001");
  fakes.prompt.Clear();
  S().Click(StockPncTicketPane::kSend);
  EXPECT_EQ(station.masters.children.size(), 1u);
  EXPECT_NE(fakes.prompt.last().text, "Send Manual Child Order?");
}

// "Min" stands only for destinations that take a minimum quantity; what it
// holds there reaches the request, or refuses a quantity below it.
TEST_F(StockPncTicketPaneTest, MinQuantityFollowsTheRouteAndReachesTheRequest) {
  ASSERT_NE(window, nullptr);
  struct Shown {
    const char *route;
    bool min;
  };
  const Shown shown[] = {{"TAL", true}, {"BATS", true}, {"DEFAULT", false}, {"FIXNY", false}, {"CHX", false}};
  for (const Shown &c : shown) {
    S().Type(StockPncTicketPane::kMinQuantity, "300");
    ChooseRoute(c.route);
    for (int id : {StockPncTicketPane::kMinQuantity, StockPncTicketPane::kMinSpin, StockPncTicketPane::kMinLabel})
      EXPECT_EQ(S().IsVisible(id), c.min) << c.route << " " << id;
    // Hidden, it holds no minimum a later route could take over.
    EXPECT_EQ(S().GetText(StockPncTicketPane::kMinQuantity), c.min ? "300" : "0") << c.route;
  }

  struct Sent {
    const char *route;
    const char *min;
    const char *request; // null: refused
  };
  const Sent sends[] = {
      {"TAL", "100", "100"},   {"TAL", "500", "500"},  {"TAL", "", ""},
      {"TAL", "600", nullptr}, {"DEFAULT", "100", ""}, // typed, then hidden by the route
  };
  for (const Sent &c : sends) {
    S().Click(StockPncTicketPane::kClear);
    station.entry.sent.clear();
    ChooseRoute("TAL");
    S().Type(StockPncTicketPane::kMinQuantity, c.min);
    ChooseRoute(c.route);
    TypeLimitBuy();
    fakes.prompt.Clear();
    S().Click(StockPncTicketPane::kSend);
    if (!c.request) {
      EXPECT_TRUE(station.entry.sent.empty()) << c.min;
      EXPECT_EQ(fakes.prompt.last().text, "Quantity of 500 is less than Min Quantity of 600.");
      EXPECT_EQ(S().GetFocus(), StockPncTicketPane::kMinQuantity);
      continue;
    }
    ASSERT_EQ(station.entry.sent.size(), 1u) << c.route << " " << c.min << ": " << fakes.prompt.last().text;
    EXPECT_EQ(station.entry.sent[0].GetMinQuantity(), c.request) << c.route << " " << c.min;
  }

  // A master's child takes it too.
  station.masters.masters = {{"K1", StockPncTicketPaneMaster("K1", "BUY", 1)}};
  Ticket().SetLinkToMasterOrder("K1");
  Ticket().RefreshFromMasterOrder();
  ChooseRoute("BATS");
  S().Type(StockPncTicketPane::kQuantity, "200");
  S().Type(StockPncTicketPane::kMinQuantity, "100");
  S().Click(StockPncTicketPane::kSend);
  ASSERT_EQ(station.masters.children.size(), 1u) << fakes.prompt.last().text;
  EXPECT_EQ(station.masters.children[0].second.minQuantity, std::optional<std::string>("100"));
}

// "Max" stands with its spin on electronic destinations; each spin steps its
// edit by a round lot, never below 0, and "Hidden" locks "Max" and its spin.
TEST_F(StockPncTicketPaneTest, MaxAndMinSpinsStandAndStepWithTheirEdits) {
  ASSERT_NE(window, nullptr);
  station.settings.otcMaxShowQuantity = "100";
  struct Case {
    const char *route;
    bool shown;
  };
  for (const Case &c : {Case{"TAL", true}, Case{"CHX", false}, Case{"BATS", true}}) {
    ChooseRoute(c.route);
    for (int id : {StockPncTicketPane::kMaxShow, StockPncTicketPane::kMaxSpin, StockPncTicketPane::kMaxLabel})
      EXPECT_EQ(S().IsVisible(id), c.shown) << c.route << " " << id;
  }
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "100");
  S().Spin(StockPncTicketPane::kMaxSpin, true);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "200");
  for (int i = 0; i < 3; ++i)
    S().Spin(StockPncTicketPane::kMaxSpin, false);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "0");
  S().Click(StockPncTicketPane::kHidden);
  EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kMaxSpin));
  S().Click(StockPncTicketPane::kHidden);
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kMaxSpin));
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "100");
  S().Type(StockPncTicketPane::kMinQuantity, "100");
  S().Spin(StockPncTicketPane::kMinSpin, true);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMinQuantity), "200");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kMaxShow), "100");
}

// A ticket filled from an order takes the order's minimum where the
// destination takes one; started over, "Min" is back at 0.
TEST_F(StockPncTicketPaneTest, AFilledTicketTakesTheOrdersMinimumUntilItStartsOver) {
  ASSERT_NE(window, nullptr);
  struct Case {
    const char *route;
    const char *item; // the order's "MQ" item
    const char *min;
    bool shown;
  };
  const Case cases[] = {
      {"TAL", "200", "200", true},
      {"TAL", "", "", true},
      {"TAL", "99999999999", "", true}, // no quantity: refused, not cut
      {"DEFAULT", "200", "0", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.route) + " " + c.item);
    StockTicketPrefill order{.sideText = "BUY",
                             .routeName = c.route,
                             .quantity = 500,
                             .priceText = "10.5",
                             .timeInForce = "DAY",
                             .branch = "QRS",
                             .account = "ACC9",
                             .source = {},
                             .minQuantity = c.item};
    Ticket().PrefillFromOrder(order);
    EXPECT_EQ(S().GetText(StockPncTicketPane::kMinQuantity), c.min);
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kMinQuantity), c.shown);
    EXPECT_EQ(Ticket().Form().minQuantityText, c.shown ? c.min : "");
    // A click on the book starts the ticket over on the same route.
    Ticket().FillFromClick({.side = '1', .price = 10.5, .route = c.route}, 500);
    EXPECT_EQ(S().GetText(StockPncTicketPane::kRoute), c.route);
    EXPECT_EQ(S().GetText(StockPncTicketPane::kMinQuantity), "0");
  }
}

TEST_F(StockPncTicketPaneTest, NasdaqPanelFollowsTheRouteTheCrossListAndNoRouteAway) {
  ASSERT_NE(window, nullptr);
  station.extraRoutes = {"SOES", "GSMASTER"};
  Ticket().RebuildRouteList();
  const int panel[] = {StockPncTicketPane::kNasdaqCross, StockPncTicketPane::kNasdaqRoute,
                       StockPncTicketPane::kSystemHours, StockPncTicketPane::kPrincipalTrade,
                       StockPncTicketPane::kAnonymous};
  for (int id : panel)
    EXPECT_FALSE(S().IsVisible(id)) << id;
  ChooseRoute("SOES");
  for (int id : panel)
    EXPECT_TRUE(S().IsVisible(id)) << id;
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kDriver));

  // The cross session decides the time in force and the imbalance box.
  struct Case {
    int item;
    const char *tif;
    bool tifEnabled;
    bool imbalance;
  };
  const Case cases[] = {{1, "IOC", false, true},  // Opening
                        {2, "DAY", false, false}, // Intraday-Next Cross Only
                        {5, "IOC", false, true},  // Closing
                        {0, "DAY", true, false}}; // the blank item
  for (const Case &c : cases) {
    S().Choose(StockPncTicketPane::kNasdaqCross, c.item);
    EXPECT_EQ(S().GetText(StockPncTicketPane::kTimeInForce), c.tif) << c.item;
    EXPECT_EQ(S().IsEnabled(StockPncTicketPane::kTimeInForce), c.tifEnabled) << c.item;
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kNasdaqImbalanceOnly), c.imbalance) << c.item;
  }

  // "NoRouteAway" takes the routing strategy away and gives it back.
  if (S().IsVisible(StockPncTicketPane::kNoRouteAway)) {
    S().Click(StockPncTicketPane::kNoRouteAway);
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kNasdaqRoute), S().GetCheck(StockPncTicketPane::kNoRouteAway) == 0);
  }
  S().SetCheck(StockPncTicketPane::kNoRouteAway, 1);
  Ticket().OnNoRouteAway();
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kNasdaqRoute));
  S().SetCheck(StockPncTicketPane::kNoRouteAway, 0);
  Ticket().OnNoRouteAway();
  EXPECT_TRUE(S().IsVisible(StockPncTicketPane::kNasdaqRoute));

  // The panel's choices reach the request.
  S().Choose(StockPncTicketPane::kNasdaqCross, 1);
  S().Click(StockPncTicketPane::kSystemHours);
  S().Click(StockPncTicketPane::kAnonymous);
  const StockTicketOptions options = Ticket().Options();
  EXPECT_EQ(options.nasdaqCross, "Opening");
  EXPECT_TRUE(options.systemHours);
  EXPECT_TRUE(options.anonymous);
  EXPECT_FALSE(options.principalTrade);

  // Another destination hides and clears it all; a MASTER one shows "Driver".
  ChooseRoute("GSMASTER");
  for (int id : panel)
    EXPECT_FALSE(S().IsVisible(id)) << id;
  EXPECT_FALSE(S().GetCheck(StockPncTicketPane::kSystemHours));
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kTimeInForce));
  EXPECT_TRUE(S().IsVisible(StockPncTicketPane::kDriver));
  ChooseRoute("NQ");
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kDriver));
}

TEST_F(StockPncTicketPaneTest, AlgorithmPanelFollowsTheDestination) {
  ASSERT_NE(window, nullptr);
  station.extraRoutes = {"LIQUID", "LIQUID2", "DARK1", "CSCROSS", "MLMEX"};
  station.entry.destinations["LIQUID2"] = "LIQUID";
  Ticket().RebuildRouteList();
  const auto items = [this](int id) { return StockPncTicketPaneItems(S(), id); };
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kAlgorithm));

  ChooseRoute("LIQUID");
  ASSERT_TRUE(S().IsVisible(StockPncTicketPane::kAlgorithm));
  EXPECT_EQ(items(StockPncTicketPane::kAggressiveness), (std::vector<std::string>{"", "Low", "Medium", "High"}));
  EXPECT_EQ(items(StockPncTicketPane::kAlgorithm).size(), 7u);
  // The pop-up offers none on the same route: nothing of the panel goes
  // with its orders.
  ASSERT_NE(window->PopUpTicket(), nullptr);
  plat::FakeSurface &popUp = *fakes.dialogs.OpenSurface(CPopUpOrder::kIdd);
  StockTicketPrefill order;
  order.sideText = "BUY";
  order.routeName = "LIQUID";
  order.quantity = 100;
  order.priceText = "10.5";
  window->PopUpTicket()->FillTicket(order);
  ASSERT_EQ(popUp.GetText(StockPncTicketPane::kRoute), "LIQUID");
  EXPECT_FALSE(popUp.IsVisible(StockPncTicketPane::kAlgorithm));
  EXPECT_EQ(window->PopUpTicket()->Ticket().Options().algorithm, 0);
  EXPECT_TRUE(S().IsVisible(StockPncTicketPane::kAlgorithm));
  // Another LIQUID route keeps the choice; DARK1 refills; CSCROSS shares its lists.
  S().Choose(StockPncTicketPane::kAlgorithm, 3);
  ChooseRoute("LIQUID2");
  EXPECT_EQ(S().GetCurSel(StockPncTicketPane::kAlgorithm), 3);
  ChooseRoute("DARK1");
  EXPECT_EQ(items(StockPncTicketPane::kAlgorithm)[4], "Guerilla");
  S().Choose(StockPncTicketPane::kAlgorithm, 2);
  ChooseRoute("CSCROSS");
  EXPECT_EQ(S().GetCurSel(StockPncTicketPane::kAlgorithm), 2);
  ChooseRoute("MLMEX");
  EXPECT_EQ(items(StockPncTicketPane::kAggressiveness), (std::vector<std::string>{""}));

  // The panel's values reach the options; End Time off takes Next Day with it.
  S().Choose(StockPncTicketPane::kAlgorithm, 3);
  S().Click(StockPncTicketPane::kEndTime);
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kNextDay));
  S().Click(StockPncTicketPane::kNextDay);
  S().Type(StockPncTicketPane::kTrigger, "2.5");
  StockTicketOptions options = Ticket().Options();
  EXPECT_EQ(options.algorithm, 3);
  EXPECT_TRUE(options.nextDay);
  EXPECT_EQ(options.triggerText, "2.5");
  S().Click(StockPncTicketPane::kEndTime);
  EXPECT_FALSE(S().GetCheck(StockPncTicketPane::kNextDay));
  EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kNextDay));

  // A domestic destination hides the panel and resets it.
  S().Click(StockPncTicketPane::kStartTime);
  ChooseRoute("NQ");
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kAlgorithm));
  EXPECT_EQ(S().GetCurSel(StockPncTicketPane::kAlgorithm), 0);
  EXPECT_FALSE(S().GetCheck(StockPncTicketPane::kStartTime));
  EXPECT_EQ(S().GetText(StockPncTicketPane::kTrigger), "0");
  options = Ticket().Options();
  EXPECT_EQ(options.algorithm, 0);
  EXPECT_EQ(options.triggerText, "");
}

TEST_F(StockPncTicketPaneTest, PrefillFromAnOrderKeepsItAsTheSourceUntilClear) {
  ASSERT_NE(window, nullptr);
  StockTicketPrefill order{.sideText = "SL",
                           .routeName = "TAL",
                           .quantity = 700,
                           .priceText = "20.05",
                           .timeInForce = "GTC",
                           .branch = "QRS",
                           .account = "ACC9",
                           .source = {}};
  order.source.notHeld = true;
  order.source.primaryExchange = 'N';
  order.source.routingCode = "XYZ";
  Ticket().PrefillFromOrder(order);
  EXPECT_EQ(Ticket().SideText(), "SL");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kRoute), "TAL");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "700");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "20.05");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kTimeInForce), "GTC");
  for (int id :
       {StockPncTicketPane::kBranch, StockPncTicketPane::kCrossBuyBranch, StockPncTicketPane::kCrossSellBranch})
    EXPECT_EQ(S().GetText(id), "QRS") << id;
  EXPECT_EQ(Ticket().Account(), "ACC9");
  EXPECT_TRUE(Ticket().AccountChosen());
  ASSERT_TRUE(Ticket().Options().source.has_value());
  EXPECT_TRUE(Ticket().Options().source->notHeld);
  // The source order's words and routing go with the plain order text.
  StockTicketPlainPrep prep;
  prep.account = "ACC9";
  prep.branch = "QRS";
  const StockTicketForm form = Ticket().Form();
  StockTicketChecked checked;
  checked.priceText = form.priceText;
  checked.timeInForce = form.timeInForce;
  checked.quantity = 700;
  EXPECT_EQ(BuildStockTicketOrderText(form, Ticket().Options(), checked, prep).text,
            "\nNY XYZ\n\nSL\n700 IBM 20.05\nNH GTC DNI ");
  S().Click(StockPncTicketPane::kClear);
  EXPECT_FALSE(Ticket().Options().source.has_value());
}

TEST_F(StockPncTicketPaneTest, DefaultSideBoxesApplyToTheSideButtonsOnly) {
  ASSERT_NE(window, nullptr);
  struct Case {
    bool defaultShort;
    bool defaultCover;
    int button;
    const char *side;
    int cover;
  };
  const Case cases[] = {
      {true, false, StockPncTicketPane::kSell, "SSHRT", 0},
      {false, false, StockPncTicketPane::kSell, "SL", 0},
      {false, true, StockPncTicketPane::kBuy, "BUY", 1},
      {false, false, StockPncTicketPane::kBuy, "BUY", 0},
  };
  for (const Case &c : cases) {
    S().Click(StockPncTicketPane::kClear);
    S().SetCheck(StockPncTicketPane::kCover, 0);
    S().SetCheck(StockPncTicketPane::kDefaultShort, c.defaultShort ? 1 : 0);
    S().SetCheck(StockPncTicketPane::kDefaultCover, c.defaultCover ? 1 : 0);
    S().Click(c.button);
    EXPECT_EQ(Ticket().SideText(), c.side) << c.button << c.defaultShort << c.defaultCover;
    EXPECT_EQ(S().GetCheck(StockPncTicketPane::kCover), c.cover) << c.button << c.defaultCover;
  }
  // An order's own side stands: a prefilled plain sell stays a plain sell.
  S().SetCheck(StockPncTicketPane::kDefaultShort, 1);
  StockTicketPrefill order;
  order.sideText = "SL";
  order.quantity = 100;
  Ticket().PrefillFromOrder(order);
  EXPECT_EQ(Ticket().SideText(), "SL");
}

TEST(StockPncTicketPaneDefaults, ANewWindowTakesTheTradersDefaultSides) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  StockPncTicketPaneStation station;
  StockPncTicketPaneBook book{station};
  CStockPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
  dov::WriteIniString("Rir", "ShowPointNClick", "1");
  dov::WriteIniString("PointNClick", "DefaultSellsToShort", "1");
  dov::WriteIniString("PointNClick", "DefaultBuysToCover", "0");
  context.Offer<StockPointNClickView>(&book).Offer<CStockPointNClickVector>(&set);
  RegisterStockPointNClickWindow(kinds);
  kinds.Open(kStockPointNClickKind, context, std::string());
  ASSERT_FALSE(set.Windows().empty());
  plat::FakeSurface &s = static_cast<plat::FakeSurface &>(set.Windows().back()->Surface());
  EXPECT_EQ(s.GetCheck(StockPncTicketPane::kDefaultShort), 1);
  EXPECT_EQ(s.GetCheck(StockPncTicketPane::kDefaultCover), 0);
  s.Click(StockPncTicketPane::kSell);
  EXPECT_EQ(set.Windows().back()->Ticket().SideText(), "SSHRT");
  set.CloseAll();
}

TEST_F(StockPncTicketPaneTest, PrefillGoesToThePopUpOnlyWhenTheTicketIsNotEmbedded) {
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->PopUpTicket(), nullptr);
  plat::FakeSurface &popUp = *fakes.dialogs.OpenSurface(CPopUpOrder::kIdd);
  StockTicketPrefill order;
  order.sideText = "BUY";
  order.quantity = 700;
  order.priceText = "10.5";
  // Embedded (the default): the window's ticket takes it.
  window->PrefillTicket(order);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "700");
  EXPECT_FALSE(popUp.IsWindowVisible());
  // Not embedded: the pop-up opens under the window's lower left corner...
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "0");
  order.quantity = 800;
  window->PrefillTicket(order);
  EXPECT_TRUE(popUp.IsWindowVisible());
  EXPECT_EQ(popUp.GetText(StockPncTicketPane::kQuantity), "800");
  EXPECT_EQ(popUp.GetWindowRect().left, S().GetWindowRect().left);
  EXPECT_EQ(popUp.GetWindowRect().top, S().GetWindowRect().bottom);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "700");
  // ...or at the last pop-up's place when the trader asks for that.
  dov::WriteIniString("PointNClick", "AlwaysPutNewOrderDialogInLastPosition", "1");
  set.PopUpPlace() = PopUpOrderPlace{.left = 300, .top = 200};
  window->PrefillTicket(order);
  EXPECT_EQ(popUp.GetWindowRect().left, 300);
  EXPECT_EQ(popUp.GetWindowRect().top, 200);
}

// While the pop-up takes the orders, its "Located" follows the account the
// trader gives the window.
TEST_F(StockPncTicketPaneTest, ThePopUpsLocatedFollowsTheWindowsAccount) {
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->PopUpTicket(), nullptr);
  plat::FakeSurface &popUp = *fakes.dialogs.OpenSurface(CPopUpOrder::kIdd);
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "0");
  window->LoadSettings();
  S().SetCheck(StockPncTicketPane::kDefaultShort, 1);
  window->FillTicketFromQuote('2', 10.5, "DEFAULT", "");
  ASSERT_EQ(window->PopUpTicket()->Ticket().SideText(), "SSHRT");
  EXPECT_FALSE(popUp.IsVisible(StockPncTicketPane::kLocated));
  S().Type(StockPncTicketPane::kAccount, "SELF1");
  EXPECT_TRUE(popUp.IsVisible(StockPncTicketPane::kLocated));
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kLocated));
  S().Type(StockPncTicketPane::kAccount, "ACC1");
  EXPECT_FALSE(popUp.IsVisible(StockPncTicketPane::kLocated));
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "1");
}

// The pop-up stands for the window's own ticket: its fill is the window's
// click quantity, a quantity typed in it marks the window's as edited, and
// its keys reach the window's keyboard filter.
TEST_F(StockPncTicketPaneTest, PopUpFeedsTheWindowsClickQuantityAndKeys) {
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->PopUpTicket(), nullptr);
  plat::FakeSurface &popUp = *fakes.dialogs.OpenSurface(CPopUpOrder::kIdd);
  dov::WriteIniString("PointNClick", "EmbedNewOrder", "0");
  window->FillTicketFromQuote('1', 10.5, "DEFAULT", "");
  ASSERT_TRUE(popUp.IsWindowVisible());
  const int32_t filled = std::stoi(popUp.GetText(StockPncTicketPane::kQuantity));
  EXPECT_EQ(Ticket().ClickQuantity(), filled);
  EXPECT_FALSE(Ticket().QuantityEdited());
  popUp.SetText(StockPncTicketPane::kQuantity, std::to_string(filled + 100));
  popUp.LeaveFocus(StockPncTicketPane::kQuantity);
  EXPECT_TRUE(Ticket().QuantityEdited());
  // A letter on one of the pop-up's boxes starts a new symbol in the window.
  EXPECT_TRUE(
      window->PopUpTicket()->PreTranslateMessage({.virtual_key = 'M', .control_id = StockPncTicketPane::kShort}));
  EXPECT_EQ(S().GetText(CStockPointNClick::kSymbol), "M");
}

// Typing in the symbol box away from the window's symbol starts the window
// over at once and leaves the tickets without a symbol, so nothing is sent
// for the old one; the old subscription stays until Enter.
TEST_F(StockPncTicketPaneTest, TypingAnotherSymbolStartsTheWindowOver) {
  ASSERT_NE(window, nullptr);
  struct Case {
    const char *typed;
    bool startsOver;
  };
  const Case cases[] = {
      {" IBM ", false},
      {"IB", true},
      {"MSFT", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(window->EnterSymbol("IBM"));
    TypeLimitBuy();
    S().Type(CStockPointNClick::kSymbol, c.typed);
    EXPECT_EQ(Ticket().SideCode() == 0, c.startsOver);
    EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), c.startsOver ? "0" : "500");
    EXPECT_EQ(window->SubscribedSymbol(), "IBM");
    const size_t before = station.entry.sent.size();
    TypeLimitBuy();
    S().Click(StockPncTicketPane::kSend);
    EXPECT_EQ(station.entry.sent.size(), before + (c.startsOver ? 0 : 1));
    S().Type(CStockPointNClick::kSymbol, "IBM");
  }
}

// ---- Quick peg and discretion entries, the same on both tickets: a click
// on "QuickPD" applies a stored entry or makes one with the peg dialog, a
// right double click deletes one, and each menu leaves the focus on "P / D".
void StockPncQuickPegMenusRun(plat::FakeSurface &s, StockPncTicketPane &ticket, plat::FakeWindowServices &fakes) {
  dov::WriteIniString("QuickPegDisc", "Count", "2");
  dov::WriteIniString("QuickPegDisc", "Entry0", "P:M");
  dov::WriteIniString("QuickPegDisc", "Entry1", "P:B+5 D:0.05/100");
  ASSERT_TRUE(s.IsVisible(StockPncTicketPane::kQuickPegDiscretion));
  const auto shown = [&fakes] {
    std::vector<std::string> labels;
    for (const plat::PopupMenuItem &item : fakes.menus.shown.back())
      labels.push_back(item.label);
    return labels;
  };
  // The entries in text order: the second is "P:M".
  fakes.menus.picks = {2};
  s.Click(StockPncTicketPane::kQuickPegDiscretion);
  EXPECT_EQ(shown(), (std::vector<std::string>{"P:B+5 D:0.05/100", "P:M", "", "New..."}));
  EXPECT_EQ(ticket.PegItem(), "P-M");
  EXPECT_EQ(ticket.DiscretionItem(), "");
  EXPECT_EQ(s.GetCheck(StockPncTicketPane::kPegDiscretion), 1);
  EXPECT_EQ(s.GetFocus(), StockPncTicketPane::kPegDiscretion);
  EXPECT_TRUE(ticket.Form().pegDiscretion);

  // "New...": the dialog's items go on the ticket and into the list.
  fakes.dialogs.QueueScript([](plat::FakeSurface &, plat::CDialogModel &dialog) {
    auto &entries = static_cast<CPegDiscretion &>(dialog);
    entries.m_strPeg = "P-A-2";
    entries.m_strDiscretion = "I-0.1Q0";
    dialog.EndDialog(plat::kIdOk);
  });
  fakes.menus.picks = {fakes.menus.shown.back().back().id};
  s.Click(StockPncTicketPane::kQuickPegDiscretion);
  EXPECT_EQ(ticket.PegItem(), "P-A-2");
  EXPECT_EQ(ticket.DiscretionItem(), "I-0.1Q0");
  EXPECT_EQ(dov::GetIniString("QuickPegDisc", "Count", ""), "3");

  // A right double click deletes the chosen entry; its title is no entry.
  fakes.menus.picks = {1};
  s.RightDoubleClick(StockPncTicketPane::kQuickPegDiscretion);
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"Select entry to delete", "", "P:A-2 D:0.1/0", "P:B+5 D:0.05/100", "P:M"}));
  EXPECT_TRUE(fakes.menus.shown.back()[0].grayed);
  EXPECT_EQ(s.GetFocus(), StockPncTicketPane::kPegDiscretion);
  EXPECT_EQ(dov::GetIniString("QuickPegDisc", "Count", ""), "2");
  EXPECT_EQ(dov::GetIniString("QuickPegDisc", "Entry0", ""), "P:B+5 D:0.05/100");
  EXPECT_EQ(dov::GetIniString("QuickPegDisc", "Entry1", ""), "P:M");
  EXPECT_EQ(ticket.PegItem(), "P-A-2"); // the ticket keeps what it has

  // Nothing chosen: the ticket stays, the list is written back as it was.
  fakes.menus.picks = {};
  s.Click(StockPncTicketPane::kQuickPegDiscretion);
  EXPECT_EQ(ticket.PegItem(), "P-A-2");
  EXPECT_EQ(s.GetCheck(StockPncTicketPane::kPegDiscretion), 1);
  EXPECT_EQ(dov::GetIniString("QuickPegDisc", "Count", ""), "2");
}

TEST_F(StockPncTicketPaneTest, QuickPegEntriesOfTheEmbeddedTicket) {
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kQuickPegDiscretion));
  ChooseRoute("TAL");
  StockPncQuickPegMenusRun(S(), Ticket(), fakes);
}

// ---- The pop-up ticket: it works for its owner's symbol, account and
// branch, shows on a fill and hides on Esc and after a send (not with
// "Scale"), and remembers its place for the next run.
class StockPncPopUpTest : public ::testing::Test {
protected:
  StockPncPopUpTest() { fakes.services.SetLoop(&loop); }
  ~StockPncPopUpTest() override {
    if (popup)
      popup->DestroyWindow();
  }
  void Open() {
    popup = std::make_unique<CPopUpOrder>(
        fakes.services, &station,
        CPopUpOrder::Owner{.symbol = [this] { return ownerSymbol; },
                           .account = [this] { return ownerAccount; },
                           .branch = [] { return std::string("XYZ"); },
                           .master = [this] { return master; },
                           .defaultShort = [this] { return defaultShort; },
                           .defaultCover = [this] { return defaultCover; },
                           .clickQuantity = [this](int32_t q) { clickQuantity = q; },
                           .quantityTyped = [this](const std::string &text) { typed.push_back(text); },
                           .keys =
                               [this](const plat::KeyMessage &message) {
                                 offered.push_back(message.virtual_key);
                                 return ownerTakes;
                               }},
        place);
    ASSERT_TRUE(popup->Create(0));
  }
  plat::FakeSurface &S() { return *fakes.dialogs.OpenSurface(CPopUpOrder::kIdd); }
  static StockTicketPrefill LimitBuy(const char *quantity) {
    StockTicketPrefill order;
    order.sideText = "BUY";
    order.routeName = "DEFAULT";
    order.quantity = std::stoi(quantity);
    order.priceText = "10.5";
    order.account = "OTHER";
    return order;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockPncTicketPaneStation station;
  PopUpOrderPlace place;
  std::unique_ptr<CPopUpOrder> popup;
  // The owner's symbol, account, linked master and "Default to" boxes.
  std::string ownerSymbol = "IBM";
  std::string ownerAccount = "OWN1";
  std::optional<StockPncMasterFacts> master;
  bool defaultShort = false, defaultCover = false;
  // What the owner heard of the ticket.
  int32_t clickQuantity = -1;
  std::vector<std::string> typed;
  std::vector<int> offered;
  bool ownerTakes = false;
};

TEST_F(StockPncPopUpTest, FillShowsAndASentOrderHidesUnlessScale) {
  dov::ScopedTraceLines trace;
  Open();
  EXPECT_FALSE(S().IsWindowVisible());
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "");
  // A refused ticket sends nothing and stays up for the correction.
  popup->FillTicket(LimitBuy("0"));
  EXPECT_TRUE(S().IsWindowVisible());
  EXPECT_NE(popup->OnButtonSend().end, StockTicketSendEnd::kSent);
  EXPECT_TRUE(station.entry.sent.empty());
  EXPECT_TRUE(S().IsWindowVisible());
  // The owner's account and branch go with the order, not the filled ones.
  popup->FillTicket(LimitBuy("500"));
  S().Click(StockPncTicketPane::kSend);
  ASSERT_EQ(station.entry.sent.size(), 1u);
  EXPECT_EQ(station.entry.sent[0].GetSymbol(), "IBM");
  EXPECT_EQ(station.entry.sent[0].GetCustomer(), "OWN1");
  EXPECT_EQ(station.entry.sent[0].GetQuantity(), 500);
  EXPECT_FALSE(S().IsWindowVisible());
  EXPECT_TRUE(trace.Has("CPopUpOrder::OnButtonSend() called"));
  EXPECT_FALSE(trace.Has("CStockPointNClick::OnButtonSendOrder() called"));
  // "Scale" keeps the ticket up; Enter on the quantity sends as Send does.
  popup->FillTicket(LimitBuy("300"));
  S().Click(CPopUpOrder::kScale);
  EXPECT_TRUE(
      popup->PreTranslateMessage({.virtual_key = plat::kVkReturn, .control_id = StockPncTicketPane::kQuantity}));
  ASSERT_EQ(station.entry.sent.size(), 2u);
  EXPECT_TRUE(S().IsWindowVisible());
}

// A fill sets the side's boxes from the owner's, trades a linked owner's
// master side within its free quantity, and rebuilds the route list for
// the link, choosing the fill's route by its whole name.
TEST_F(StockPncPopUpTest, FillFollowsTheOwnersDefaultsAndMaster) {
  Open();
  station.extraRoutes = {"XMASTER"};
  struct Case {
    const char *name;
    const char *side;
    bool click;
    bool linked;
    const char *route;
    int32_t quantity;
    const char *sideText, *quantityText, *routeText;
    int cover, shortCheck;
  };
  const Case cases[] = {
      {"click sell, default short", "SL", true, false, "NQ", 500, "SSHRT", "500", "NQ", 0, 1},
      {"order sell keeps its side", "SL", false, false, "NQX", 500, "SL", "500", "DEFAULT", 0, 0},
      {"click buy, default cover", "BUY", true, false, "TAL", 0, "BUY", "700", "TAL", 1, 0},
      {"linked to a selling master", "BUY", true, true, "XMASTER", 800, "SL", "300", "DEFAULT", 0, 0},
  };
  dov::WriteIniString("PointNClick", "InitialQuantity", "700");
  dov::WriteIniString("PointNClick", "ScaleOrder", "1");
  defaultShort = defaultCover = true;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    master.reset();
    if (c.linked) {
      master = StockPncMasterFacts{.key = "K1", .symbol = "IBM", .side = "SL", .available = 300};
    }
    StockTicketPrefill fill = LimitBuy("1");
    fill.sideText = c.side;
    fill.routeName = c.route;
    fill.quantity = c.quantity;
    fill.sourceOrder = !c.click;
    S().Type(StockPncTicketPane::kExtra, "NOTE");
    popup->FillTicket(fill);
    EXPECT_EQ(S().GetTitle(), "IBM");
    EXPECT_EQ(popup->Ticket().SideText(), c.sideText);
    EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), c.quantityText);
    EXPECT_EQ(S().GetText(StockPncTicketPane::kRoute), c.routeText);
    EXPECT_EQ(S().GetCheck(StockPncTicketPane::kCover), c.cover);
    EXPECT_EQ(S().GetCheck(StockPncTicketPane::kShort), c.shortCheck);
    EXPECT_EQ(S().GetCheck(CPopUpOrder::kScale), 1);
    EXPECT_EQ(S().GetText(StockPncTicketPane::kExtra), "");
    EXPECT_EQ(S().IsEnabled(StockPncTicketPane::kExtra), !c.linked);
    // A master's children never go to another master.
    bool masterRoute = false;
    for (int i = 0; i < S().GetCount(StockPncTicketPane::kRoute); ++i)
      masterRoute = masterRoute || S().GetItemText(StockPncTicketPane::kRoute, i) == "XMASTER";
    EXPECT_EQ(masterRoute, !c.linked);
  }
}

// A fill tells the owner its quantity before a master's cap; the spin then
// stops at what the master has free, and an unlinked fill lifts the bound.
TEST_F(StockPncPopUpTest, FillStoresTheClickQuantityAndBoundsTheSpin) {
  Open();
  struct Case {
    const char *name;
    bool linked;
    int32_t quantity;
    const char *filled;
    int32_t upper;
    const char *afterUp;
  };
  const Case cases[] = {
      {"linked, above the master's free", true, 800, "300", 300, "300"},
      {"linked, within it", true, 200, "200", 300, "300"},
      {"unlinked", false, 800, "800", -1, "900"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    master.reset();
    if (c.linked)
      master = StockPncMasterFacts{.key = "K1", .symbol = "IBM", .side = "BUY", .available = 300};
    popup->FillTicket(LimitBuy(std::to_string(c.quantity).c_str()));
    EXPECT_EQ(clickQuantity, c.quantity);
    EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), c.filled);
    EXPECT_EQ(popup->QuantitySpin().Upper(), c.upper);
    S().Spin(CPopUpOrder::kQuantitySpin, true);
    EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), c.afterUp);
  }
}

// Leaving the quantity box tells the owner what it holds, only while the
// ticket is up.
TEST_F(StockPncPopUpTest, LeavingTheQuantityTellsTheOwnerWhileShown) {
  Open();
  popup->FillTicket(LimitBuy("500"));
  typed.clear();
  S().SetText(StockPncTicketPane::kQuantity, "700");
  S().LeaveFocus(StockPncTicketPane::kQuantity);
  EXPECT_EQ(typed, std::vector<std::string>{"700"});
  popup->ShowWindow(plat::kSwHide);
  S().SetText(StockPncTicketPane::kQuantity, "800");
  S().LeaveFocus(StockPncTicketPane::kQuantity);
  EXPECT_EQ(typed, std::vector<std::string>{"700"});
}

// A key the hot keys name goes to the owner first and is the owner's when
// it takes it; other keys stay with the ticket.
TEST_F(StockPncPopUpTest, HotKeysAreOfferedToTheOwnerFirst) {
  Open();
  popup->FillTicket(LimitBuy("500"));
  struct Case {
    const char *name;
    int key;
    bool ctrl;
    bool ownerTakes;
    bool offered, taken;
  };
  const Case cases[] = {
      {"F2, taken", plat::kVkF1 + 1, false, true, true, true},
      {"Ctrl+B, declined", 'B', true, false, true, false},
      {"a digit", '7', false, false, true, false},
      {"Shift names no hot key", 0x10, false, true, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    offered.clear();
    ownerTakes = c.ownerTakes;
    const bool taken =
        popup->PreTranslateMessage({.virtual_key = c.key, .control_id = StockPncTicketPane::kQuantity, .ctrl = c.ctrl});
    EXPECT_EQ(!offered.empty(), c.offered);
    EXPECT_EQ(taken, c.taken);
  }
  // Enter is no hot key: the ticket sends it.
  offered.clear();
  ownerTakes = true;
  EXPECT_TRUE(
      popup->PreTranslateMessage({.virtual_key = plat::kVkReturn, .control_id = StockPncTicketPane::kQuantity}));
  EXPECT_TRUE(offered.empty());
  EXPECT_EQ(station.entry.sent.size(), 1u);
}

// The pop-up's route refresh: "Hidden" on ping-capable destinations that
// are not electronic too, no "CHX" hold on "NoRouteAway", and one venue
// layout per destination, the pop-up widened to its last option or
// narrowed to the venue column's edge. A layout left behind takes its
// choices with it.
TEST_F(StockPncPopUpTest, RouteRefreshTakesThePopUpsVenueLayouts) {
  using T = StockPncTicketPane;
  station.extraRoutes = {"SOES", "INET", "DATK"};
  Open();
  struct Case {
    const char *route;
    bool hidden, noRouteAway, nasdaq, mpl, postOnly, nyseImbalance;
    int widenedTo; // 0: narrowed to the venue column
  };
  const Case cases[] = {
      {"CHX", true, true, false, false, false, false, 0},
      {"SOES", true, true, true, false, false, false, T::kPrincipalTrade},
      {"INET", true, false, true, false, false, false, T::kPrincipalTrade},
      {"DATK", true, true, false, false, false, false, 0},
      {"TAL", true, true, false, true, true, false, T::kPostOnly},
      {"FIXNY", false, true, false, false, false, true, T::kNyseImbalanceOnly},
      {"BATS", true, false, false, false, true, false, T::kPostOnly},
      {"DEFAULT", true, true, false, false, false, false, 0},
  };
  for (const Case &c : cases) {
    StockTicketPrefill order = LimitBuy("500");
    order.routeName = c.route;
    popup->FillTicket(order);
    plat::FakeSurface &s = S();
    ASSERT_EQ(s.GetText(T::kRoute), c.route);
    EXPECT_EQ(s.IsVisible(T::kHidden), c.hidden) << c.route;
    EXPECT_EQ(s.IsVisible(T::kNoRouteAway), c.noRouteAway) << c.route;
    if (c.noRouteAway) {
      EXPECT_EQ(s.GetCheck(T::kNoRouteAway), 0) << c.route;
      EXPECT_TRUE(s.IsEnabled(T::kNoRouteAway)) << c.route;
    }
    for (int id : {T::kNasdaqCrossLabel, T::kNasdaqCross, T::kNasdaqRoute, T::kSystemHours, T::kPrincipalTrade,
                   T::kAnonymous, T::kNasdaqImbalanceOnly})
      EXPECT_EQ(s.IsVisible(id), c.nasdaq) << c.route << " " << id;
    EXPECT_EQ(s.IsVisible(T::kMpl), c.mpl) << c.route;
    EXPECT_EQ(s.IsVisible(T::kPostOnly), c.postOnly) << c.route;
    EXPECT_EQ(s.IsVisible(T::kNyseImbalanceOnly), c.nyseImbalance) << c.route;
    const int right = c.widenedTo != 0 ? s.GetControlScreenRect(c.widenedTo).right + 5
                                       : s.GetControlScreenRect(T::kNasdaqCrossLabel).left;
    EXPECT_EQ(s.GetWindowRect().right, right) << c.route;
  }

  // "NoRouteAway" takes the NASDAQ route list away on SOES only.
  StockTicketPrefill order = LimitBuy("500");
  for (const char *route : {"SOES", "INET"}) {
    order.routeName = route;
    popup->FillTicket(order);
    S().SetCheck(T::kNoRouteAway, 1);
    popup->Ticket().OnNoRouteAway();
    EXPECT_EQ(S().IsVisible(T::kNasdaqRoute), std::string(route) == "INET") << route;
  }

  // A route without the layout leaves none of its choices checked.
  const auto chooseDefault = [&] {
    const std::vector<std::string> routes = StockPncTicketPaneItems(S(), T::kRoute);
    S().Choose(T::kRoute, static_cast<int>(std::find(routes.begin(), routes.end(), "DEFAULT") - routes.begin()));
  };
  order.routeName = "TAL";
  popup->FillTicket(order);
  S().SetCheck(T::kMpl, 1);
  S().SetCheck(T::kPostOnly, 1);
  chooseDefault();
  EXPECT_EQ(S().GetCheck(T::kMpl), 0);
  EXPECT_EQ(S().GetCheck(T::kPostOnly), 0);
  order.routeName = "SOES";
  popup->FillTicket(order);
  S().Choose(T::kNasdaqCross, 1);
  S().SetCheck(T::kAnonymous, 1);
  chooseDefault();
  const StockTicketOptions options = popup->Ticket().Options();
  EXPECT_EQ(options.nasdaqCross, "");
  EXPECT_FALSE(options.anonymous);
  EXPECT_TRUE(S().IsEnabled(T::kTimeInForce));
}

// The pop-up's "DEFAULT" stands for the symbol's out-queue also while its
// owner is linked, and stays "DEFAULT" for a symbol with a market suffix or
// none, where the window's ticket has no route.
TEST_F(StockPncPopUpTest, DefaultRouteRuleOfThePopUp) {
  Open();
  struct Case {
    const char *symbol;
    bool linked;
    const char *routeText;
  };
  const Case cases[] = {
      {"MSFT", false, "NQ"},      {"MSFT", true, "NQ"},   {"IBM", true, "DEFAULT"},
      {"RY-T", false, "DEFAULT"}, {"", false, "DEFAULT"},
  };
  for (const Case &c : cases) {
    ownerSymbol = c.symbol;
    master = c.linked ? std::optional<StockPncMasterFacts>(
                            StockPncMasterFacts{.key = "K1", .symbol = c.symbol, .side = "BUY", .available = 300})
                      : std::nullopt;
    station.masters.masters.clear();
    if (master)
      station.masters.masters["K1"] = *master;
    popup->FillTicket(LimitBuy("100"));
    ASSERT_EQ(S().GetText(StockPncTicketPane::kRoute), "DEFAULT") << c.symbol;
    EXPECT_EQ(popup->Ticket().RouteText(), c.routeText) << c.symbol << " linked " << c.linked;
  }
}

// The pop-up sends "DEFAULT" as its route box holds it, as the window does:
// the station resolves it for the symbol, so a NASDAQ symbol and one with a
// market suffix go where the station sends them, not to the out-queue the
// pop-up's route text shows.
TEST_F(StockPncPopUpTest, DefaultSendsAsTheRouteBoxHoldsIt) {
  Open();
  for (const char *symbol : {"IBM", "MSFT", "RY-T"}) {
    ownerSymbol = symbol;
    station.entry.sent.clear();
    popup->FillTicket(LimitBuy("100"));
    ASSERT_EQ(S().GetText(StockPncTicketPane::kRoute), "DEFAULT") << symbol;
    S().Click(StockPncTicketPane::kSend);
    ASSERT_EQ(station.entry.sent.size(), 1u) << symbol << ": " << fakes.prompt.last().text;
    EXPECT_EQ(station.entry.sent[0].GetSymbol(), symbol);
    EXPECT_EQ(station.entry.sent[0].GetRoute(), "NYSE") << symbol;
  }
}

TEST_F(StockPncPopUpTest, QuickPegEntriesOfThePopUpOnPegRoutes) {
  Open();
  StockTicketPrefill order = LimitBuy("500");
  order.routeName = "CHX";
  popup->FillTicket(order);
  EXPECT_FALSE(S().IsVisible(CPopUpOrder::kQuickPegDiscretion));
  EXPECT_FALSE(S().IsVisible(CPopUpOrder::kPegDiscretion));
  order.routeName = "TAL";
  popup->FillTicket(order);
  StockPncQuickPegMenusRun(S(), popup->Ticket(), fakes);
  // A route without peg and discretion drops the pop-up's terms.
  order.routeName = "CHX";
  popup->FillTicket(order);
  EXPECT_FALSE(S().IsVisible(CPopUpOrder::kPegDiscretion));
  EXPECT_EQ(popup->Ticket().PegItem(), "");
}

// The pop-up's send runs the pop-up's checks ("Short" on a buy is the
// window's refusal only; a minimum above the quantity is refused), and a
// fill from an order takes the order's minimum where a click starts "Min"
// at 0.
TEST_F(StockPncPopUpTest, SendRunsThePopUpsChecksAndFillsTakeTheOrdersMinimum) {
  Open();
  StockTicketPrefill order = LimitBuy("500");
  order.routeName = "TAL";
  order.minQuantity = "200";
  popup->FillTicket(order);
  EXPECT_EQ(S().GetText(CPopUpOrder::kMinQuantity), "200");
  EXPECT_TRUE(popup->Ticket().Form().popUp);
  S().SetCheck(StockPncTicketPane::kShort, 1);
  S().SetText(CPopUpOrder::kMinQuantity, "600");
  fakes.prompt.Clear();
  EXPECT_EQ(popup->OnButtonSend().end, StockTicketSendEnd::kRefused);
  EXPECT_EQ(fakes.prompt.last().text, "Quantity of 500 is less than Min Quantity of 600.");
  EXPECT_TRUE(station.entry.sent.empty());
  S().SetText(CPopUpOrder::kMinQuantity, "200");
  ASSERT_EQ(popup->OnButtonSend().end, StockTicketSendEnd::kSent) << fakes.prompt.last().text;
  ASSERT_EQ(station.entry.sent.size(), 1u);
  EXPECT_EQ(station.entry.sent[0].GetMinQuantity(), "200");
  order.sourceOrder = false;
  popup->FillTicket(order);
  EXPECT_EQ(S().GetText(CPopUpOrder::kMinQuantity), "0");
}

// The pop-up of a window linked to a master sends the master's manual child,
// never a plain order, within what the master has free.
TEST_F(StockPncPopUpTest, ALinkedOwnersPopUpSendsTheMastersChild) {
  Open();
  master = StockPncMasterFacts{.key = "K1", .symbol = "IBM", .side = "BUY", .available = 300};
  station.masters.masters = {{"K1", *master}};
  popup->FillTicket(LimitBuy("200"));
  fakes.prompt.Clear();
  EXPECT_EQ(popup->OnButtonSend().end, StockTicketSendEnd::kSent) << fakes.prompt.last().text;
  EXPECT_EQ(fakes.prompt.last().text, "Send Manual Child Order?");
  EXPECT_TRUE(station.entry.sent.empty());
  ASSERT_EQ(station.masters.children.size(), 1u);
  EXPECT_EQ(station.masters.children[0].first, "K1");
  EXPECT_EQ(station.masters.children[0].second.quantity, 200);
  EXPECT_FALSE(S().IsWindowVisible());
  // The child cancelled: none goes, and the ticket is done with it.
  popup->FillTicket(LimitBuy("100"));
  fakes.prompt.QueueAnswer(plat::kIdCancel);
  EXPECT_EQ(popup->OnButtonSend().end, StockTicketSendEnd::kCancelled);
  EXPECT_EQ(station.masters.children.size(), 1u);
  EXPECT_FALSE(S().IsWindowVisible());
  popup->FillTicket(LimitBuy("200"));
  S().SetText(StockPncTicketPane::kQuantity, "400");
  EXPECT_EQ(popup->OnButtonSend().end, StockTicketSendEnd::kRefused);
  EXPECT_EQ(fakes.prompt.last().text, "Quantity exceeds remaining open quantity on Master.");
  EXPECT_EQ(station.masters.children.size(), 1u);
  EXPECT_TRUE(station.entry.sent.empty());
  EXPECT_TRUE(S().IsWindowVisible()); // left up for the correction
}

// A short sale for an owner's account that locates itself shows "Located"
// on the pop-up, without the window's locate codes.
TEST_F(StockPncPopUpTest, LocatedFollowsTheOwnersAccountWithoutLocateCodes) {
  Open();
  station.entry.settings.defaultToLocated = true;
  StockTicketPrefill order = LimitBuy("500");
  order.sideText = "SSHRT";
  for (const char *account : {"OWN1", "SELF1"}) {
    SCOPED_TRACE(account);
    ownerAccount = account;
    popup->FillTicket(order);
    const bool self = ownerAccount == "SELF1";
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kLocated), self);
    EXPECT_EQ(S().GetCheck(StockPncTicketPane::kLocated), self ? 1 : 0);
    EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kLocateCode));
    EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kLocateLabel));
  }
}

TEST_F(StockPncPopUpTest, EscHidesAndKeepsTheContents) {
  Open();
  popup->FillTicket(LimitBuy("500"));
  popup->Dispatch(plat::kWmCommand, plat::MakeWParam(plat::kIdCancel, plat::kBnClicked), 0);
  EXPECT_FALSE(S().IsWindowVisible());
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "500");
  EXPECT_TRUE(station.entry.sent.empty());
}

TEST_F(StockPncPopUpTest, ShortAndExemptChangeOnlyTheSideText) {
  Open();
  // The boxes are a sell's: a sell fill offers them.
  StockTicketPrefill sell = LimitBuy("500");
  sell.sideText = "SL";
  popup->FillTicket(sell);
  struct Case {
    int box;
    const char *side;
    int shortCheck;
    int exemptCheck;
  };
  const Case cases[] = {
      {StockPncTicketPane::kShort, "SSHRT", 1, 0},
      {StockPncTicketPane::kExempt, "SSHRT EXEMPT", 0, 1},
      {StockPncTicketPane::kExempt, "SL", 0, 0},
  };
  for (const Case &c : cases) {
    S().SetFocus(c.box);
    S().Click(c.box);
    EXPECT_EQ(popup->Ticket().SideText(), c.side) << c.box;
    EXPECT_EQ(S().GetCheck(StockPncTicketPane::kShort), c.shortCheck) << c.side;
    EXPECT_EQ(S().GetCheck(StockPncTicketPane::kExempt), c.exemptCheck) << c.side;
  }
}

// A fill offers only its side group's boxes: a buy may cover, a sell may
// go short or short exempt; a box taken away is unchecked with it.
TEST_F(StockPncPopUpTest, FillOffersOnlyTheSideGroupsBoxes) {
  Open();
  struct Case {
    const char *side;
    bool cover, shortAndExempt;
  };
  const Case cases[] = {{"SL", false, true}, {"BUY", true, false}, {"SSHRT EXEMPT", false, true}, {"BUY", true, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.side);
    S().SetCheck(StockPncTicketPane::kShort, 1);
    S().SetCheck(StockPncTicketPane::kExempt, 1);
    StockTicketPrefill fill = LimitBuy("500");
    fill.sideText = c.side;
    popup->FillTicket(fill);
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kCover), c.cover);
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kShort), c.shortAndExempt);
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kExempt), c.shortAndExempt);
    if (!c.shortAndExempt) {
      EXPECT_EQ(S().GetCheck(StockPncTicketPane::kShort), 0);
      EXPECT_EQ(S().GetCheck(StockPncTicketPane::kExempt), 0);
    }
  }
  // The sell's own side stays: an exempt order checks Exempt only.
  StockTicketPrefill exempt = LimitBuy("500");
  exempt.sideText = "SSHRT EXEMPT";
  popup->FillTicket(exempt);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kShort), 0);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kExempt), 1);
}

TEST_F(StockPncPopUpTest, StoredPlaceIsReadWholeOrNotAtAll) {
  struct Case {
    const char *text;
    std::optional<std::pair<int32_t, int32_t>> place;
  };
  const Case cases[] = {
      {"300,200,", std::pair<int32_t, int32_t>{300, 200}},
      {"-40,15,", std::pair<int32_t, int32_t>{-40, 15}},
      {"300", std::nullopt},
      {"300,abc,", std::nullopt},
      {"300,2e2,", std::nullopt},
      {"99999999999,200,", std::nullopt}, // out of range: refused, never cut
      {"", std::nullopt},
  };
  for (const Case &c : cases) {
    const std::optional<PopUpOrderPlace> read = ReadPopUpOrderPlace(c.text);
    ASSERT_EQ(read.has_value(), c.place.has_value()) << c.text;
    if (read) {
      EXPECT_EQ(read->left, c.place->first) << c.text;
      EXPECT_EQ(read->top, c.place->second) << c.text;
    }
  }
}

TEST_F(StockPncPopUpTest, FirstPopUpTakesTheStoredPlaceAndAMoveIsStored) {
  dov::WriteIniString("PointNClick", "NewOrder", "300,200,");
  Open();
  EXPECT_EQ(place.left, 300);
  EXPECT_EQ(place.top, 200);
  // Hidden: nothing is stored.
  S().MoveWindow({.left = 50, .top = 60, .right = 250, .bottom = 160});
  popup->RememberPlace();
  EXPECT_EQ(dov::GetIniString("PointNClick", "NewOrder", "?"), "300,200,");
  popup->FillTicket(LimitBuy("100"));
  S().MoveWindow({.left = 50, .top = 60, .right = 250, .bottom = 160});
  popup->RememberPlace();
  EXPECT_EQ(dov::GetIniString("PointNClick", "NewOrder", "?"), "50,60,");
  EXPECT_EQ(place.left, 50);
}

TEST_F(StockPncPopUpTest, UnreadableStoredPlaceTakesThePopUpsOwn) {
  dov::WriteIniString("PointNClick", "NewOrder", "left,top,");
  Open();
  const plat::Rect own = S().GetWindowRect();
  EXPECT_EQ(place.left, own.left);
  EXPECT_EQ(place.top, own.top);
}

TEST_F(StockPncPopUpTest, ExtraFieldSettingAndTips) {
  dov::WriteIniString("Input", "ShowExtraCustomerField", "0");
  Open();
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kExtra));
  const plat::DialogTemplate &t = CPopUpOrder::Template();
  EXPECT_EQ(t.caption, " New Order");
  EXPECT_EQ(t.Find(StockPncTicketPane::kRoute)->tooltip, "Route");
  EXPECT_EQ(t.Find(CPopUpOrder::kScale)->tooltip, "");
  // The owner's fields are not the pop-up's.
  for (int id : {StockPncTicketPane::kAccount, StockPncTicketPane::kBranch, StockPncTicketPane::kBuy})
    EXPECT_FALSE(S().IsVisible(id)) << id;
  // The boxes stand in the small bold face, "P / D" and the NASDAQ labels in
  // the plain one.
  for (int id : std::initializer_list<int>{StockPncTicketPane::kShort, StockPncTicketPane::kTimeInForce,
                                           CPopUpOrder::kScale, StockPncTicketPane::kAnonymous,
                                           CPopUpOrder::kPegDiscretion, StockPncTicketPane::kNasdaqCrossLabel}) {
    const plat::FontSpec &font = S().control(id).font;
    EXPECT_EQ(font.face, "Small Fonts") << id;
    EXPECT_EQ(font.bold, id != CPopUpOrder::kPegDiscretion && id != StockPncTicketPane::kNasdaqCrossLabel) << id;
  }
  EXPECT_EQ(S().GetText(StockPncTicketPane::kTimeInForce), "DAY");
}

// ---- The cross pane and the cross send.

class StockPncTicketCrossTest : public StockPncTicketPaneTest {
protected:
  StockPncTicketCrossTest() {
    if (!window)
      return;
    if (!window->Books().regional)
      window->RunViewCommand(CStockPointNClick::kCmdRegional);
    S().AddString(StockPncTicketPane::kAccount, "ACC1");
    S().AddString(StockPncTicketPane::kAccount, "ACC2");
    S().SetCurSel(StockPncTicketPane::kAccount, 0);
  }
  bool Shown(int id) { return S().IsVisible(id); }
  bool Enabled(int id) { return S().IsEnabled(id); }
  // A cross of 300 IBM at 20.05 between ACC1 and ACC2 on the route.
  void TypeCross(const std::string &route) {
    ChooseRoute(route);
    S().Click(StockPncTicketPane::kCross);
    S().Type(StockPncTicketPane::kQuantity, "300");
    S().Type(StockPncTicketPane::kPrice, "20.05");
    S().Type(StockPncTicketPane::kCrossSellCustomer, "ACC2");
    S().Type(StockPncTicketPane::kCrossSellBranch, "ABC");
  }
};

TEST_F(StockPncTicketCrossTest, CrossSideIsOfferedForCrossVenuesWhileTheirBookIsShown) {
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->Books().regional);
  struct Case {
    const char *route;
    bool offered;
  };
  for (const Case &c : {Case{"TAL", true}, Case{"CHX", true}, Case{"CBSX", true}, Case{"XSWPPRNT", true},
                        Case{"DEFAULT", false}, Case{"BATS", false}}) {
    ChooseRoute(c.route);
    EXPECT_EQ(Enabled(StockPncTicketPane::kCross), c.offered) << c.route;
  }
  // A checked cross dropped by a route that offers none clears the side.
  ChooseRoute("TAL");
  S().Click(StockPncTicketPane::kCross);
  EXPECT_EQ(Ticket().SideText(), "SL CROSS");
  EXPECT_EQ(S().back_color(), plat::ColorRef(170 | (170 << 8) | (255 << 16)));
  ChooseRoute("BATS");
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kCross), 0);
  EXPECT_EQ(Ticket().SideCode(), 0);
  // Without the Regional book no cross is offered at all.
  window->RunViewCommand(CStockPointNClick::kCmdRegional);
  ChooseRoute("TAL");
  EXPECT_FALSE(Enabled(StockPncTicketPane::kCross));
}

TEST_F(StockPncTicketCrossTest, PaneTakesTheAccountsAndBranchOnceAndEmptiesWhenTheSideLeaves) {
  ASSERT_NE(window, nullptr);
  ChooseRoute("TAL");
  S().Click(StockPncTicketPane::kCross);
  EXPECT_TRUE(Enabled(StockPncTicketPane::kCrossBuyCustomer));
  EXPECT_EQ(S().GetText(StockPncTicketPane::kCrossBuyCustomer), "ACC1");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kCrossSellCustomer), "ACC1");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kCrossSellBranch), "ABC");
  Ticket().UpdateCrossControls();
  EXPECT_EQ(S().GetCount(StockPncTicketPane::kCrossBuyCustomer), 2); // not added twice
  S().Click(StockPncTicketPane::kCrossShort);
  EXPECT_EQ(Ticket().SideText(), "SSHRT CROSS");
  // A short cross's locate is its seller's, whatever the ticket's account.
  S().Type(StockPncTicketPane::kAccount, "SELF1");
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kLocated));
  S().Type(StockPncTicketPane::kCrossSellCustomer, "SELF1");
  EXPECT_TRUE(S().IsVisible(StockPncTicketPane::kLocated));
  S().Type(StockPncTicketPane::kCrossSellCustomer, "ACC2");
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kLocated));
  S().Click(StockPncTicketPane::kBuy);
  EXPECT_FALSE(Enabled(StockPncTicketPane::kCrossBuyCustomer));
  EXPECT_EQ(S().GetCount(StockPncTicketPane::kCrossSellCustomer), 0);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kCrossBuyBranch), "");
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kCrossShort), 0);
}

TEST_F(StockPncTicketCrossTest, CrossTypesFollowTheDestinationAndTheStoredDefault) {
  ASSERT_NE(window, nullptr);
  const int types[] = {kCrossTypeNbbo,  kCrossTypeMidpoint, kCrossTypeQualifiedContingent,
                       kCrossTypeSweep, kCrossTypeBidPeg,   kCrossTypeOfferPeg,
                       kCrossTypeCash,  kCrossTypeNextDay,  kCrossTypeTwoDay};
  struct Case {
    const char *route;
    const char *stored;
    int checked;
    std::set<int> enabled;
    const char *price; // the price edit after the refresh
  };
  const std::set<int> allButTwoDay = {kCrossTypeNbbo,  kCrossTypeMidpoint, kCrossTypeQualifiedContingent,
                                      kCrossTypeSweep, kCrossTypeBidPeg,   kCrossTypeOfferPeg,
                                      kCrossTypeCash,  kCrossTypeNextDay};
  const std::set<int> tal = {kCrossTypeNbbo, kCrossTypeMidpoint, kCrossTypeSweep};
  const Case cases[] = {
      {"CBSX", "QC", kCrossTypeQualifiedContingent, allButTwoDay, "20"},
      {"CBSX", "TwoDay", kCrossTypeNbbo, allButTwoDay, "20"}, // not a type to restore
      {"CBSX", "Midpoint", kCrossTypeMidpoint, allButTwoDay, "MKT"},
      {"CBSX", "Bid", kCrossTypeBidPeg, allButTwoDay, "MKT"},
      {"TAL", "Cash", kCrossTypeNbbo, tal, "20"},
      {"TAL", "Sweep", kCrossTypeSweep, tal, "20"},
      {"CHX", "QC", kCrossTypeNbbo, {kCrossTypeNbbo}, "20"},
  };
  for (const Case &c : cases) {
    dov::WriteIniString("PointNClick", "DefaultCrossType", c.stored);
    ChooseRoute("DEFAULT");
    S().Click(StockPncTicketPane::kBuy);
    S().Type(StockPncTicketPane::kPrice, "20");
    ChooseRoute(c.route);
    S().Click(StockPncTicketPane::kCross);
    for (int type : types) {
      SCOPED_TRACE(std::string(c.route) + " " + c.stored + " " + std::to_string(type));
      EXPECT_TRUE(Shown(type));
      EXPECT_EQ(S().GetCheck(type), type == c.checked ? 1 : 0);
      EXPECT_EQ(Enabled(type), c.enabled.count(type) != 0);
    }
    EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), c.price) << c.route << " " << c.stored;
  }
  // A print route takes no cross type, and shows its own controls only on a
  // cross side.
  ChooseRoute("XSWPPRNT");
  for (int type : types)
    EXPECT_FALSE(Shown(type)) << type;
  EXPECT_TRUE(Shown(StockPncTicketPane::kActConfig));
  EXPECT_TRUE(Shown(StockPncTicketPane::kRegNmsExempt));
  S().Click(StockPncTicketPane::kSell);
  EXPECT_FALSE(Shown(StockPncTicketPane::kActConfig));
  // A type chosen by hand becomes the default.
  ChooseRoute("CBSX");
  S().Click(StockPncTicketPane::kCross);
  S().Click(kCrossTypeOfferPeg);
  EXPECT_EQ(dov::GetIniString("PointNClick", "DefaultCrossType", ""), "Offer");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "MKT");
}

// "DEFAULT" offers the cross types of where the station resolves the route
// box (NYSE here: none), not those of the out-queue its route text takes
// for the symbol (TAL).
TEST_F(StockPncTicketCrossTest, ADefaultCrossOffersTheTypesOfWhereTheRouteBoxResolves) {
  ASSERT_NE(window, nullptr);
  station.defaultQueue = "TAL";
  TypeCross("DEFAULT");
  ASSERT_EQ(Ticket().RouteText(), "TAL");
  EXPECT_FALSE(Shown(kCrossTypeNbbo));
  EXPECT_FALSE(Shown(kCrossTypeMidpoint));
  ChooseRoute("TAL");
  EXPECT_TRUE(Shown(kCrossTypeNbbo));
  EXPECT_TRUE(Shown(kCrossTypeMidpoint));
}

TEST_F(StockPncTicketCrossTest, CrossInsideTheQuoteSendsSnapshotMessageAndBothOrders) {
  ASSERT_NE(window, nullptr);
  dov::WriteIniString("PointNClick", "DefaultCrossType", "NBBO");
  TypeCross("TAL");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  const StockTicketSendResult result = Ticket().OnButtonSendOrder();
  EXPECT_EQ(result.end, StockTicketSendEnd::kSent) << fakes.prompt.last().text;
  const std::vector<std::string> &sent = station.crosses.sent;
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], "notice Cross 300 of IBM @ 20.05\nCross ID CAAA\n\nDo you wish to continue?");
  EXPECT_EQ(fakes.prompt.last().caption, "QEL");
  EXPECT_EQ(sent[0], "notice " + fakes.prompt.last().text);
  EXPECT_EQ(sent[1], "notice CAAA: User accepted cross order");
  EXPECT_EQ(sent[2].rfind("TAL <CrossSnapshot", 0), 0u) << sent[2];
  EXPECT_NE(sent[2].find("Notes=\"AcceptedConfig;\""), std::string::npos) << sent[2];
  EXPECT_EQ(sent[3], "TAL <Cross MTy=\"N\" Qty=\"300\" Prc=\"20.05\" BrnBuy=\"ABC\" BrnSl=\"ABC\" "
                     "CusBuy=\"ACC1\" CusSl=\"ACC2\" Trd=\"\" Sta=\"STA1\" Grp=\"CAAA\" Tif=\"DAY\" "
                     "Cnt=\"2\" Sym=\"IBM\"/>x");
  ASSERT_EQ(station.entry.sent.size(), 2u);
  NewOrderRequest &buy = station.entry.sent[0];
  NewOrderRequest &sell = station.entry.sent[1];
  EXPECT_EQ(buy.GetSideText(), "BUY CROSS");
  EXPECT_EQ(sell.GetSideText(), "SL CROSS");
  EXPECT_EQ(buy.GetCustomer(), "ACC1");
  EXPECT_EQ(sell.GetCustomer(), "ACC2");
  for (NewOrderRequest *order : {&buy, &sell}) {
    EXPECT_EQ(order->GetQuantity(), 300);
    EXPECT_EQ(order->GetPriceText(), "20.05");
    EXPECT_EQ(order->GetPingID(), "CAAA");
    EXPECT_EQ(order->GetOtherItems(), "CB-N");
  }
  EXPECT_TRUE(station.crosses.pending.empty());
}

TEST_F(StockPncTicketCrossTest, RefusedOrDeclinedCrossesSendNoOrder) {
  ASSERT_NE(window, nullptr);
  struct Case {
    const char *name;
    std::function<void()> arrange;
    size_t elements; // notices and elements that left
    const char *shown;
  };
  const Case cases[] = {
      {"declined", [this] { fakes.prompt.QueueAnswer(plat::kIdNo); }, 3,
       "Cross 300 of IBM @ 20.05\nCross ID CAAA\n\nDo you wish to continue?"},
      {"no cross id", [this] { station.crosses.nextId = ""; }, 0, "Could not get Cross ID. Error sending Cross Order."},
      {"no sell branch", [this] { S().Type(StockPncTicketPane::kCrossSellBranch, ""); }, 0, "Missing Sell Branch."},
      {"router down",
       [this] {
         station.crosses.sendOk = false;
         station.crosses.settings.confirmOrderTransmit = false;
       },
       1, "You are not hooked up to the server.  Error sending Cross Order."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    station.crosses = StockPncTicketPaneCrosses{};
    station.entry.sent.clear();
    TypeCross("TAL");
    c.arrange();
    Ticket().OnButtonSendOrder();
    EXPECT_EQ(station.crosses.sent.size(), c.elements);
    EXPECT_EQ(fakes.prompt.last().text, c.shown);
    EXPECT_TRUE(station.entry.sent.empty());
  }
}

// ---- What the ticket keeps between clicks and for MASTER routes.

TEST_F(StockPncTicketPaneTest, StrategyTemplatesShowForMasterRoutesAndGoWithTheSend) {
  ASSERT_NE(window, nullptr);
  station.entry.settings.branch = "ABC";
  station.entry.templates = StrategyTemplateList{
      .hideAwayBranchStrategies = true,
      .templates = {{"VWAP1", "ABC_JOE"}, {"TWAP", "XYZ_ANN"}, {"VWAP1", "ABC_SUE"}, {"POV", "ABC"}}};
  Ticket().FillStrategyTemplates();
  EXPECT_EQ(StockPncTicketPaneItems(S(), StockPncTicketPane::kTemplates),
            (std::vector<std::string>{" ", "VWAP1", "POV"}));
  Ticket().AddRoute("DESKMASTER");
  struct Case {
    const char *route;
    bool shown;
  };
  for (const Case &c : {Case{"DESKMASTER", true}, Case{"TAL", false}}) {
    ChooseRoute(c.route);
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kTemplates), c.shown) << c.route;
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kDriver), c.shown) << c.route;
    // Nothing fills the link combo here, and an empty one stays hidden.
    EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kLinkCombo)) << c.route;
    EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kLinkCombo)) << c.route;
  }
  ChooseRoute("DESKMASTER");
  S().Choose(StockPncTicketPane::kTemplates, 2);
  EXPECT_EQ(Ticket().Form().strategyTemplate, "POV");
  S().Choose(StockPncTicketPane::kTemplates, 0);
  EXPECT_EQ(Ticket().Form().strategyTemplate, "");
  S().Choose(StockPncTicketPane::kTemplates, 1);
  S().Click(StockPncTicketPane::kClear);
  EXPECT_EQ(S().GetCurSel(StockPncTicketPane::kTemplates), 0);
}

TEST_F(StockPncTicketPaneTest, QuantityTypedOverAClickIsMarkedEditedUntilANewSymbol) {
  ASSERT_NE(window, nullptr);
  Ticket().FillFromClick({.side = '1', .price = 20.0, .quantity = 300}, 500);
  EXPECT_EQ(Ticket().ClickQuantity(), 300);
  struct Case {
    const char *typed;
    bool edited;
  };
  for (const Case &c : {Case{"300", false}, Case{"", false}, Case{"400", true}}) {
    S().SetText(StockPncTicketPane::kQuantity, c.typed);
    S().LeaveFocus(StockPncTicketPane::kQuantity);
    EXPECT_EQ(Ticket().QuantityEdited(), c.edited) << c.typed;
  }
  Ticket().ForgetClickQuantity();
  EXPECT_FALSE(Ticket().QuantityEdited());
  EXPECT_EQ(Ticket().ClickQuantity(), 0);
}

TEST_F(StockPncTicketPaneTest, SweepOptionBoxesTakeTurnsAndResetTheSweep) {
  ASSERT_NE(window, nullptr);
  // The boxes stand in the window's hit/take panel.
  if (!S().IsVisible(StockPncTicketPane::kBalanceOption))
    window->RunViewCommand(CStockPointNClick::kCmdShowHitTake);
  ASSERT_TRUE(S().IsVisible(StockPncTicketPane::kBalanceOption));
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kResetSweep));
  S().Click(StockPncTicketPane::kUpdateMaxSharesOption);
  EXPECT_TRUE(S().IsVisible(StockPncTicketPane::kResetSweep));
  S().Click(StockPncTicketPane::kBalanceOption);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kUpdateMaxSharesOption), 0);
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kResetSweep));
  S().Click(StockPncTicketPane::kUpdateMaxSharesOption);
  EXPECT_EQ(S().GetCheck(StockPncTicketPane::kBalanceOption), 0);
  S().Click(StockPncTicketPane::kUpdateMaxSharesOption); // unchecked again
  EXPECT_FALSE(S().IsVisible(StockPncTicketPane::kResetSweep));
}

TEST_F(StockPncTicketPaneTest, RspModeAsksForAQuoteAndTradesOnIt) {
  ASSERT_NE(window, nullptr);
  // Quotes are offered for London symbols only.
  EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kRsp));
  ASSERT_TRUE(window->EnterSymbol("VOD-L"));
  ASSERT_TRUE(S().IsEnabled(StockPncTicketPane::kRsp));
  S().Click(StockPncTicketPane::kRsp);
  ASSERT_TRUE(Ticket().RspMode());
  EXPECT_EQ(S().GetCount(StockPncTicketPane::kRoute), 0);
  for (int id : {StockPncTicketPane::kPrice, StockPncTicketPane::kRoute, StockPncTicketPane::kTimeInForce,
                 StockPncTicketPane::kExtra})
    EXPECT_FALSE(S().IsEnabled(id)) << id;
  S().Click(StockPncTicketPane::kBuy);
  S().Type(StockPncTicketPane::kQuantity, "250");
  S().Click(StockPncTicketPane::kSend);
  ASSERT_EQ(station.rsp.calls.size(), 1u);
  EXPECT_EQ(station.rsp.calls[0], "R VOD L GBP 250 1 HAAAA");

  // The answers: one the station cannot convert is dropped, one in dollars
  // is converted into the security's pounds.
  struct Case {
    const char *currency;
    size_t routes;
    double offer;
  };
  for (const Case &c : {Case{"JPY", 0, 0.0}, Case{"USD", 1, 10.05}, Case{"GBP", 1, 20.0}}) {
    dov::CDovFixExt answer;
    answer.SetField(dov::tag::kQuoteID, "Q77");
    answer.SetField(dov::tag::kBidPx, "20.02");
    answer.SetField(dov::tag::kOfferPx, c.currency == std::string("GBP") ? "20" : "20.10");
    answer.SetField(dov::tag::kBidSize, "100");
    answer.SetField(dov::tag::kOfferSize, "200");
    answer.SetField(dov::tag::kCurrency, c.currency);
    Ticket().OnQuote(answer);
    EXPECT_EQ(S().GetCount(StockPncTicketPane::kRoute), static_cast<int>(c.routes)) << c.currency;
    if (c.routes != 0)
      EXPECT_DOUBLE_EQ(Ticket().RspQuotes().at("NITERSP").offerPrice, c.offer) << c.currency;
  }
  // An order on the quote needs an account.
  S().Choose(StockPncTicketPane::kRoute, 0);
  S().SetText(StockPncTicketPane::kAccount, "");
  S().Click(StockPncTicketPane::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Missing Customer.");
  S().SetText(StockPncTicketPane::kAccount, "ACC1");
  S().Click(StockPncTicketPane::kSend);
  ASSERT_EQ(station.rsp.calls.size(), 2u);
  EXPECT_EQ(station.rsp.calls[1], "D NITERSP VOD Q77 ACC1");
  // Off again: the routes come back, the quotes go.
  S().Click(StockPncTicketPane::kRsp);
  EXPECT_GT(S().GetCount(StockPncTicketPane::kRoute), 1);
  EXPECT_TRUE(Ticket().RspQuotes().empty());
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kPrice));
}

TEST_F(StockPncTicketCrossTest, CrossThroughTheQuoteAsksAfterItsSweepAndHaltsWithoutARoute) {
  ASSERT_NE(window, nullptr);
  StockPncBookInput lists;
  lists.List(StockPncBookList::kRegionalMM) = {
      {.name = "GSCO", .bidPrice = 20.0, .askPrice = 20.1, .bidSize = 2, .askSize = 1, .bidState = 1, .askState = 1},
      {.name = "MSCO", .bidPrice = 19.99, .askPrice = 20.12, .bidSize = 3, .askSize = 2, .bidState = 1, .askState = 1},
  };
  lists.bid = 20.0;
  lists.ask = 20.1;
  book.lists = lists;
  window->UpdateQuoteDisplay();
  ASSERT_EQ(window->Book().asks.size(), 2u);
  TypeCross("RUZA");
  S().Type(StockPncTicketPane::kQuantity, "1000");
  S().Type(StockPncTicketPane::kPrice, "20.15");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  Ticket().OnButtonSendOrder();
  const std::vector<std::string> &sent = station.crosses.sent;
  ASSERT_EQ(sent.size(), 3u) << fakes.prompt.last().text;
  EXPECT_EQ(sent[0], "notice Cross 700 of IBM @ 20.15\nAfter BUY\nGSCO: 100 @ 20.1000\nMSCO: 200 @ 20.1200\n"
                     "\nCross ID CAAA\n\nDo you wish to continue?");
  EXPECT_EQ(sent[2].rfind("RUZA <CrossSnapshot", 0), 0u) << sent[2];
  // The window finds no route for the market centres: nothing is sent.
  EXPECT_EQ(fakes.prompt.last().text, "Error resolving route.");
  EXPECT_TRUE(station.entry.sent.empty());
  EXPECT_TRUE(station.crosses.pending.empty());
}

TEST_F(StockPncTicketPaneTest, ChoosingAMasterStartsTheTicketOverBeforeTheLink) {
  ASSERT_NE(window, nullptr);
  station.masters.masters = {{"K1", StockPncTicketPaneMaster("K1", "BUY", 7)}};
  Ticket().FillFromClick({.side = '2', .price = 20.0, .quantity = 300}, 500);
  S().Type(StockPncTicketPane::kExtra, "NOTE");
  S().SetText(StockPncTicketPane::kQuantity, "400");
  S().LeaveFocus(StockPncTicketPane::kQuantity);
  ASSERT_TRUE(Ticket().QuantityEdited());
  S().Click(StockPncTicketPane::kLink);
  S().Choose(StockPncTicketPane::kMasterList, 0);
  ASSERT_TRUE(Ticket().IsLinked());
  EXPECT_EQ(S().GetText(StockPncTicketPane::kExtra), "");
  EXPECT_FALSE(Ticket().QuantityEdited());
  EXPECT_EQ(Ticket().SideText(), "BUY");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "10.25");
}

TEST_F(StockPncTicketCrossTest, PegCrossesShowPegAndDiscretionOnCbsx) {
  ASSERT_NE(window, nullptr);
  dov::WriteIniString("PointNClick", "DefaultCrossType", "NBBO");
  ChooseRoute("CBSX");
  S().Click(StockPncTicketPane::kCross);
  struct Case {
    int type;
    bool shown;
  };
  for (const Case &c : {Case{kCrossTypeBidPeg, true}, Case{kCrossTypeCash, false}, Case{kCrossTypeOfferPeg, true},
                        Case{kCrossTypeNbbo, false}}) {
    S().Click(c.type);
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kPegDiscretion), c.shown) << c.type;
    EXPECT_EQ(S().IsVisible(StockPncTicketPane::kQuickPegDiscretion), c.shown) << c.type;
  }
}

TEST_F(StockPncTicketCrossTest, ALinkedBuyingMasterHoldsTheBuySideOfTheCross) {
  ASSERT_NE(window, nullptr);
  station.masters.masters = {{"K1", StockPncTicketPaneMaster("K1", "BUY", 7)}};
  Ticket().SetLinkToMasterOrder("K1");
  ChooseRoute("CBSX");
  ASSERT_TRUE(S().IsEnabled(StockPncTicketPane::kCross));
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kCrossShort));
  S().Click(StockPncTicketPane::kCross);
  EXPECT_EQ(Ticket().SideText(), "SL CROSS");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kCrossBuyCustomer), "MACC");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kCrossBuyBranch), "XYZ");
  EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kCrossBuyCustomer));
  EXPECT_FALSE(S().IsEnabled(StockPncTicketPane::kCrossBuyBranch));
  EXPECT_TRUE(S().IsEnabled(StockPncTicketPane::kCrossSellCustomer));
  // A route that offers no cross gives the window its master's side back.
  ChooseRoute("BATS");
  EXPECT_EQ(Ticket().SideText(), "BUY");
}

// The master's side of a linked cross goes as the master's child, carrying
// the cross's id as the other side's order does.
TEST_F(StockPncTicketCrossTest, ALinkedCrossSendsTheMastersSideAsAChildWithTheCrossId) {
  ASSERT_NE(window, nullptr);
  dov::WriteIniString("PointNClick", "DefaultCrossType", "NBBO");
  station.masters.masters = {{"K1", StockPncTicketPaneMaster("K1", "BUY", 7)}};
  Ticket().SetLinkToMasterOrder("K1");
  TypeCross("CBSX");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  EXPECT_EQ(Ticket().OnButtonSendOrder().end, StockTicketSendEnd::kSent) << fakes.prompt.last().text;
  ASSERT_EQ(station.masters.children.size(), 1u);
  const auto &[key, child] = station.masters.children[0];
  EXPECT_EQ(key, "K1");
  EXPECT_TRUE(child.cross);
  EXPECT_EQ(child.crossId, "CAAA");
  EXPECT_EQ(child.quantity, 300);
  ASSERT_EQ(station.entry.sent.size(), 1u);
  EXPECT_EQ(station.entry.sent[0].GetSideText(), "SL CROSS");
  EXPECT_EQ(station.entry.sent[0].GetPingID(), child.crossId);
}

} // namespace qel
