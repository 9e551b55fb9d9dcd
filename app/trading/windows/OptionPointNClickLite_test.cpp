#include "app/trading/windows/OptionPointNClickLite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "app/trading/windows/testing/FakeOptionLadderView.h"
#include "app/trading/windows/testing/FakeOptionOrderTicketView.h"
#include "app/trading/windows/testing/FakeStockPncTicketStation.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Lite = COptionPointNClickLite;

class OptionPointNClickLiteTest : public ::testing::Test {
protected:
  OptionPointNClickLiteTest() {
    fakes.services.SetLoop(&loop);
    ticket.settings.confirmTransmit = false;
    // ACC1 is long 5 of the series, with a bid at 2.50, an offer at the
    // market and a child order of a parent (never shown).
    view.orders[{"ACC1", FakeOptionLadderView::kSeries}] = {
        {.name = "260320-AB-7", .instrument = 'C', .buy = true, .priceText = "2.50", .leaves = 3},
        {.name = "260320-AB-8", .instrument = 'C', .buy = false, .priceText = "MKT", .leaves = 2},
        {.name = "260320-AB-9", .instrument = 'C', .buy = true, .priceText = "2.45", .leaves = 1, .hasMaster = true}};
    view.positions[{"ACC1", FakeOptionLadderView::kSeries}] = 5;
    view.routeNames["260320-AB-7"] = "CBOE";
  }
  ~OptionPointNClickLiteTest() override { set.CloseAll(); }

  Lite &Open(const std::string &key = {}) {
    Lite *window = set.Open(fakes.services, view, ticket, key);
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // A ladder of the IBM March 150 calls for ACC1.
  Lite &Showing() {
    Lite &w = Open();
    w.SetSeries("IBM", "IBM", FakeOptionLadderView::kSeries);
    w.SetAccount("ACC1");
    return w;
  }
  plat::FakeSurface &SurfaceOf(Lite &w) { return dynamic_cast<plat::FakeSurface &>(w.Surface()); }
  static std::vector<std::string> Names(const std::vector<OptionLadderRow> &rows) {
    std::vector<std::string> names;
    for (const OptionLadderRow &row : rows)
      names.push_back(row.m_strName);
    return names;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeOptionLadderView view;
  FakeOptionOrderTicketView ticket;
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  COptionPointNClickLiteSet set;
};

TEST_F(OptionPointNClickLiteTest, ASeriesShowsTheExchangesAndTheAccountsOwnWorkingOrders) {
  Lite &w = Showing();
  plat::FakeSurface &s = SurfaceOf(w);
  EXPECT_EQ(w.Series(), FakeOptionLadderView::kSeries);
  EXPECT_EQ(s.GetTitle(), "IBM - IBM CALL 20MAR26 150");
  // The own buy at 2.50 leads the bids; the sell at the market leads the
  // offers; the parent's child is not shown.
  EXPECT_EQ(Names(w.BidRows()), (std::vector<std::string>{"260320-AB-7", "PHLX", "CBOE", "ISE"}));
  EXPECT_EQ(Names(w.OfferRows()), (std::vector<std::string>{"260320-AB-8", "CBOE", "ISE", "PHLX"}));
  EXPECT_EQ(w.Status().text, "Long 5");
  EXPECT_EQ(s.GetText(Lite::kStatus), "Long 5");
  // An own row shows its route's name and its marker; prices in money form.
  EXPECT_EQ(w.BidSource().CellText(0, 1), "CBOE");
  EXPECT_EQ(w.BidSource().CellLookOf(0, 0).image, 0);
  EXPECT_EQ(w.BidSource().CellLookOf(1, 0).image, -1);
  EXPECT_EQ(w.OfferSource().CellText(0, 2), "(999,999,999.00)");
  EXPECT_EQ(w.BidSource().CellText(3, 2), "2.40");
  // The series is asked for under the window's key.
  EXPECT_NE(std::find(view.subscriptions.begin(), view.subscriptions.end(),
                      std::string("+") + FakeOptionLadderView::kSeries + " Window0"),
            view.subscriptions.end());

  // Another account shows only the exchanges, flat.
  s.SetText(Lite::kAccount, "ACC2");
  w.SetAccount("ACC2");
  EXPECT_EQ(Names(w.BidRows()), (std::vector<std::string>{"PHLX", "CBOE", "ISE"}));
  EXPECT_EQ(w.Status().text, "Flat");
}

TEST_F(OptionPointNClickLiteTest, TheSeriesBoxesComposeTheSeriesFromTheIndex) {
  Lite &w = Open();
  plat::FakeSurface &s = SurfaceOf(w);
  s.Type(Lite::kUnderlying, "IBM");
  s.LeaveFocus(Lite::kUnderlying);
  // The underlying's own root is chosen; its strikes and expirations fill
  // the boxes, after an empty first item.
  EXPECT_EQ(w.OptionBase(), "IBM");
  std::vector<std::string> strikes;
  for (int i = 0, n = s.GetCount(Lite::kStrike); i < n; ++i)
    strikes.push_back(s.GetItemText(Lite::kStrike, i));
  EXPECT_EQ(strikes, (std::vector<std::string>{"", "150", "155"}));
  EXPECT_TRUE(w.Series().empty());
  s.Choose(Lite::kPutCall, s.SelectString(Lite::kPutCall, "PUT"));
  s.Choose(Lite::kExpiration, s.SelectString(Lite::kExpiration, "MAR 20, 2026"));
  s.Choose(Lite::kStrike, s.SelectString(Lite::kStrike, "150"));
  EXPECT_EQ(w.Series(), "IBM_PUT_20MAR26_150");
  // A new underlying lets everything go.
  s.Type(Lite::kUnderlying, "MSFT");
  s.LeaveFocus(Lite::kUnderlying);
  EXPECT_TRUE(w.Series().empty());
  EXPECT_TRUE(w.BidRows().empty());
  EXPECT_NE(std::find(view.subscriptions.begin(), view.subscriptions.end(), "-IBM Window0"), view.subscriptions.end());
}

TEST_F(OptionPointNClickLiteTest, ClicksCopyThePriceOrCancelTheOwnOrderOfTheMarkerColumn) {
  Lite &w = Showing();
  plat::FakeSurface &s = SurfaceOf(w);
  // A market centre's price, with the initial quantity when none is typed.
  w.BidSource().OnCellPress(1, 2, true, 0);
  EXPECT_EQ(s.GetText(Lite::kPrice), "2.45");
  EXPECT_EQ(s.GetText(Lite::kQuantity), "10");
  s.SetText(Lite::kQuantity, "4");
  w.OfferSource().OnCellPress(1, 3, true, 0);
  EXPECT_EQ(s.GetText(Lite::kPrice), "2.55");
  EXPECT_EQ(s.GetText(Lite::kQuantity), "4");
  // The marker column of a market centre does nothing; of an own order it
  // cancels that order with the cancel confirmation setting.
  w.BidSource().OnCellPress(1, 0, true, 0);
  EXPECT_TRUE(view.cancels.empty());
  w.BidSource().OnCellPress(0, 0, true, 0);
  ASSERT_EQ(view.cancels.size(), 1u);
  EXPECT_EQ(view.cancels[0], (std::pair<std::string, bool>{"260320-AB-7", true}));
  // Below the last row: nothing.
  w.BidSource().OnCellPress(9, 2, true, 0);
  EXPECT_EQ(view.cancels.size(), 1u);
}

TEST_F(OptionPointNClickLiteTest, BuySendsTheSeriesWithItsDayMaxShowAndRouteItems) {
  view.settings.maxShowQuantity = "50";
  Lite &w = Showing();
  plat::FakeSurface &s = SurfaceOf(w);
  s.SetText(Lite::kQuantity, "51");
  s.SetText(Lite::kPrice, "2.45");
  s.Choose(Lite::kOpenClose, s.SelectString(Lite::kOpenClose, "OPEN"));
  s.Choose(Lite::kDestination, s.SelectString(Lite::kDestination, "XISEN"));
  s.Click(Lite::kBuy);
  ASSERT_EQ(ticket.sent.size(), 1u) << fakes.prompt.last().text;
  const NewOrderRequest &sent = ticket.sent[0];
  EXPECT_EQ(sent.GetSideText(), "BUY");
  EXPECT_EQ(sent.GetQuantity(), 51);
  EXPECT_EQ(sent.GetCustomer(), "ACC1");
  EXPECT_EQ(sent.GetRoute(), "XISEN");
  EXPECT_EQ(sent.GetOtherItems(), "OD-20 M-50 D-ISE");
  EXPECT_EQ(ticket.routes, std::vector<std::string>{"XISEN"});
}

TEST_F(OptionPointNClickLiteTest, ARefusedOrderSendsNothingAndKeepsTheTicket) {
  struct Case {
    const char *quantity;
    const char *price;
    const char *openClose;
    const char *text;
  } const cases[] = {
      {"0", "2.45", "OPEN", "Bad Quantity."},
      {"5", "", "OPEN", "Missing Price."},
      {"5", "2.45", "", "Please specify OPEN or CLOSE."},
  };
  Lite &w = Showing();
  plat::FakeSurface &s = SurfaceOf(w);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    s.SetText(Lite::kQuantity, c.quantity);
    s.SetText(Lite::kPrice, c.price);
    s.SetCurSel(Lite::kOpenClose, *c.openClose ? s.SelectString(Lite::kOpenClose, c.openClose) : -1);
    s.Click(Lite::kSell);
    EXPECT_EQ(fakes.prompt.last().text, c.text);
    EXPECT_EQ(s.GetText(Lite::kQuantity), c.quantity);
  }
  EXPECT_TRUE(ticket.sent.empty());
  // Without a series nothing is checked.
  Lite &empty = Open();
  SurfaceOf(empty).Click(Lite::kBuy);
  EXPECT_EQ(fakes.prompt.last().text, "No series selected");
  EXPECT_TRUE(ticket.sent.empty());
}

TEST_F(OptionPointNClickLiteTest, CancelButtonsCancelTheBestOwnOrderOrAllWithTheirReport) {
  Lite &w = Showing();
  plat::FakeSurface &s = SurfaceOf(w);
  s.Click(Lite::kCancelBestAsk);
  ASSERT_EQ(view.cancels.size(), 1u);
  EXPECT_EQ(view.cancels[0].first, "260320-AB-8");
  // Cxl All asks first; No cancels nothing.
  view.cancels.clear();
  fakes.prompt.QueueAnswer(plat::kIdNo);
  s.Click(Lite::kCancelAll);
  EXPECT_EQ(fakes.prompt.last().text, "Cancel all orders in this series for this customer?");
  EXPECT_TRUE(view.cancels.empty());
  fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(Lite::kCancelAll);
  EXPECT_EQ(view.cancels, (std::vector<std::pair<std::string, bool>>{{"260320-AB-7", false}, {"260320-AB-8", false}}));
  EXPECT_EQ(fakes.prompt.last().text, "2 orders canceled");
  // Without own bids Cxl BB cancels nothing and shows nothing.
  s.SetText(Lite::kAccount, "ACC2");
  w.SetAccount("ACC2");
  view.cancels.clear();
  const size_t boxes = fakes.prompt.shown().size();
  s.Click(Lite::kCancelBestBid);
  EXPECT_TRUE(view.cancels.empty());
  EXPECT_EQ(fakes.prompt.shown().size(), boxes);
}

TEST_F(OptionPointNClickLiteTest, WindowKeysTheRestoreListAndTheLimit) {
  dov::WriteIniString(Lite::kSection, "MaxWindows", "2");
  Lite &first = Open();
  Lite &second = Open();
  EXPECT_EQ(first.WindowKey(), "Window0");
  EXPECT_EQ(second.WindowKey(), "Window1");
  second.SetSeries("IBM", "IBM", FakeOptionLadderView::kSeries);
  // The limit reached: the trader is told and nothing opens.
  EXPECT_EQ(set.Open(fakes.services, view, ticket, {}), nullptr);
  EXPECT_EQ(fakes.prompt.last().text, "Maximum number of Option PointNClick Lite windows already open");
  // Closed by the trader: the list no longer names it, its section stays.
  set.Save();
  EXPECT_EQ(dov::GetIniString(Lite::kSection, "WindowsToRestore", ""), "Window0|Window1");
  SurfaceOf(first).CloseBox();
  EXPECT_EQ(set.size(), 1u);
  EXPECT_EQ(dov::GetIniString(Lite::kSection, "WindowsToRestore", ""), "Window1");
  EXPECT_EQ(dov::GetIniString("OPNCLite_Window1", "SelectedSeries", ""), FakeOptionLadderView::kSeries);
  // Closed by the program: Window1 keeps its place; a restore reopens it on
  // its series.
  set.CloseAll();
  EXPECT_EQ(dov::GetIniString(Lite::kSection, "WindowsToRestore", ""), "Window1");
  dov::WriteIniString(Lite::kSection, "WindowsToRestore", "Window1|bad key|Window1");
  set.Restore(fakes.services, view, ticket, {});
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set.Windows()[0]->WindowKey(), "Window1");
  EXPECT_EQ(set.Windows()[0]->Series(), FakeOptionLadderView::kSeries);
  // A limit out of range is refused: the default holds and the file keeps
  // what it had.
  dov::WriteIniString(Lite::kSection, "MaxWindows", "500");
  ASSERT_NE(set.Open(fakes.services, view, ticket, {}), nullptr);
  EXPECT_EQ(set.Windows().back()->WindowKey(), "Window0");
  EXPECT_EQ(dov::GetIniString(Lite::kSection, "MaxWindows", ""), "500");
}

// A saved layout is a copy of the settings file: restored from it, a
// ladder takes its series and its place from the layout, not from where the
// settings file has it since.
TEST_F(OptionPointNClickLiteTest, ARestoredLayoutPlacesEachLadderWhereTheLayoutHadIt) {
  auto place = [](Lite &w, int left) {
    plat::WindowPlacement placement;
    ASSERT_TRUE(w.Surface().GetPlacement(placement));
    placement.normal = {.left = left, .top = 40, .right = left + 300, .bottom = 340};
    ASSERT_TRUE(w.Surface().SetPlacement(placement));
  };
  Lite &w = Showing();
  place(w, 100);
  set.Save();
  const std::string layout = dov::GetLayoutIniPath();
  std::filesystem::copy_file(dov::GetIniPath(), layout, std::filesystem::copy_options::overwrite_existing);
  w.SetSeries("IBM", "IBM", "IBM_PUT_20MAR26_150");
  place(w, 700);
  set.Save();
  set.CloseAll();

  set.Restore(fakes.services, view, ticket, layout);
  ASSERT_EQ(set.size(), 1u);
  Lite &restored = *set.Windows()[0];
  EXPECT_EQ(restored.Series(), FakeOptionLadderView::kSeries);
  plat::WindowPlacement placement;
  ASSERT_TRUE(restored.Surface().GetPlacement(placement));
  EXPECT_EQ(placement.normal.left, 100);
  EXPECT_EQ(placement.normal.right, 400);
}

TEST_F(OptionPointNClickLiteTest, TheKindOpensShowsSavesAndRefreshesAfterTheQuotesReturn) {
  WindowKinds kinds;
  RegisterOptionPointNClickLiteWindow(kinds);
  WindowContext context{fakes.services};
  context.Offer<OptionLadderView>(&view).Offer<OptionOrderTicketView>(&ticket).Offer<COptionPointNClickLiteSet>(&set);
  ASSERT_TRUE(kinds
                  .Open(kOptionPointNClickLiteKind, context,
                        OptionLadderOpen{.underlying = "IBM",
                                         .optionBase = "IBM",
                                         .series = FakeOptionLadderView::kSeries,
                                         .account = "ACC1"})
                  .opened);
  ASSERT_EQ(set.size(), 1u);
  Lite &w = *set.Windows()[0];
  EXPECT_EQ(w.Status().text, "Long 5");
  EXPECT_EQ(kinds.Open(kOptionPointNClickLiteLayout, context, LayoutOpenWindows{}).code, 1);
  EXPECT_TRUE(kinds.Open(kOptionPointNClickLiteLayout, context, LayoutSave{}).opened);
  EXPECT_EQ(dov::GetIniString(Lite::kSection, "WindowsToRestore", ""), "Window0");
  // The option quotes came back: the underlying and the series are asked
  // for again.
  view.subscriptions.clear();
  kinds.Notify(Lite::kKind, context, WindowNote::kOptionQuotesRenewed);
  EXPECT_EQ(view.subscriptions,
            (std::vector<std::string>{"+IBM Window0", std::string("-") + FakeOptionLadderView::kSeries + " Window0",
                                      std::string("+") + FakeOptionLadderView::kSeries + " Window0"}));
  // A bare open makes an empty ladder.
  ASSERT_TRUE(kinds.Open(kOptionPointNClickLiteKind, context, NoWindowRecord{}).opened);
  EXPECT_EQ(set.size(), 2u);
  EXPECT_TRUE(set.Windows()[1]->Series().empty());
}

TEST_F(OptionPointNClickLiteTest, HotKeyButtonsShowByNumberAndSendOrLoadForTheSeries) {
  dov::WriteIniString("HotKeyButtons", "Option PointNClick Lite", "ALTA;Buy10;1|CTRL1;S5;3|ALTC;Far;11");
  NewOrderRequest buy;
  buy.SetSideText("BUY");
  buy.SetQuantity(10);
  ASSERT_TRUE(WriteHotKeyRecord("CTRL1", buy));
  dov::WriteIniString("HotKeyLoadOnly", "CTRL1", "1");
  dov::WriteIniString("HotKeyType", "CTRL1", "is_Option");
  Lite &w = Showing();
  plat::FakeSurface &s = SurfaceOf(w);
  // Buttons 1 and 3 side by side at the left; 11 is no button.
  const auto &ids = HotKeyButtonSet::kButtonIds;
  EXPECT_TRUE(s.IsVisible(ids[0]));
  EXPECT_TRUE(s.IsVisible(ids[2]));
  for (const size_t hidden : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u})
    EXPECT_FALSE(s.IsVisible(ids[hidden])) << hidden;
  EXPECT_EQ(s.GetText(ids[0]), "Buy10");
  const plat::Rect first = s.GetControlRect(ids[0]);
  const plat::Rect second = s.GetControlRect(ids[2]);
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(second.left, first.right + 2);
  EXPECT_EQ(second.top, first.top);
  // A button whose key has a stored order tells it as its tip; one without
  // has none.
  EXPECT_EQ(s.control(ids[2]).tooltip, "Option Quantity: 10 ");
  EXPECT_EQ(s.control(ids[0]).tooltip, "");

  // Load-only 0 (the default) sends for the series at once.
  s.Click(ids[0]);
  EXPECT_EQ(ticket.hotKeySends, std::vector<std::string>{std::string("ALTA ") + FakeOptionLadderView::kSeries});
  // Load-only 1 fills the ticket and sends nothing.
  ticket.hotKeySends.clear();
  s.Click(ids[2]);
  EXPECT_TRUE(ticket.hotKeySends.empty());
  EXPECT_EQ(s.GetText(Lite::kQuantity), "10");
  EXPECT_EQ(s.GetFocus(), Lite::kBuy) << "a loaded buy puts the focus on Buy";
  EXPECT_TRUE(ticket.sent.empty());
}

TEST_F(OptionPointNClickLiteTest, EnterSendsOnlyFromTheSendButtonsAndKeysRunTheSharedHotKeys) {
  Lite &w = Showing();
  plat::FakeSurface &s = SurfaceOf(w);
  s.SetText(Lite::kQuantity, "5");
  s.SetText(Lite::kPrice, "2.45");
  s.Choose(Lite::kOpenClose, s.SelectString(Lite::kOpenClose, "OPEN"));
  // Enter in the price edit moves on and sends nothing.
  s.SetFocus(Lite::kPrice);
  EXPECT_TRUE(s.PressKey(plat::kVkReturn));
  EXPECT_NE(s.GetFocus(), Lite::kPrice);
  EXPECT_TRUE(ticket.sent.empty());
  // Enter on Sell sells.
  s.SetFocus(Lite::kSell);
  EXPECT_TRUE(s.PressKey(plat::kVkReturn));
  ASSERT_EQ(ticket.sent.size(), 1u) << fakes.prompt.last().text;
  EXPECT_EQ(ticket.sent[0].GetSideText(), "SL");

  // An option hot key is consumed after it ran; a stock one goes on.
  ticket.hotKeyKinds = {{"CTRLA", 2}, {"CTRLB", 1}};
  s.SetFocus(Lite::kQuantity);
  EXPECT_TRUE(s.PressKey('A', plat::kModCtrl));
  EXPECT_FALSE(s.PressKey('B', plat::kModCtrl));
  EXPECT_EQ(ticket.hotKeySends, (std::vector<std::string>{std::string("CTRLA ") + FakeOptionLadderView::kSeries,
                                                          std::string("CTRLB ") + FakeOptionLadderView::kSeries}));
}

TEST_F(OptionPointNClickLiteTest, TheQuotePanelShowsTheGreeksAtTheUnderlyingsMid) {
  view.feed.underlyings["IBM"] = {.last = 150.0, .bid = 149.90, .ask = 150.10};
  Lite &w = Showing();
  plat::FakeSurface &s = SurfaceOf(w);
  const std::string panel = s.GetText(Lite::kQuotePanel);
  EXPECT_TRUE(panel.starts_with(std::string("quote ") + FakeOptionLadderView::kSeries)) << panel;
  EXPECT_NE(panel.find("Delta 0.55  Gamma 0.03  Implied Volatility 24.50  UndBid 149.90  UndAsk 150.10"),
            std::string::npos)
      << panel;
  ASSERT_FALSE(view.pricedAt.empty());
  EXPECT_DOUBLE_EQ(view.pricedAt.back(), 150.0);
  // A series the model cannot price shows zeros.
  view.greeks.reset();
  w.SelectSeries(true);
  EXPECT_NE(s.GetText(Lite::kQuotePanel).find("Delta _  Gamma _  Implied Volatility _  UndBid 149.90"),
            std::string::npos)
      << s.GetText(Lite::kQuotePanel);
}

TEST_F(OptionPointNClickLiteTest, TheLinkedTimeAndSalesWindowFollowsTheSeriesAndTheTitleSaysItsId) {
  Lite &empty = Open();
  SurfaceOf(empty).Click(Lite::kTimeAndSales);
  EXPECT_TRUE(view.timeAndSales.empty()) << "no series, no window";
  EXPECT_FALSE(empty.TimeAndSalesLinked());

  Lite &w = Open();
  ASSERT_EQ(w.WindowKey(), "Window1");
  w.SetSeries("IBM", "IBM", FakeOptionLadderView::kSeries);
  plat::FakeSurface &s = SurfaceOf(w);
  s.Click(Lite::kTimeAndSales);
  EXPECT_EQ(view.timeAndSales,
            std::vector<std::string>{std::string("open ") + FakeOptionLadderView::kSeries + " Window1 OPNCLite"});
  EXPECT_EQ(s.GetTitle(), "IBM - IBM CALL 20MAR26 150 - Linked ID 1");
  // The same series again asks nothing and keeps one suffix; another one
  // switches the window.
  view.timeAndSales.clear();
  w.SelectSeries(false);
  EXPECT_TRUE(view.timeAndSales.empty());
  s.Choose(Lite::kPutCall, s.SelectString(Lite::kPutCall, "PUT"));
  EXPECT_EQ(view.timeAndSales, std::vector<std::string>{"switch IBM_PUT_20MAR26_150 Window1 OPNCLite"});
  EXPECT_EQ(s.GetTitle(), "IBM - IBM PUT 20MAR26 150 - Linked ID 1");
}

// A ladder opened for a buy master of ACC7 with 7 contracts free (9
// available, one open at the open and one at the close).
class OptionPointNClickLiteLinkTest : public OptionPointNClickLiteTest {
protected:
  OptionPointNClickLiteLinkTest() {
    masters.masters["MK1"] = StockPncMasterFacts{.key = "MK1",
                                                 .name = "260320-AB-50",
                                                 .symbol = "IBM",
                                                 .side = "BUY",
                                                 .priceText = "2.50",
                                                 .account = "ACC7",
                                                 .branch = "AB",
                                                 .available = 9,
                                                 .openOnOpen = 1,
                                                 .openOnClose = 1,
                                                 .openClose = 'O'};
    ticket.optionRoutes = {"DEFAULT", "XISEN", "XCBO", "OPTMASTER", "DESK"};
    ticket.destinations["DESK"] = "DESKMASTER";
    set.SetMasters(&masters);
  }
  Lite &Linked(const std::string &key = "MK1") {
    WindowKinds kinds;
    RegisterOptionPointNClickLiteWindow(kinds);
    WindowContext context{fakes.services};
    context.Offer<OptionLadderView>(&view).Offer<OptionOrderTicketView>(&ticket).Offer<COptionPointNClickLiteSet>(&set);
    EXPECT_TRUE(kinds
                    .Open(kOptionPointNClickLiteKind, context,
                          OptionLadderOpen{.underlying = "IBM",
                                           .optionBase = "IBM",
                                           .series = FakeOptionLadderView::kSeries,
                                           .account = "ACC1",
                                           .masterKey = key})
                    .opened);
    return *set.Windows().back();
  }
  static std::vector<std::string> Items(plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }

  StockPncTicketPaneMasters masters;
};

TEST_F(OptionPointNClickLiteLinkTest, ALinkHoldsTheTicketToTheMastersTermsAndOffersNoMasterRoute) {
  Lite &w = Linked();
  plat::FakeSurface &s = SurfaceOf(w);
  EXPECT_EQ(w.LinkedMaster(), "MK1");
  // No route that is or resolves to a master destination.
  std::vector<std::string> routes = Items(s, Lite::kDestination);
  std::sort(routes.begin(), routes.end());
  EXPECT_EQ(routes, (std::vector<std::string>{"DEFAULT", "XCBO", "XISEN"}));
  EXPECT_EQ(s.GetText(Lite::kDestination), "DEFAULT");
  EXPECT_NE(s.GetText(Lite::kStatus).find("Linked to Master 260320-AB-50"), std::string::npos)
      << s.GetText(Lite::kStatus);
  // A buy master: only Buy; its account, branch and open/close, held.
  EXPECT_TRUE(s.IsEnabled(Lite::kBuy));
  EXPECT_FALSE(s.IsEnabled(Lite::kSell));
  EXPECT_EQ(s.GetText(Lite::kAccount), "ACC7");
  EXPECT_EQ(s.GetText(Lite::kBranch), "AB");
  EXPECT_EQ(s.GetText(Lite::kOpenClose), "OPEN");
  EXPECT_EQ(s.GetText(Lite::kPrice), "2.50");
  // The smaller of what it has free and the initial quantity, with the focus.
  EXPECT_EQ(s.GetText(Lite::kQuantity), "7");
  EXPECT_EQ(s.GetFocus(), Lite::kQuantity);
  // It cannot be spun above what is free.
  s.Spin(Lite::kQuantitySpin, true);
  EXPECT_EQ(s.GetText(Lite::kQuantity), "7");
  for (const int id : {Lite::kAccount, Lite::kBranch, Lite::kOpenClose, Lite::kUnderlying, Lite::kOptionBase,
                       Lite::kExpiration, Lite::kStrike, Lite::kPutCall})
    EXPECT_FALSE(s.IsEnabled(id)) << id;
  // Clear empties the order, never the master's terms.
  s.Click(Lite::kClear);
  EXPECT_EQ(s.GetText(Lite::kQuantity), "0");
  EXPECT_EQ(s.GetText(Lite::kAccount), "ACC7");
  EXPECT_EQ(s.GetText(Lite::kBranch), "AB");
  EXPECT_EQ(s.GetText(Lite::kOpenClose), "OPEN");
  EXPECT_FALSE(s.IsEnabled(Lite::kSell));

  // A master the station does not know links nothing.
  Lite &free = Linked("gone");
  EXPECT_TRUE(free.LinkedMaster().empty());
  EXPECT_TRUE(SurfaceOf(free).IsEnabled(Lite::kSell));
  EXPECT_EQ(SurfaceOf(free).GetText(Lite::kAccount), "ACC1");
}

TEST_F(OptionPointNClickLiteLinkTest, ALinkedTicketSendsChildrenOfItsMasterWithinWhatItHasFree) {
  view.settings.maxShowQuantity = "3";
  Lite &w = Linked();
  plat::FakeSurface &s = SurfaceOf(w);
  s.SetText(Lite::kPrice, "2.45");
  const struct {
    const char *quantity;
    const char *destination;
    char side;
    bool sent;
  } cases[] = {
      {"8", "DEFAULT", '1', false}, // above the 7 free
      {"5", "DEFAULT", '2', false}, // against the master's side
      {"5", "DEFAULT", '1', true},
      {"2", "XISEN", '1', true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.quantity + std::string(" ") + c.destination + " " + c.side);
    const size_t before = masters.children.size();
    s.SetText(Lite::kQuantity, c.quantity);
    s.SetCurSel(Lite::kDestination, s.SelectString(Lite::kDestination, c.destination));
    w.SendOrder(c.side);
    EXPECT_EQ(masters.children.size(), before + (c.sent ? 1 : 0));
  }
  EXPECT_EQ(fakes.prompt.shown().front().text, "Quantity exceeds outstanding Master order quantity.");
  EXPECT_TRUE(ticket.sent.empty()) << "a linked ticket sends no order of its own";
  ASSERT_EQ(masters.children.size(), 2u);
  // Each child names its master and carries the ticket's order; its max
  // show is an item of its own, the day and the route's items its text.
  const SlaveOrderParams &first = masters.children[0].second;
  EXPECT_EQ(masters.children[0].first, "MK1");
  EXPECT_EQ(first.quantity, 5);
  EXPECT_EQ(first.priceText, "2.45");
  EXPECT_EQ(first.route, "XCBO");
  EXPECT_EQ(first.timeInForce, "DAY");
  EXPECT_EQ(first.maxShow, "3");
  EXPECT_EQ(first.freeText, "OD-20");
  const SlaveOrderParams &second = masters.children[1].second;
  EXPECT_EQ(second.quantity, 2);
  EXPECT_EQ(second.route, "XISEN");
  EXPECT_EQ(second.maxShow, "");
  EXPECT_EQ(second.freeText, "OD-20 D-ISE");
  // After a child the quantity is offered again from what is free.
  EXPECT_EQ(s.GetText(Lite::kQuantity), "7");
}

// A linked ladder sends only children of its master: a hot key's own order
// would go out beside the master, past its limit, so the ladder refuses
// every hot key (keystroke or button, send or load) as the linked chain
// does; once the link is gone the same key sends.
TEST_F(OptionPointNClickLiteLinkTest, ALinkedLadderRefusesHotKeysAsTheLinkedChainDoes) {
  NewOrderRequest sell;
  sell.SetSideText("SL");
  sell.SetQuantity(50);
  ASSERT_TRUE(WriteHotKeyRecord("CTRLA", sell));
  ASSERT_TRUE(WriteHotKeyRecord("CTRL1", sell));
  dov::WriteIniString("HotKeyLoadOnly", "CTRL1", "1");
  dov::WriteIniString("HotKeyButtons", "Option PointNClick Lite", "CTRLA;Sell50;1");
  ticket.hotKeyKinds = {{"CTRLA", 2}, {"CTRL1", 2}};
  Lite &w = Linked();
  plat::FakeSurface &s = SurfaceOf(w);
  ASSERT_EQ(w.LinkedMaster(), "MK1");
  s.SetFocus(Lite::kPrice);
  const struct {
    const char *what;
    std::function<void()> press;
  } presses[] = {
      {"a keystroke that sends", [&] { s.PressKey('A', plat::kModCtrl); }},
      {"a keystroke that loads", [&] { s.PressKey('1', plat::kModCtrl); }},
      {"a button", [&] { s.Click(HotKeyButtonSet::kButtonIds[0]); }},
  };
  for (const auto &p : presses) {
    SCOPED_TRACE(p.what);
    fakes.prompt.Clear();
    p.press();
    EXPECT_EQ(fakes.prompt.last().text, "Hot Keys not supported when linked to a master order.");
  }
  EXPECT_TRUE(ticket.hotKeySends.empty());
  EXPECT_TRUE(ticket.sent.empty());
  EXPECT_TRUE(masters.children.empty());
  EXPECT_EQ(s.GetText(Lite::kQuantity), "7") << "nothing loaded";

  // A ladder without a link sends the key for its series.
  Lite &free = Linked("gone");
  fakes.prompt.Clear();
  SurfaceOf(free).SetFocus(Lite::kPrice);
  SurfaceOf(free).PressKey('A', plat::kModCtrl);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_EQ(ticket.hotKeySends, std::vector<std::string>{std::string("CTRLA ") + FakeOptionLadderView::kSeries});
}

// An option whose trading unit is not the usual 10, so that the step shows
// where it comes from.
class OptionPointNClickLiteUnitSecurity final : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  bool IsOption() const override { return true; }
  int GetLotSize() const override { return 25; }
};

TEST_F(OptionPointNClickLiteLinkTest, TheQuantityStepsByTheSeriesUnitOrOnceLinkedByTheLinksIncrement) {
  OptionPointNClickLiteUnitSecurity calls(FakeOptionLadderView::kSeries);
  ticket.options[FakeOptionLadderView::kSeries] = &calls;
  Lite &plain = Showing();
  plat::FakeSurface &p = SurfaceOf(plain);
  p.Spin(Lite::kQuantitySpin, true);
  EXPECT_EQ(p.GetText(Lite::kQuantity), "25");

  view.settings.incrementQuantity = 2;
  Lite &w = Linked();
  plat::FakeSurface &s = SurfaceOf(w);
  ASSERT_EQ(s.GetText(Lite::kQuantity), "7");
  s.Spin(Lite::kQuantitySpin, false);
  EXPECT_EQ(s.GetText(Lite::kQuantity), "5");
  // The option quotes came back: the series is selected again, the link's
  // step stays.
  w.Refresh();
  s.Spin(Lite::kQuantitySpin, false);
  EXPECT_EQ(s.GetText(Lite::kQuantity), "3");
}

} // namespace
} // namespace qel
