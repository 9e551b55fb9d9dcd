/*
 * Makes the gallery entries for two market-maker filter dialogs, four forms of one trading window
 * and a pop-up order ticket. Each entry holds a factory, and the data behind it is fixed: the
 * book, the trades, the caption and the position are the same whatever symbol or account is asked
 * for. The views, the window list and the filter sets are function statics, so every page opened
 * in a run shares them and the references handed to dialogs stay valid after a factory returns.
 */
#include "tools/window-gallery/StockPointNClickPages.h"

#include <set>
#include <string>
#include <utility>

#include "app/trading/windows/MarketMakerFilters.h"
#include "app/trading/windows/PopUpOrder.h"
#include "app/trading/windows/StockPointNClick.h"

namespace qel::gallery {

namespace {

// Five levels a side from a handful of market makers, and one own order.
StockPncBookInput StockPointNClickPageBook() {
  StockPncBookInput in;
  const char *makers[] = {"GSCO", "MSCO", "ARCA", "NSDQ", "UBSS", "CDRG", "BATS", "EDGX"};
  for (int i = 0; i < 8; ++i) {
    // Integer division puts two makers on each price step: i = 0 and 1 quote 131.20 by 131.25, i =
    // 2 and 3 quote 131.19 by 131.26, and i = 6 and 7 end at 131.17 by 131.28. Sizes still differ
    // within a pair because they grow with i itself.
    const double step = (i / 2) * 0.01;
    in.List(StockPncBookList::kRegionalMM)
        .push_back({.name = makers[i],
                    .bidPrice = 131.20 - step,
                    .askPrice = 131.25 + step,
                    .bidSize = 2 + i,
                    .askSize = 3 + i,
                    .bidState = 1,
                    .askState = 1,
                    .condition = ' '});
  }
  StockPncOwnOrder order;
  // The key repeats the branch and the sequence set below, joined by an underscore, so change the
  // three together. The price 131.17 is the bid of the last pair of makers, which puts the order
  // on a level the book shows.
  order.key = "B1_1042";
  order.buy = true;
  order.leaves = 500;
  order.priceText = "131.17";
  order.route = "ARCA";
  order.branch = "B1";
  order.sequence = 1042;
  in.orders.push_back(order);
  // The reference prices lie 0.02 outside the best bid and ask set below, so the two pairs can be
  // told apart on the page. The best prices must match the first pair of makers above.
  in.referenceBid = 131.18;
  in.referenceAsk = 131.27;
  in.bid = 131.20;
  in.ask = 131.25;
  return in;
}

dov::CTarv5Trade StockPointNClickPageTrade(uint32_t time, double price, uint32_t size) {
  dov::CTarv5Trade t;
  t.Time = time;
  t.Price = price;
  t.Volume = size;
  t.MarketCenter = 'N';
  t.SaleCondition = '@';
  t.TradeFlags = 0x10;
  return t;
}

// The last few trades, answered as the history of the window's query.
class StockPointNClickPageTrades final : public StockPncTnsService {
public:
  // Only hands out the request id and remembers it; no trade is delivered here. SubscribeTrades
  // replays the trades under the remembered id, so the request has to come first or they would
  // carry an empty one.
  bool RequestHistoricalTrades(std::string &requestId, const std::string &, uint32_t, uint32_t, uint32_t,
                               dov::CTimeAndSalesClient &) override {
    requestId = "GALLERY1";
    m_requestId = requestId;
    return true;
  }
  void SubscribeTrades(const std::string &symbol, uint32_t, dov::CTimeAndSalesClient &client) override {
    const double prices[] = {131.20, 131.25, 131.22, 131.20, 131.30, 131.25};
    // The client is called back before SubscribeTrades returns, so it must be ready for trades by
    // then. The six trades run from 95800 to 95835 in time, below the 100000 that NewYorkTimeOfDay
    // answers, and from 100 to 600 shares.
    for (uint32_t i = 0; i < 6; ++i)
      client.OnHistoricalTrade(m_requestId, 0, symbol,
                               StockPointNClickPageTrade(95800 + i * 7, prices[i], 100 * (i + 1)), 0,
                               static_cast<uint8_t>(i % 3));
    // Completion comes after the last trade and under the same id, since it tells the client that
    // the history has ended.
    client.OnHistoricalRequestCompletion(m_requestId, 0, dov::kTarv5RequestComplete);
  }
  bool IsConnected() override { return true; }

private:
  std::string m_requestId;
};

class StockPointNClickPageView final : public StockPointNClickView {
public:
  bool ReadBook(const std::string &, const std::string &, StockPncBookInput &input) override {
    // Replaces the whole input with a freshly built book, so nothing the caller left in it
    // survives and repeated reads give equal data.
    input = StockPointNClickPageBook();
    return true;
  }
  bool IsNasdaqSymbol(const std::string &) override { return false; }
  std::string QuoteLine(const std::string &symbol) override { return symbol + "  Bid 131.20  Ask 131.25  Last 131.22"; }
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  // The service is a member of the view, so the pointer is good as long as the view lives. All
  // pages share it, and with it the last request id.
  StockPncTnsService *TimeAndSales() override { return &m_trades; }
  uint32_t NewYorkTimeOfDay() override { return 100000; }
  StockPncBookColours BookColours() override { return {}; }
  std::string DefaultAccount(const std::string &) override { return "ACCT1"; }
  bool HasFirstRouterMessage() override { return false; }

private:
  StockPointNClickPageTrades m_trades;
};

// The caption's record and a short position of the account.
class StockPointNClickPageDisplay final : public StockPointNClickDisplayView {
public:
  bool ReadCaption(const std::string &, StockPncCaptionFacts &facts) override {
    facts.name = "INTL BUSINESS MACHINES";
    facts.high = 137.80;
    facts.low = 124.60;
    facts.tierTag = std::string("[N]");
    return true;
  }
  bool ReadPosition(const std::string &, const std::string &, StockPncPosition &position) override {
    // The money signs follow the cash: 1500 shares sold at 131.2375 bring in 196856.25, while the
    // 2000 held at the start cost 262000, or 131 each, and count as negative. Keep quantity,
    // average and money in step when changing one of them.
    position = {.todayQuantity = -1500,
                .todayAverage = 131.2375,
                .startQuantity = 2000,
                .startMoney = -262000,
                .todayMoney = 196856.25,
                .todayProfitLoss = -26.25,
                .netProfitLoss = 413.75};
    return true;
  }
  bool IsDuringMarketHours() override { return true; }
  bool IsAmexListed(const std::string &) override { return false; }
};

StockPointNClickPageView &StockPointNClickPageStation() {
  static StockPointNClickPageView view;
  return view;
}

CStockPointNClickVector &StockPointNClickPageWindows() {
  // Declared before the window list so that it is destroyed after it; the list is given a pointer
  // to this display.
  static StockPointNClickPageDisplay display;
  static CStockPointNClickVector windows;
  windows.SetDisplayView(&display);
  return windows;
}

CStockPointNClick *StockPointNClickPage(plat::WindowServices &s, bool ladder, char side = 0) {
  StockPointNClickSetup setup;
  // Zero means that the page asks for no side; the buy and sell pages pass '1' and '5'.
  setup.ticketSide = side;
  setup.key = "Gallery";
  setup.symbol = "IBM";
  setup.books.regional = true;
  // Its books as a saved line gives them, whatever the gallery's settings.
  setup.restored = true;
  // The ladder and the position panel exclude each other here: the ladder page gets no panel, and
  // every book page gets one.
  setup.ladderView = ladder;
  setup.positionPanel = !ladder;
  // Beside the book view every quick panel, the position panel beside them
  // and the ticket under them.
  if (!ladder)
    setup.mask = "1111";
  // The view a new window would take follows the page, not the page shown
  // before it.
  WriteStockPncLadderView(ladder);
  // The setup is moved as its last use. No pointer to the new window is kept here, so it belongs
  // to the caller.
  return new CStockPointNClick(s, StockPointNClickPageStation(), StockPointNClickPageWindows(), std::move(setup));
}

// The filters of the gallery's window.
std::set<std::string> &StockPointNClickPageHidden() {
  // These names and those of the shown set all occur among the makers of the page's book. The sets
  // go to the two filter dialogs only, not to the trading window's setup.
  static std::set<std::string> hidden{"CDRG", "UBSS"};
  return hidden;
}

std::set<std::string> &StockPointNClickPageShown() {
  static std::set<std::string> shown{"ARCA", "EDGX", "NSDQ"};
  return shown;
}

} // namespace

// Four entries share one dialog id and one class name, so the page name in front is what tells
// them apart. The lambdas capture nothing and build their dialog only when called.
std::vector<Entry> StockPointNClickEntries() {
  return {
      {"hide-mmid", CHideMMID::kIdd, "CHideMMID",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CHideMMID(s, StockPointNClickPageHidden()); }},
      {"show-mmid", CHideMMID::kShowIdd, "CShowMMID",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CShowMMID(s, StockPointNClickPageShown()); }},
      {"stock-point-n-click-ladder", CStockPointNClick::kIdd, "CStockPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return StockPointNClickPage(s, true); }},
      {"stock-point-n-click", CStockPointNClick::kIdd, "CStockPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return StockPointNClickPage(s, false); }},
      // The ticket painted by its side group.
      {"stock-point-n-click-buy", CStockPointNClick::kIdd, "CStockPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return StockPointNClickPage(s, false, '1'); }},
      {"stock-point-n-click-sell", CStockPointNClick::kIdd, "CStockPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return StockPointNClickPage(s, false, '5'); }},
      {"pop-up-order", CPopUpOrder::kIdd, "CPopUpOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The owner is given as callbacks, so the ticket can ask for symbol, account and branch
         // when it needs them. Its place comes from the same window list that the trading pages
         // use.
         return new CPopUpOrder(s, nullptr,
                                CPopUpOrder::Owner{.symbol = [] { return std::string("IBM"); },
                                                   .account = [] { return std::string("ACCT1"); },
                                                   .branch = [] { return std::string("ABC"); }},
                                StockPointNClickPageWindows().PopUpPlace());
       }},
  };
}

} // namespace qel::gallery
