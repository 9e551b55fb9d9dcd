// The stock point-and-click window on a document over the local test router
// and the stock quote server (generation 3) on loopback: a symbol typed
// subscribes it at the quote server under the window key, the market
// makers' quotes the server publishes come back as the window's book rows
// (sorted, double counting removed, MBP), and a new symbol releases the old
// subscription at the server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/document/DocumentModules.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/positions/CustomerPosition.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/StockPointNClickDisplayStation.h"
#include "app/trading/windows/StockPointNClickStation.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/text/DateLetters.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/StockFeedOnLoopback.h"
#include "tests/TimeAndSalesOnServer5.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/quote3/QuoteServer.h"

namespace qel {
namespace {

// The station the windows read, on the document's roles, with the main
// window's caption and links beside it.
std::unique_ptr<StockPointNClickStation> MakeStockPNCStation(CBarDoc &doc, QuoteSources &quotes,
                                                             std::unique_ptr<StockPointNClickDisplayStation> &display) {
  auto &modules = doc.Modules();
  display = std::make_unique<StockPointNClickDisplayStation>(
      StockPointNClickDisplayStation::Roles{.quotes = quotes, .positions = modules.Find<CustomerPositionCollection>()});
  return std::make_unique<StockPointNClickStation>(
      StockPointNClickStation::Roles{.quotes = quotes,
                                     .defaults = *modules.Find<StockWindowDefaults>(),
                                     .markets = modules.Find<SymbolMarkets>(),
                                     .router = modules.Find<RouterRole>(),
                                     .positions = modules.Find<CustomerPositionCollection>(),
                                     .hotKeys = modules.Find<HotKeyOrders>()},
      display.get(), display.get());
}

class StockPNCStation : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    m_routerOptions.answer_branch = "ABC";
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->OnTraderCustomerListMessage("TCL ABC TRADER1 ACC1 ACC2");
    m_quoteHost.entitlements.Set(QuoteService::PointAndClick);
    Securities *securities = m_doc->Quotes().GetSecurities();
    ASSERT_NE(securities, nullptr);
    ASSERT_TRUE(testkit::StartStockFeedOnLoopback(
        m_env, m_quoteHost, *securities, [this](const std::function<bool()> &done) { return RunUntil(done); }, m_server,
        m_feed));
    m_fakes.services.SetLoop(&m_loop);
    // The router's echoes come back through the document's own appliers.
    m_doc->Side().InstallAppliers();
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    m_frame = MakeStockPNCStation(*m_doc, m_doc->Quotes(), m_display);
    m_context.Offer<StockPointNClickView>(m_frame.get()).Offer<CStockPointNClickVector>(&m_frame->OpenWindows());
    RegisterStockPointNClickWindow(m_kinds);
  }
  void TearDown() override {
    m_frame.reset(); // the windows let go of their securities first
    m_doc.reset();
    m_feed.reset();
    m_server.reset();
  }

  // The mask the server holds for the symbol; -1 when none.
  long Mask(const std::string &symbol) {
    for (const std::string &s : m_server->SessionSubscriptions()) {
      const size_t at = s.find(": " + symbol + ",");
      if (at != std::string::npos)
        return std::stol(s.substr(at + symbol.size() + 3));
    }
    return -1;
  }
  bool Subscribed(const std::string &symbol) { return Mask(symbol) > 0; }
  // The window's book bits are let go at the server: nothing, or less than
  // the window asked for, stays.
  bool Released(const std::string &symbol, long windowMask) {
    const long mask = Mask(symbol);
    return mask < 0 || ((mask & windowMask) == mask && mask != windowMask);
  }
  CStockPointNClick *Open(const std::string &symbol) {
    m_kinds.Open(kStockPointNClickKind, m_context, std::string(symbol));
    return m_frame->OpenWindows().size() ? m_frame->OpenWindows().Windows().back() : nullptr;
  }
  // The window's book rows once it has read the record again, the document
  // taking what the router sent it meanwhile.
  bool BookUntil(CStockPointNClick &w, const std::function<bool()> &done) {
    return RunUntil(
        [&] {
          for (; m_applied < m_station->got.size(); ++m_applied)
            m_doc->OnData(m_station->got[m_applied].body, m_station->got[m_applied].header, "");
          w.UpdateQuoteDisplay();
          return done();
        },
        10'000);
  }
  bool BookShows(CStockPointNClick &w, size_t bids) {
    return BookUntil(w, [&] { return w.Book().bids.size() == bids; });
  }

  // An order of the account booked at the router as if this station had
  // sent it.
  int32_t BookWorkingOrder(const char *side, int quantity, const char *price, const char *account,
                           const char *booth = nullptr) {
    dov::CDovFix order;
    if (booth)
      order.SetField(dov::tag::kBoothCode, booth);
    order.SetField(dov::tag::kClOrdID, dov::EncodeDateLetters(2026, 1, 5) + "-ABC-!SEQ!");
    order.SetField(dov::tag::kMsgType, "D");
    order.SetField(dov::tag::kSide, side);
    order.SetField(dov::tag::kSymbol, "IBM");
    order.SetField(dov::tag::kOrderQty, std::to_string(quantity));
    order.SetField(dov::tag::kOrdType, "2");
    order.SetField(dov::tag::kPrice, price);
    order.SetField(dov::tag::kTimeInForce, "0");
    order.SetField(dov::tag::kOnBehalfOfCompID, account);
    order.SetField(dov::tag::kTargetLocationID, "ARCA");
    std::string text;
    return order.Format(text, false) > 0 ? m_router->BookOrder("QUE1", text) : 0;
  }

  size_t m_applied = 0;
  FakeStockQuoteHost m_quoteHost;
  std::unique_ptr<tools::QuoteServer> m_server;
  std::unique_ptr<CStockQuoteProcessor> m_feed;
  plat::FakeWindowServices m_fakes;
  std::unique_ptr<StockPointNClickDisplayStation> m_display;
  std::unique_ptr<StockPointNClickStation> m_frame;
  WindowKinds m_kinds;
  WindowContext m_context{m_fakes.services};
};

TEST_F(StockPNCStation, ATypedSymbolShowsTheServersMarketMakersAndANewOneReleasesIt) {
  CStockPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Subscribed("IBM"); }));
  const long windowMask = Mask("IBM");
  ASSERT_TRUE(m_server->Publish("IBM={vBp=20|vAp=20.1|mmS={"
                                "GSCO={MMid=GSCO|MB=20.00|Mz=5|Bri=1|MA=20.10|My=6|Ari=1|}|"
                                "NAQS={MMid=NAQS|MB=19.99|Mz=9|Bri=1|MA=20.12|My=2|Ari=1|}|"
                                "INET={MMid=INET|MB=19.99|Mz=4|Bri=1|MA=20.11|My=3|Ari=1|}|"
                                "MSCO={MMid=MSCO|MB=19.98|Mz=7|Bri=1|MA=20.11|My=8|Ari=1|}}}"));
  ASSERT_TRUE(BookShows(*w, 4));
  std::vector<std::string> bids;
  for (const BookRow &row : w->Book().bids)
    bids.push_back(row.name + " " + StockPncBookCell(row, 1) + " " + StockPncBookCell(row, 2));
  // The aggregate NAQS is shown less the INET quote at its price.
  EXPECT_EQ(bids, (std::vector<std::string>{"GSCO 20 5", "INET 19.99 4", "NAQS 19.99 5", "MSCO 19.98 7"}));
  EXPECT_EQ(w->Book().bids[0].colour, StockPncDepthColours("Single")[0]);
  EXPECT_EQ(w->Book().bids[1].colour, StockPncDepthColours("Single")[1]);
  // MBP: one row a price.
  w->SetMbp(true);
  ASSERT_EQ(w->Book().asks.size(), 3u);
  EXPECT_EQ(w->Book().asks[1].size, 11);
  EXPECT_EQ(w->Book().asks[1].display, "MBP");

  // A new symbol: the old one is released at the server.
  w->EnterSymbol("MSFT");
  ASSERT_TRUE(RunUntil([&] { return Subscribed("MSFT") && Released("IBM", windowMask); }))
      << Mask("IBM") << " of " << windowMask;
  EXPECT_EQ(ParseStockPointNClickEntry(dov::GetIniString("PointNClick", w->Key(), ""), 1).symbol, "MSFT");
}

TEST_F(StockPNCStation, TheAccountsWorkingOrdersShowAtTheirPrices) {
  CStockPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  w->SelectAccount("ACC1");
  ASSERT_TRUE(RunUntil([&] { return Subscribed("IBM"); }));
  ASSERT_TRUE(m_server->Publish("IBM={vBp=20|vAp=20.1|mmS={"
                                "GSCO={MMid=GSCO|MB=20.00|Mz=5|Bri=1|MA=20.10|My=6|Ari=1|}}}"));
  ASSERT_TRUE(BookShows(*w, 1));
  // A buy of 400 for ACC1 filled 100 (300 still working) and one of another
  // account.
  const int32_t order = BookWorkingOrder("1", 400, "19.97", "ACC1");
  ASSERT_NE(order, 0);
  ASSERT_TRUE(m_router->Fill(order, 100, 19.97));
  const int32_t other = BookWorkingOrder("1", 300, "19.96", "ACC2");
  ASSERT_NE(other, 0);
  ASSERT_TRUE(m_router->Fill(other, 100, 19.96));
  const auto orders = [&] {
    const CustomerPosition *position = m_doc->Positions().FindCustomer("ACC1");
    CustomerPositionItem *item = position ? position->FindItem("IBM") : nullptr;
    std::string text;
    for (DotOrder *o : item ? item->GetOrders() : std::vector<DotOrder *>{})
      text += o->GetOrderKey() + " " + std::to_string(o->GetLeavesQuantity()) + " " + o->GetPriceText() + " " +
              (o->IsStock() ? "S" : "?") + std::string(1, o->GetInstrumentLetter()) + " " + o->GetRoute() + "; ";
    return text;
  };
  // The fill leaves 300 working: three round lots.
  ASSERT_TRUE(BookUntil(*w, [&] { return w->Book().bids.size() == 2 && w->Book().bids[1].size == 3; })) << orders();
  const BookRow &own = w->Book().bids[1];
  EXPECT_EQ(own.name, "ORDER");
  EXPECT_DOUBLE_EQ(own.price, 19.97);
  EXPECT_EQ(own.size, 3);
  EXPECT_FALSE(own.orderKey.empty());
  EXPECT_NE(own.display.find("(ABC-"), std::string::npos) << own.display;
}

TEST_F(StockPNCStation, TwoWindowsOnOneSymbolKeepItUntilTheLastCloses) {
  CStockPointNClick *a = Open("IBM");
  CStockPointNClick *b = Open("IBM");
  ASSERT_TRUE(a && b && a != b);
  ASSERT_TRUE(RunUntil([&] { return Subscribed("IBM"); }));
  const long windowMask = Mask("IBM");
  b->Close();
  m_loop.AdvanceMs(1000);
  EXPECT_EQ(Mask("IBM"), windowMask);
  a->Close();
  EXPECT_TRUE(RunUntil([&] { return Released("IBM", windowMask); })) << Mask("IBM") << " of " << windowMask;
}

TEST_F(StockPNCStation, CaptionAndPositionLineAfterARouterFill) {
  CStockPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  w->SelectAccount("ACC1");
  ASSERT_TRUE(RunUntil([&] { return Subscribed("IBM"); }));
  ASSERT_TRUE(m_server->Publish("IBM={Snm=INTL BUSINESS MACH|Hi=21.5|vBp=20|vAp=20.1|mmS={"
                                "GSCO={MMid=GSCO|MB=20.00|Mz=5|Bri=1|MA=20.10|My=6|Ari=1|}}}"));
  ASSERT_TRUE(BookUntil(*w, [&] { return w->Caption().rfind("INTL BUSINESS MACH", 0) == 0; })) << w->Caption();
  EXPECT_NE(w->Caption().find(" - (LULD H:21.50)"), std::string::npos) << w->Caption();
  // No position yet: no line.
  EXPECT_EQ(w->PositionLine(), "");
  // A buy of 300 filled 200 at 19.97: long 200 today.
  const int32_t order = BookWorkingOrder("1", 300, "19.97", "ACC1");
  ASSERT_NE(order, 0);
  ASSERT_TRUE(m_router->Fill(order, 200, 19.97));
  ASSERT_TRUE(BookUntil(*w, [&] { return w->PositionLine() == "200 IBM @ $19.97 for ACC1"; })) << w->PositionLine();
  EXPECT_EQ(static_cast<plat::FakeSurface &>(w->Surface()).GetText(CStockPointNClick::kStatusBar),
            "200 IBM @ $19.97 for ACC1");
  // The panel, once shown, holds the same position.
  w->ShowPosition(true);
  EXPECT_EQ(static_cast<plat::FakeSurface &>(w->Surface())
                .GetText(CStockPointNClick::kPositionIntraday)
                .rfind("Intraday\n200\n", 0),
            0u);
}

TEST_F(StockPNCStation, AnOrderWithABoothCodeStaysOutOfTheBook) {
  CStockPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  w->SelectAccount("ACC1");
  ASSERT_TRUE(RunUntil([&] { return Subscribed("IBM"); }));
  ASSERT_TRUE(m_server->Publish("IBM={vBp=20|vAp=20.1|mmS={"
                                "GSCO={MMid=GSCO|MB=20.00|Mz=5|Bri=1|MA=20.10|My=6|Ari=1|}}}"));
  ASSERT_TRUE(BookShows(*w, 1));
  const int32_t booth = BookWorkingOrder("1", 500, "19.95", "ACC1", "B7");
  ASSERT_NE(booth, 0);
  const int32_t plain = BookWorkingOrder("1", 400, "19.97", "ACC1");
  ASSERT_NE(plain, 0);
  // The plain order shows; the booth order never does.
  ASSERT_TRUE(BookUntil(*w, [&] { return w->Book().bids.size() == 2; }));
  m_loop.AdvanceMs(500);
  EXPECT_TRUE(BookUntil(*w, [&] { return m_applied == m_station->got.size(); }));
  ASSERT_EQ(w->Book().bids.size(), 2u);
  EXPECT_DOUBLE_EQ(w->Book().bids[1].price, 19.97);
}

// The station's quote parts with the time-and-sales service of a local
// generation-5 server in place of the document's.
class StockPNCServer5Quotes final : public QuoteSources {
public:
  StockPNCServer5Quotes(QuoteSources &station, CTimeAndSalesProcessor &timeAndSales)
      : m_station(station), m_timeAndSales(timeAndSales) {}
  Securities *GetSecurities() override { return m_station.GetSecurities(); }
  CStockQuoteProcessor *Stock() override { return m_station.Stock(); }
  COptionFutureQuoteProcessor *Option() override { return m_station.Option(); }
  CTimeAndSalesProcessor *TimeAndSales() override { return &m_timeAndSales; }

private:
  QuoteSources &m_station;
  CTimeAndSalesProcessor &m_timeAndSales;
};

class StockPNCTimeAndSales : public StockPNCStation {
protected:
  // 10:00 New York time; the server has IBM's last minutes.
  void SetUp() override {
    StockPNCStation::SetUp();
    if (HasFatalFailure())
      return;
    SetUtc(2026, 1, 5, 15);
    m_server5 = std::make_unique<tools::QuoteServer5>(tools::QuoteServer5Options{});
    testkit::AdmitStationToServer5(*m_server5, m_env);
    const std::string path = m_env.File("history5.txt");
    std::ofstream(path) << "trade IBM center=N price=149.5 volume=50 time=95600 cond=@ flags=16\n"
                           "trade IBM center=N price=150 volume=100 time=95700 cond=@ flags=16\n"
                           "trade IBM center=N price=151 volume=200 time=95800 cond=@ flags=16\n"
                           // Before the window's five minutes: never shown.
                           "trade IBM center=N price=140 volume=900 time=94000 cond=@ flags=16\n";
    std::string error;
    ASSERT_LT(0, m_server5->LoadHistoryFile(path, error)) << error;
    ASSERT_EQ(0, m_server5->Start(0));
    m_processor = testkit::ConnectTimeAndSales(m_host5, *m_server5);
    ASSERT_TRUE(RunUntil([&] { return testkit::ReadyForIbm(*m_processor); }));
    m_quotes5 = std::make_unique<StockPNCServer5Quotes>(m_doc->Quotes(), *m_processor);
    m_frame = MakeStockPNCStation(*m_doc, *m_quotes5, m_display);
    m_context.Offer<StockPointNClickView>(m_frame.get()).Offer<CStockPointNClickVector>(&m_frame->OpenWindows());
  }
  void TearDown() override {
    m_frame.reset();
    m_processor.reset();
    m_server5.reset();
    StockPNCStation::TearDown();
  }
  static std::vector<std::string> Prints(const CStockPointNClick &w) {
    std::vector<std::string> out;
    for (const StockPncTnsRow &row : w.TimeAndSales().Rows())
      out.push_back(row.time.substr(0, 8) + " " + row.size + " " + row.price);
    return out;
  }

  plat::ScopedCryptContainers m_containers;
  FakeTimeAndSalesHost m_host5;
  std::unique_ptr<tools::QuoteServer5> m_server5;
  std::unique_ptr<CTimeAndSalesProcessor> m_processor;
  std::unique_ptr<StockPNCServer5Quotes> m_quotes5;
};

TEST_F(StockPNCTimeAndSales, HistoryThenLiveTradesAndACancelAtTheServer) {
  CStockPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  // The last five minutes, newest first.
  ASSERT_TRUE(RunUntil([&] { return w->TimeAndSales().Rows().size() == 3; })) << ::testing::PrintToString(Prints(*w));
  EXPECT_EQ(Prints(*w), (std::vector<std::string>{"09:58:00 200 151", "09:57:00 100 150", "09:56:00 50 149.50"}));
  // Live prints come in on top at the window's next tick.
  ASSERT_TRUE(m_server5->Publish("trade IBM center=N price=152 volume=10 time=100030 cond=@ flags=16"));
  ASSERT_TRUE(m_server5->Publish("trade IBM center=N price=152.5 volume=20 time=100031 cond=@ flags=16"));
  ASSERT_TRUE(RunUntil([&] { return w->TimeAndSales().Rows().size() == 5; })) << ::testing::PrintToString(Prints(*w));
  EXPECT_EQ(Prints(*w)[0], "10:00:31 20 152.50");
  // The server cancels the first live print: its row is marked.
  ASSERT_TRUE(m_server5->Publish("cancel IBM center=N total=330 oprice=152 ovolume=10 otime=100030 ocenter=N ocond=@"));
  ASSERT_TRUE(RunUntil([&] { return Prints(*w)[1].find("CXLED") != std::string::npos; }))
      << ::testing::PrintToString(Prints(*w));
  EXPECT_EQ(Prints(*w)[1], "10:00:30 10 CXLED 152");
  EXPECT_EQ(Prints(*w).size(), 5u);
}

} // namespace
} // namespace qel
