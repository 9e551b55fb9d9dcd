// The chart windows' station over the window port: a linked chart's symbol
// moves the stock point-and-click window of its link (only when that window
// shows another symbol), and a station without the optional roles answers
// safely.
#include "app/marketdata/windows/ChartWindowsStation.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/foundation/HotKeyOrders.h"
#include "app/marketdata/QuoteSources.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/context/WindowArea.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

// Each source is null, so the station gets no securities and no quote processors; what the tests
// observe comes from the other fakes.
class ChartStationQuotes final : public QuoteSources {
public:
  Securities *GetSecurities() override { return nullptr; }
  CStockQuoteProcessor *Stock() override { return nullptr; }
  COptionFutureQuoteProcessor *Option() override { return nullptr; }
  CTimeAndSalesProcessor *TimeAndSales() override { return nullptr; }
};

// One stock window on IBM under the key "Window1".
class ChartStationStockWindows final : public StockPointNClickWindows {
public:
  PointNClickWindowId Designated() override { return 0; }
  std::vector<PointNClickWindowId> OpenWindows() const override { return {7}; }
  // An id other than 7 reads as an empty symbol, so a lookup that failed with id 0 can never look
  // like a window on "IBM".
  std::string SymbolOf(PointNClickWindowId id) const override { return id == 7 ? symbol : ""; }
  bool IsVisible(PointNClickWindowId id) const override { return id == 7; }
  std::string GetFreeWindowKey() override { return ""; }
  PointNClickWindowId OpenWindow(const std::string &, DotOrder *) override { return 0; }
  // Only records the request: `symbol` stays "IBM" afterwards, so a second call for "MSFT" would
  // be recorded again rather than skipped as already shown.
  void Show(PointNClickWindowId id, const StockPointNClickShow &show) override { shows.emplace_back(id, show); }
  // Id 0 means that no window has the key, which is the answer for "Window9".
  PointNClickWindowId FindByKey(const std::string &key) const override { return key == "Window1" ? 7 : 0; }
  void FillTicketFromQuote(PointNClickWindowId, char, double) override {}
  std::string symbol = "IBM";
  std::vector<std::pair<PointNClickWindowId, StockPointNClickShow>> shows;
};

class ChartStationWindows final : public AreaWindows {
public:
  void OpenCall(const WindowCall &) override {}
  bool HasKind(const std::string &) const override { return false; }
  int CloseByKind(const std::string &) override { return 0; }
  void SetKindCloser(const std::string &, std::function<int()>) override {}
  void NotifyKind(const std::string &, WindowNote) override {}
  void NotifyKind(const std::string &, WindowNote, const std::string &) override {}
  void NotifyAll(WindowNote, const std::string &) override {}
  // The result passes through `void *`, so it must point to exactly the type asked for. `stock` is
  // declared as the interface pointer for that reason; the address of the concrete fake need not
  // be the same.
  void *FindView(std::type_index view) const override {
    return view == typeid(StockPointNClickWindows) ? stock : nullptr;
  }
  // Not owned. It is read at every FindView call, so a test can take the stock windows away
  // between two station calls.
  StockPointNClickWindows *stock = nullptr;
};

class ChartStationHotKeys final : public HotKeyOrders {
public:
  // Always reports success and joins its arguments with a space: "F2" and "MSFT" are kept as "F2
  // MSFT".
  bool SendHotKeyOrder(const std::string &key, const std::string &symbol) override {
    sent.push_back(key + " " + symbol);
    return true;
  }
  std::vector<std::string> sent;
};

TEST(ChartWindowsStation, ALinkedChartMovesItsStockWindowOnlyToAnotherSymbol) {
  plat::FakeWindowServices fakes;
  ChartStationQuotes quotes;
  ChartStationStockWindows stock;
  ChartStationWindows windows;
  windows.stock = &stock;
  ChartWindowsStation station(fakes.services, quotes, windows, {}, nullptr);

  // The window under "Window1" already shows IBM, so no Show call may arrive.
  station.FollowLinkedSymbol("Window1", "IBM");
  EXPECT_TRUE(stock.shows.empty());
  station.FollowLinkedSymbol("Window1", "MSFT");
  // An assertion that ends the test, because the next lines index the first element.
  ASSERT_EQ(stock.shows.size(), 1u);
  EXPECT_EQ(stock.shows[0].first, 7u);
  // The window changes its symbol without being raised over the chart the user is working in.
  EXPECT_EQ(stock.shows[0].second, (StockPointNClickShow{.bringToTop = false, .subscribe = "MSFT"}));
  // No window under the link, or no stock windows at all: nothing moves.
  station.FollowLinkedSymbol("Window9", "MSFT");
  // Cleared after the station has already used it. A station that kept the earlier pointer would
  // record a second show here, since the fake still reports IBM, and the count would be 2.
  windows.stock = nullptr;
  station.FollowLinkedSymbol("Window1", "MSFT");
  EXPECT_EQ(stock.shows.size(), 1u);
}

TEST(ChartWindowsStation, WithoutItsRolesItSendsNothingAndNamesNoNasdaqSymbol) {
  plat::FakeWindowServices fakes;
  ChartStationQuotes quotes;
  ChartStationWindows windows;
  // The empty braces leave every optional role unset.
  ChartWindowsStation bare(fakes.services, quotes, windows, {}, nullptr);
  EXPECT_FALSE(bare.IsNasdaqSymbol("MSFT"));
  // This call and the next have no result to check; the test passes when they return normally with
  // no role behind them.
  bare.AddToSymbolHistory("MSFT");
  bare.SendHotKeyOrder("F2", "MSFT");
  EXPECT_EQ(bare.ChartDataFeed(), nullptr);

  ChartStationHotKeys hotKeys;
  // Only the hot key role is filled in. The station is given the address of `hotKeys`, so that
  // object is declared first and outlives it.
  ChartWindowsStation station(fakes.services, quotes, windows, {.hotKeys = &hotKeys}, nullptr);
  station.SendHotKeyOrder("F2", "MSFT");
  EXPECT_EQ(hotKeys.sent, (std::vector<std::string>{"F2 MSFT"}));
}

} // namespace
} // namespace qel
