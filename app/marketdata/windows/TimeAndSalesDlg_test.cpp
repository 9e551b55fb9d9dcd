#include "app/marketdata/windows/TimeAndSalesDlg.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/timesales/testing/FakeTimeAndSalesEngine.h"
#include "app/marketdata/windows/PriceSizeRangeFilter.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "app/marketdata/windows/testing/QuoteWatchKindsFakes.h"
#include "app/ui/context/LayoutEntries.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace qel {
namespace {

using TNS = CTimeAndSalesDlg;

class TimeAndSalesDlgFakeStation : public TimeAndSalesStation {
public:
  explicit TimeAndSalesDlgFakeStation(Securities *collection) : securities(collection) {}
  TimeAndSalesFeed *TimeAndSalesService() override { return &feed; }
  Securities *TimeAndSalesSecurities() override { return securities; }
  std::string TimeAndSalesUnderlying(const std::string &option) override { return option.substr(0, option.find('_')); }
  void SendTimeAndSalesHotKey(const std::string &key, const std::string &symbol) override {
    hotKeys.push_back(key + " " + symbol);
  }
  std::optional<std::string> ChooseTimeAndSalesExportFile(const std::string &defaultName, plat::WindowId) override {
    offered.push_back(defaultName);
    return exportPath;
  }

  ScriptedTimeAndSalesFeed feed;
  Securities *securities;
  std::vector<std::string> hotKeys;
  std::vector<std::string> offered;
  std::optional<std::string> exportPath;
};

// Windows on a fake station at 10:00 New York time of Monday 2026-01-05.
class TimeAndSalesDlgTest : public ::testing::Test {
protected:
  TimeAndSalesDlgTest() {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
    fakes.services.SetLoop(&loop);
    plat::SetLoop(&loop);
    context.Offer<TimeAndSalesStation>(&station).Offer<QuoteWatchKindsDialogs>(&dialogs).Offer<CTimeAndSalesDlgVector>(
        &open);
    RegisterTimeAndSalesWindow(kinds);
  }
  TNS *Open(const std::string &symbol, const std::string &linkId = "") {
    if (!kinds.Open(kTimeAndSalesKind, context, TimeAndSalesOpen{symbol, linkId}).opened)
      return nullptr;
    surface = fakes.dialogs.OpenSurface(TNS::kIdd);
    return open.Windows().empty() ? nullptr : open.Windows().back();
  }
  void History(TNS &w, uint32_t time, double price, uint32_t size, char cond = '@') {
    w.Engine().OnHistoricalTrade(w.Engine().GetTradeRequestId(), 0, "", TnsTrade(time, price, size, 'N', cond), 1, 0);
  }
  void Complete(TNS &w, bool truncated = false) {
    w.Engine().OnHistoricalRequestCompletion(w.Engine().GetTradeRequestId(), truncated ? 1 : 0,
                                             truncated ? dov::kTarv5RequestComplete2 : dov::kTarv5RequestComplete);
  }
  // The list from its top: "time price size".
  std::vector<std::string> Rows(TNS &w) {
    std::vector<std::string> out;
    for (int row = 0; row < w.Rows().RowCount(); ++row)
      out.push_back(w.Rows().CellText(row, TNS::kColTime) + " " + w.Rows().CellText(row, TNS::kColPrice) + " " +
                    w.Rows().CellText(row, TNS::kColSize));
    return out;
  }
  // The trader picks the command from its menu bar drop-down.
  void Pick(int menu, int command) {
    fakes.menus.picks.push_back(command);
    surface->Click(menu);
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const plat::ShownPrompt &p : fakes.prompt.shown())
      out.push_back(p.caption + ": " + p.text);
    return out;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  QuoteWatchKindsFakeSecurities securities;
  TimeAndSalesDlgFakeStation station{&securities};
  QuoteWatchKindsFakeDialogs dialogs;
  CTimeAndSalesDlgVector open;
  WindowKinds kinds;
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
  plat::FakeSurface *surface = nullptr;
};

TEST_F(TimeAndSalesDlgTest, ASymbolQueriesItsHistoryThenGoesLiveNewestOnTop) {
  // The trader opens a window, checks "Keep Current" and types the symbol.
  TNS *w = Open("");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(station.feed.requests.empty());
  surface->Click(TNS::kKeepCurrent);
  EXPECT_FALSE(surface->IsEnabled(TNS::kEnd));
  surface->Type(TNS::kSymbol, " ibm ");
  surface->PressKey(plat::kVkReturn);
  EXPECT_EQ(w->Key(), "Window0");
  EXPECT_EQ(surface->GetTitle(), "IBM - Time And Sales");
  EXPECT_EQ(station.feed.subscriptions, (std::vector<std::string>{"IBM 1024"}));
  // The start is five minutes back, the query a minute before it.
  plat::SystemTime start{};
  ASSERT_TRUE(surface->GetDateTime(TNS::kStart, start));
  EXPECT_EQ(start.wHour * 10000 + start.wMinute * 100 + start.wSecond, 95500);
  ASSERT_EQ(station.feed.requests.size(), 1u);
  EXPECT_EQ(station.feed.requests[0].symbol, "IBM");
  EXPECT_EQ(station.feed.requests[0].mask, 0x400u); // CONSOLIDATED, listed
  EXPECT_EQ(station.feed.requests[0].start.wMinute, 54);
  EXPECT_EQ(dov::GetIniString(TNS::kSection, "Window0", ""), "0,0,0,0,IBM,");
  EXPECT_FALSE(surface->IsEnabled(TNS::kShowButton)); // querying

  History(*w, 95600, 10.00, 100);
  History(*w, 95700, 11.00, 300);
  Complete(*w);
  loop.AdvanceMs(1000);
  EXPECT_TRUE(w->Engine().IsLive());
  EXPECT_TRUE(surface->IsEnabled(TNS::kShowButton));
  EXPECT_EQ(Rows(*w), (std::vector<std::string>{"09:57:00.000 +  11.00 300", "09:56:00.000 +  10.00 100"}));
  EXPECT_EQ(surface->GetText(TNS::kVwap), "10.7500");
  EXPECT_EQ(surface->GetText(TNS::kTotalVolume), "400");
  EXPECT_EQ(surface->GetText(TNS::kPercentVolume), "100");

  // Live prints after the end picker's time still come in, on top.
  w->Engine().OnTrade("IBM", TnsTrade(100130, 12.00, 200), 1, 0);
  loop.AdvanceMs(200);
  ASSERT_EQ(Rows(*w).size(), 3u);
  EXPECT_EQ(Rows(*w)[0], "10:01:30.000 +  12.00 200");
  EXPECT_EQ(surface->GetText(TNS::kTotalVolume), "600");
}

TEST_F(TimeAndSalesDlgTest, ARowsBackgroundIsItsColourAndAnOptionShowsExchangeNames) {
  TNS *w = Open("IBM_CALL_JAN26_150");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsOptionMode());
  EXPECT_TRUE(surface->IsVisible(TNS::kOptionCenter));
  EXPECT_FALSE(surface->IsVisible(TNS::kStockCenter));
  EXPECT_EQ(w->Rows().Columns()[TNS::kColPrice].title, "Option Price");
  EXPECT_EQ(w->Rows().Columns()[TNS::kColUnderlying].width, 90);
  // An option opened from elsewhere checks "Keep Current": option and its
  // underlying are subscribed.
  EXPECT_EQ(surface->GetCheck(TNS::kKeepCurrent), plat::kBstChecked);
  EXPECT_EQ(station.feed.subscriptions.back(), "IBM 1024");
  w->Engine().OnHistoricalTrade(w->Engine().GetTradeRequestId(), 0, "", TnsTrade(95600, 3.40, 5, 'C'), 1, 0);
  w->Engine().OnHistoricalRequestCompletion(w->Engine().GetUnderlyingRequestId(), 0, dov::kTarv5RequestComplete);
  Complete(*w);
  loop.AdvanceMs(1000);
  ASSERT_EQ(w->Rows().RowCount(), 1);
  EXPECT_EQ(w->Rows().CellText(0, TNS::kColExch), "CBOE");
  EXPECT_EQ(w->Rows().CellLookOf(0, 0).back, kTimeAndSalesGray);
}

TEST_F(TimeAndSalesDlgTest, TheFilterHidesAndShowsTradesAndNamesItselfInTheTitle) {
  TNS *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  // A price that is no number is refused with the dialog kept open.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CPriceSizeRangeFilter::kPriceOn);
    s.Type(CPriceSizeRangeFilter::kPrice1, "ten");
    s.Click(plat::kIdOk);
    EXPECT_FALSE(s.modal_ended());
    s.Type(CPriceSizeRangeFilter::kPrice1, "10");
    s.Type(CPriceSizeRangeFilter::kPrice2, "20");
    s.Click(plat::kIdOk);
  });
  Pick(TNS::kMenuTradeFilter, TNS::kCmdConfigureFilter);
  EXPECT_EQ(surface->GetTitle(), "IBM - Time And Sales Pr G= 10.00 And L= 20.00");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Trade Filter Setup: The first price \"ten\" is not a price.");
  ASSERT_EQ(station.feed.requests.size(), 2u); // read again through the filter
  for (double price : {9.0, 15.0, 25.0})
    w->Engine().OnHistoricalTrade(w->Engine().GetTradeRequestId(), 0, "", TnsTrade(95600, price, 100), 1, 0);
  Complete(*w);
  loop.AdvanceMs(1000);
  EXPECT_EQ(Rows(*w), (std::vector<std::string>{"09:56:00.000 +  15.00 100"}));

  // Cancel changes nothing; Clear shows every trade of the new query.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  Pick(TNS::kMenuTradeFilter, TNS::kCmdConfigureFilter);
  EXPECT_EQ(station.feed.requests.size(), 2u);
  Pick(TNS::kMenuTradeFilter, TNS::kCmdClearFilter);
  EXPECT_EQ(surface->GetTitle(), "IBM - Time And Sales");
  for (double price : {9.0, 15.0, 25.0})
    w->Engine().OnHistoricalTrade(w->Engine().GetTradeRequestId(), 0, "", TnsTrade(95600, price, 100), 1, 0);
  Complete(*w);
  loop.AdvanceMs(1000);
  EXPECT_EQ(Rows(*w).size(), 3u);
  // The dialog shows the filter it starts from.
  w->Engine().SetTradeFilter(TradeFilter{.priceOn = true, .price1 = 5, .priceOp1 = 'L', .conditionMode = 'E'});
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCheck(CPriceSizeRangeFilter::kPriceOn), plat::kBstChecked);
    EXPECT_EQ(s.GetText(CPriceSizeRangeFilter::kPrice1), "5.00");
    EXPECT_EQ(s.GetText(CPriceSizeRangeFilter::kPrice2), "-");
    EXPECT_EQ(s.GetCurSel(CPriceSizeRangeFilter::kPriceOp1), 1);
    EXPECT_EQ(s.GetCurSel(CPriceSizeRangeFilter::kConditionMode), 1);
    s.Click(plat::kIdCancel);
  });
  Pick(TNS::kMenuTradeFilter, TNS::kCmdConfigureFilter);
}

TEST_F(TimeAndSalesDlgTest, SaveToClipboardCopiesTheShownRowsOldestFirst) {
  TNS *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  History(*w, 95600, 10.00, 100);
  History(*w, 95700, 11.50, 300);
  Complete(*w);
  loop.AdvanceMs(1000);
  Pick(TNS::kMenuSave, TNS::kCmdSaveClipboard);
  std::string text;
  ASSERT_TRUE(fakes.clipboard.GetText(text));
  EXPECT_EQ(text, "09:56:00.000\tN\t+ \t10.00\t\t100\tReg\tTrade\r\n"
                  "09:57:00.000\tN\t+ \t11.50\t\t300\tReg\tTrade\r\n");
  EXPECT_TRUE(surface->IsEnabled(TNS::kShowButton));
  // Save > File asks the station for the path, offering "IBM.txt".
  Pick(TNS::kMenuSave, TNS::kCmdSaveFile);
  EXPECT_EQ(station.offered, (std::vector<std::string>{"IBM.txt"}));
  EXPECT_TRUE(surface->IsEnabled(TNS::kShowButton));
}

TEST_F(TimeAndSalesDlgTest, TheExpireLimitBoundsTheWindowsAndTheirKeys) {
  struct Case {
    const char *expire;
    size_t windows;
  };
  for (const Case &c : {Case{"20", 10}, Case{"2", 2}, Case{"0", 0}}) {
    SCOPED_TRACE(c.expire);
    dov::WriteIniString(TNS::kSection, "Expire", c.expire);
    for (int i = 0; i < 12; ++i)
      Open("IBM");
    EXPECT_EQ(open.size(), c.windows);
    if (c.windows > 0)
      EXPECT_EQ(open.Windows().back()->Key(), "Window" + std::to_string(c.windows - 1));
    EXPECT_EQ(Boxes().back(), "Time And Sales: Maximum number of Time And Sales Windows are currently displayed.");
    open.CloseAll();
    loop.RunPending();
    EXPECT_EQ(open.size(), 0u);
  }
}

TEST_F(TimeAndSalesDlgTest, AltKeysSendTheHotKeyOfTheirNameWithTheSymbol) {
  TNS *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->PreTranslateMessage({.message = 0x0104, .virtual_key = 'H', .control_id = 0}));
  EXPECT_TRUE(w->PreTranslateMessage({.message = 0x0104, .virtual_key = '7', .control_id = 0}));
  w->Dispatch(plat::kWmCommand, plat::MakeWParam(20265, 0), 0);
  w->Dispatch(plat::kWmCommand, plat::MakeWParam(TNS::kCmdOptionCross, 0), 0); // not this window's
  EXPECT_FALSE(w->PreTranslateMessage({.message = plat::kWmKeyDown, .virtual_key = 'A', .control_id = 0}));
  EXPECT_EQ(station.hotKeys, (std::vector<std::string>{"ALTH IBM", "ALT7 IBM", "ALTA IBM"}));
}

TEST_F(TimeAndSalesDlgTest, TheLayoutReopensAWindowFromItsRecordAndALinkedOneFollowsItsOpener) {
  const TimeAndSalesEntry entry{.pos = {10, 20, 410, 320}, .symbol = "MSFT", .linkId = "ABCDEFGH", .valid = true};
  ASSERT_TRUE(
      kinds.Open(kTimeAndSalesLayout, context, LayoutOpenEntry<TimeAndSalesEntry>{.key = "Window3", .entry = entry})
          .opened);
  ASSERT_EQ(open.size(), 1u);
  TNS *w = open.Windows()[0];
  surface = fakes.dialogs.OpenSurface(TNS::kIdd);
  EXPECT_EQ(w->Key(), "Window3");
  EXPECT_EQ(surface->GetTitle(), "MSFT - Time And Sales - Linked ID GH");
  EXPECT_EQ(dov::GetIniString(TNS::kSection, "Window3", ""), "10,20,410,320,MSFT,ABCDEFGH");
  // The same key again keeps the window.
  EXPECT_TRUE(
      kinds.Open(kTimeAndSalesLayout, context, LayoutOpenEntry<TimeAndSalesEntry>{.key = "Window3", .entry = entry})
          .opened);
  EXPECT_EQ(open.size(), 1u);
  // Its opener's link id brings the linked symbol to the same window.
  ASSERT_NE(Open("IBM", "ABCDEFGH"), nullptr);
  EXPECT_EQ(open.size(), 1u);
  EXPECT_EQ(w->Symbol(), "IBM");
  EXPECT_EQ(surface->GetTitle(), "IBM - Time And Sales - Linked ID GH");
  w->Unlink();
  EXPECT_EQ(surface->GetTitle(), "IBM - Time And Sales");
  EXPECT_EQ(dov::GetIniString(TNS::kSection, "Window3", ""), "10,20,410,320,IBM,");
}

// Just after New York midnight the day has hardly begun: a window opened or
// reopened then asks for what the day holds so far, and says nothing about
// times the trader never picked.
TEST_F(TimeAndSalesDlgTest, AroundMidnightTheWindowAsksForTheDaySoFarAndShowsNoBox) {
  const auto hms = [](const plat::SystemTime &t) { return t.wHour * 10000 + t.wMinute * 100 + t.wSecond; };
  struct Case {
    uint16_t minute, second;
    bool keepCurrent;
    int start;        // the start picker after the query
    int requests;     // history queries sent
    int requestStart; // the first one's start (a minute early)
  };
  const Case cases[] = {
      {0, 41, false, 101, 0, 0},     // nothing to ask yet
      {0, 41, true, 101, 1, 1},      // live: from the first minute the query takes
      {3, 0, false, 101, 1, 1},      // the day so far
      {30, 0, false, 2500, 1, 2400}, // five minutes back, as later in the day
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(fmt::format("00:{:02}:{:02} keep current {}", c.minute, c.second, c.keepCurrent));
    // New York is five hours behind UTC in January.
    env.clock.SetUtc(
        plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 5, .wMinute = c.minute, .wSecond = c.second});
    fakes.prompt.Clear();
    station.feed.requests.clear();
    const TimeAndSalesEntry entry{.pos = {10, 20, 410, 320}, .symbol = "IBM", .valid = true};
    const std::string key = fmt::format("Window{}{}", c.minute, c.keepCurrent ? 1 : 0);
    if (c.keepCurrent) {
      TNS *w = Open("");
      ASSERT_NE(w, nullptr);
      surface->Click(TNS::kKeepCurrent);
      surface->Type(TNS::kSymbol, "IBM");
      surface->PressKey(plat::kVkReturn);
    } else {
      // As the start-up reopens the last session's window.
      ASSERT_TRUE(
          kinds.Open(kTimeAndSalesLayout, context, LayoutOpenEntry<TimeAndSalesEntry>{.key = key, .entry = entry})
              .opened);
      surface = fakes.dialogs.OpenSurface(TNS::kIdd);
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    plat::SystemTime start{};
    ASSERT_TRUE(surface->GetDateTime(TNS::kStart, start));
    EXPECT_EQ(hms(start), c.start);
    ASSERT_EQ(static_cast<int>(station.feed.requests.size()), c.requests);
    if (c.requests > 0) {
      EXPECT_EQ(hms(station.feed.requests[0].start), c.requestStart);
      EXPECT_EQ(station.feed.requests[0].start.wDay, 5) << "the request stays on the day";
    }
    open.CloseAll();
  }
}

TEST_F(TimeAndSalesDlgTest, ATruncatedHistoryIsToldAfterTheTimersPass) {
  TNS *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  History(*w, 95600, 10.00, 100);
  Complete(*w, true);
  loop.AdvanceMs(1000);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(),
            "TimeAndSales - IBM: Historical trade query response size exceeded limit. Response was truncated at "
            "9:56:0.");
  EXPECT_EQ(fakes.prompt.shown().back().kind, plat::kMbOk | plat::kMbIconWarning);
}

TEST_F(TimeAndSalesDlgTest, ClosingClearsTheRecordAndTheServiceQueriesAgainAfterAFailover) {
  TNS *first = Open("IBM");
  plat::FakeSurface *firstSurface = surface;
  TNS *second = Open("MSFT");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Key(), "Window1");
  const size_t requests = station.feed.requests.size();
  kinds.Notify(TNS::kKind, context, WindowNote::kTimeAndSalesRequery);
  loop.AdvanceMs(6000);
  EXPECT_EQ(station.feed.requests.size(), requests + 2);
  firstSurface->CloseBox();
  loop.RunPending();
  EXPECT_EQ(open.size(), 1u);
  EXPECT_EQ(dov::GetIniString(TNS::kSection, "Window0", "gone"), "");
  // The 5-second tick kept its place in its record.
  const plat::Rect at = surface->window_rect();
  EXPECT_EQ(dov::GetIniString(TNS::kSection, "Window1", ""),
            fmt::format("{},{},{},{},MSFT,", at.left, at.top, at.right, at.bottom));
}

TEST_F(TimeAndSalesDlgTest, ASymbolWithARecordSeparatorIsRefused) {
  TNS *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  surface->Type(TNS::kSymbol, "A,B");
  surface->LeaveFocus(TNS::kSymbol);
  EXPECT_EQ(w->Symbol(), "IBM");
  EXPECT_EQ(surface->GetText(TNS::kSymbol), "IBM");
  EXPECT_EQ(Boxes().back(), "Time And Sales: A symbol cannot hold \",\" or \"|\".");
  EXPECT_EQ(dov::GetIniString(TNS::kSection, "Window0", ""), "0,0,0,0,IBM,");
}

TEST_F(TimeAndSalesDlgTest, ToolsColourFontAndTheOptionEntryChangeTheWindow) {
  TNS *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  // Set Colour: kept as "BackColor"; the rows made from now on take it.
  dialogs.background = 0x80FF80;
  Pick(TNS::kMenuTools, TNS::kCmdSetColor);
  ASSERT_EQ(dialogs.backgroundAsked.size(), 1u);
  EXPECT_EQ(dialogs.backgroundAsked[0], std::make_pair(plat::ColorRef{0xC0C0C0}, plat::ColorRef{0xC0C0C0}));
  EXPECT_EQ(dov::GetIniString(TNS::kSection, "BackColor", ""), std::to_string(0x80FF80));
  History(*w, 95600, 10.00, 100);
  Complete(*w);
  loop.AdvanceMs(1000);
  EXPECT_EQ(w->Rows().CellLookOf(0, 0).back, 0x80FF80u);
  // Exchange Codes: the help for a stock.
  Pick(TNS::kMenuHelp, TNS::kCmdExchangeCodes);
  EXPECT_EQ(fakes.prompt.shown().back().caption, "Exchange Codes");
  // Option: the entry's symbol is applied and queried as an option.
  dialogs.optionSymbol = "IBM_CALL_JAN26_150";
  Pick(TNS::kMenuStockOrOption, TNS::kCmdOptionMode);
  EXPECT_TRUE(w->IsOptionMode());
  EXPECT_EQ(w->Symbol(), "IBM_CALL_JAN26_150");
  EXPECT_EQ(w->Rows().Columns()[TNS::kColPrice].title, "Option Price");
  // The option's history, then its underlying's.
  ASSERT_GE(station.feed.requests.size(), 2u);
  EXPECT_EQ(station.feed.requests[station.feed.requests.size() - 2].symbol, "IBM_CALL_JAN26_150");
  EXPECT_EQ(station.feed.requests.back().symbol, "IBM");
  EXPECT_TRUE(surface->IsVisible(TNS::kOptionCenter));
  Pick(TNS::kMenuStockOrOption, TNS::kCmdStockMode);
  EXPECT_FALSE(w->IsOptionMode());
  EXPECT_TRUE(surface->IsVisible(TNS::kStockCenter));
}

// The list keeps its column layout under "TimeAndSalesDlg" and grid lines
// follow the blotter's setting; a header drag is written back at once.
TEST_F(TimeAndSalesDlgTest, TheListTakesItsSavedColumnsAndGridLinesAndSavesADrag) {
  ASSERT_TRUE(dov::WriteIniString(TNS::kSection, "Exch", "0;65;2;0;;0;"));
  ASSERT_TRUE(dov::WriteIniString(TNS::kSection, "Time", "1;80;2;0;;0;"));
  ASSERT_TRUE(dov::WriteIniString("OrderListView", "ShowGridlines", "0"));
  TNS *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Rows().Columns()[TNS::kColExch].width, 65);
  const plat::ListHeaderLook look = w->Rows().HeaderLook();
  EXPECT_EQ(look.order, (std::vector<int>{1, 0, 2, 3, 4, 5}));
  EXPECT_TRUE(look.hide_grid);
  w->Rows().OnListEvent({.kind = plat::ListEvent::kWidthChanged, .column = TNS::kColCond, .value = 120});
  EXPECT_EQ(w->Rows().Columns()[TNS::kColCond].width, 120);
  EXPECT_EQ(dov::GetIniString(TNS::kSection, "Cond", ""), "5;120;2;0;;0;");
}

} // namespace
} // namespace qel
