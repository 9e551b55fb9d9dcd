// The stock point-and-click window in the running program logged on to its
// peers on loopback, the test router and the stock quote server (generation
// 3) that its own stock feed connects to: a symbol typed subscribes it at
// the quote server under the window key, the market makers' quotes the
// server publishes come back as the window's book rows (sorted, double
// counting removed, MBP), the account's working orders the router books
// show among them, and a new symbol releases the old subscription at the
// server. The program's own time-and-sales service on a local
// generation-5 server fills the window's prints.
#include "tests/testkit/program/ProgramOnRouterDay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/StockPointNClickKind.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/orders/DotOrder.h"
#include "app/positions/CustomerPosition.h"
#include "app/trading/pnc/StockPncBook.h"
#include "app/trading/pnc/StockPncTimeAndSales.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/context/LayoutEntries.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/DateLetters.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/ui/testing/FakeSurface.h"
#include "tests/TimeAndSalesOnServer5.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace qel {
namespace {

// The program logged on to its peers as trader TR1 of branch BQZ, granted
// stock and point-and-click quotes, with the trader's account ACC1.
class StockPNCStation : public ProgramWindowsOnPeersTest {
protected:
  StockPNCStation() { dov::WriteIniString("Rir", "ShowPointNClick", "1"); }
  void SetUp() override {
    ASSERT_TRUE(StartOnPeers("0SP"));
    m_open = Offered<CStockPointNClickVector>();
    ASSERT_NE(m_open, nullptr);
  }

  CBarDoc &Doc() { return *app->Document(); }
  bool RunUntil(const std::function<bool()> &done, uint64_t ms = 5'000) { return loop.RunUntil(done, ms, 10); }
  // The mask the server holds for the symbol; -1 when none.
  long Mask(const std::string &symbol) {
    for (const std::string &s : peers.Quotes().SessionSubscriptions()) {
      const size_t at = s.find(": " + symbol + ",");
      if (at != std::string::npos)
        return std::stol(s.substr(at + symbol.size() + 3));
    }
    return -1;
  }
  bool Subscribed(const std::string &symbol) { return Mask(symbol) > 0; }
  // The bits reach the server as a publisher is found for each, the first
  // one alone when the others' offers come later: a window's mask is taken
  // only once the server holds every bit the stock quote asks for.
  bool HeldWhole(const std::string &symbol) {
    const long asked = static_cast<long>(Doc().Quotes().Stock()->DefaultMask());
    return Subscribed(symbol) && (Mask(symbol) & asked) == asked;
  }
  // The window's book bits are let go at the server: nothing, or less than
  // the window asked for, stays.
  bool Released(const std::string &symbol, long windowMask) {
    const long mask = Mask(symbol);
    return mask < 0 || ((mask & windowMask) == mask && mask != windowMask);
  }
  // A new window on the symbol, opened by its kind through the program's
  // window port.
  CStockPointNClick *Open(const std::string &symbol) {
    const size_t before = m_open->size();
    if (!windows->Open(kStockPointNClickKind, std::string(symbol)).opened || m_open->size() != before + 1)
      return nullptr;
    return m_open->Windows().back();
  }
  // The window's book rows once it has read the record again, the program
  // taking what the router sent it meanwhile.
  bool BookUntil(CStockPointNClick &w, const std::function<bool()> &done) {
    return RunUntil(
        [&] {
          w.UpdateQuoteDisplay();
          return done();
        },
        10'000);
  }
  bool BookShows(CStockPointNClick &w, size_t bids) {
    return BookUntil(w, [&] { return w.Book().bids.size() == bids; });
  }
  // The orders of the account's IBM position the program holds.
  std::vector<DotOrder *> PositionOrders(const char *account) {
    const CustomerPosition *position = Doc().Positions().FindCustomer(account);
    CustomerPositionItem *item = position ? position->FindItem("IBM") : nullptr;
    return item ? item->GetOrders() : std::vector<DotOrder *>{};
  }

  // An order of the account booked at the router as if this station had
  // sent it.
  int32_t BookWorkingOrder(const char *side, int quantity, const char *price, const char *account,
                           const char *booth = nullptr) {
    dov::CDovFix order;
    if (booth)
      order.SetField(dov::tag::kBoothCode, booth);
    order.SetField(dov::tag::kClOrdID, dov::EncodeDateLetters(2026, 1, 5) + "-BQZ-!SEQ!");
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
    return order.Format(text, false) > 0 ? peers.Router().BookOrder("ORDERS", text) : 0;
  }

  CStockPointNClickVector *m_open = nullptr;
};

TEST_F(StockPNCStation, ATypedSymbolShowsTheServersMarketMakersAndANewOneReleasesIt) {
  CStockPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(RunUntil([&] { return HeldWhole("IBM"); })) << Mask("IBM");
  const long windowMask = Mask("IBM");
  ASSERT_TRUE(peers.Quotes().Publish("IBM={vBp=20|vAp=20.1|mmS={"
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
  ASSERT_TRUE(peers.Quotes().Publish("IBM={vBp=20|vAp=20.1|mmS={"
                                     "GSCO={MMid=GSCO|MB=20.00|Mz=5|Bri=1|MA=20.10|My=6|Ari=1|}}}"));
  ASSERT_TRUE(BookShows(*w, 1));
  // A buy of 400 for ACC1 filled 100 (300 still working) and one of another
  // account.
  const int32_t order = BookWorkingOrder("1", 400, "19.97", "ACC1");
  ASSERT_NE(order, 0);
  ASSERT_TRUE(peers.Router().Fill(order, 100, 19.97));
  const int32_t other = BookWorkingOrder("1", 300, "19.96", "ACC2");
  ASSERT_NE(other, 0);
  ASSERT_TRUE(peers.Router().Fill(other, 100, 19.96));
  const auto orders = [&] {
    std::string text;
    for (DotOrder *o : PositionOrders("ACC1"))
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
  EXPECT_NE(own.display.find("(BQZ-"), std::string::npos) << own.display;
}

TEST_F(StockPNCStation, TwoWindowsOnOneSymbolKeepItUntilTheLastCloses) {
  CStockPointNClick *a = Open("IBM");
  CStockPointNClick *b = Open("IBM");
  ASSERT_TRUE(a && b && a != b);
  ASSERT_TRUE(RunUntil([&] { return HeldWhole("IBM"); })) << Mask("IBM");
  const long windowMask = Mask("IBM");
  b->Close();
  loop.AdvanceMs(1000);
  EXPECT_EQ(Mask("IBM"), windowMask);
  a->Close();
  EXPECT_TRUE(RunUntil([&] { return Released("IBM", windowMask); })) << Mask("IBM") << " of " << windowMask;
}

TEST_F(StockPNCStation, CaptionAndPositionLineAfterARouterFill) {
  CStockPointNClick *w = Open("IBM");
  ASSERT_NE(w, nullptr);
  w->SelectAccount("ACC1");
  ASSERT_TRUE(RunUntil([&] { return Subscribed("IBM"); }));
  ASSERT_TRUE(peers.Quotes().Publish("IBM={Snm=INTL BUSINESS MACH|Hi=21.5|vBp=20|vAp=20.1|mmS={"
                                     "GSCO={MMid=GSCO|MB=20.00|Mz=5|Bri=1|MA=20.10|My=6|Ari=1|}}}"));
  ASSERT_TRUE(BookUntil(*w, [&] { return w->Caption().rfind("INTL BUSINESS MACH", 0) == 0; })) << w->Caption();
  EXPECT_NE(w->Caption().find(" - (LULD H:21.50)"), std::string::npos) << w->Caption();
  // No position yet: no line.
  EXPECT_EQ(w->PositionLine(), "");
  // A buy of 300 filled 200 at 19.97: long 200 today.
  const int32_t order = BookWorkingOrder("1", 300, "19.97", "ACC1");
  ASSERT_NE(order, 0);
  ASSERT_TRUE(peers.Router().Fill(order, 200, 19.97));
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
  ASSERT_TRUE(peers.Quotes().Publish("IBM={vBp=20|vAp=20.1|mmS={"
                                     "GSCO={MMid=GSCO|MB=20.00|Mz=5|Bri=1|MA=20.10|My=6|Ari=1|}}}"));
  ASSERT_TRUE(BookShows(*w, 1));
  const int32_t booth = BookWorkingOrder("1", 500, "19.95", "ACC1", "B7");
  ASSERT_NE(booth, 0);
  const int32_t plain = BookWorkingOrder("1", 400, "19.97", "ACC1");
  ASSERT_NE(plain, 0);
  // The plain order shows; the booth order never does.
  ASSERT_TRUE(BookUntil(*w, [&] { return w->Book().bids.size() == 2; }));
  loop.AdvanceMs(500);
  // Both orders have reached the program's position of the account.
  EXPECT_TRUE(BookUntil(*w, [&] { return PositionOrders("ACC1").size() == 2; })) << PositionOrders("ACC1").size();
  ASSERT_EQ(w->Book().bids.size(), 2u);
  EXPECT_DOUBLE_EQ(w->Book().bids[1].price, 19.97);
}

// The program's own time-and-sales service connected to a local
// generation-5 server at 10:00 New York time; the server has IBM's last
// minutes.
class StockPNCTimeAndSales : public StockPNCStation {
protected:
  // The program ends before the server its service reads.
  ~StockPNCTimeAndSales() override {
    ExitProgram();
    app.reset();
  }
  void SetUp() override {
    plat::SystemTime now{};
    now.wYear = 2026;
    now.wMonth = 1;
    now.wDay = 5;
    now.wHour = 15;
    env.clock.SetUtc(now);
    m_server5 = std::make_unique<tools::QuoteServer5>(tools::QuoteServer5Options{});
    testkit::AdmitStationToServer5(*m_server5, env);
    if (HasFatalFailure())
      return;
    const std::string path = env.File("history5.txt");
    std::ofstream(path) << "trade IBM center=N price=149.5 volume=50 time=95600 cond=@ flags=16\n"
                           "trade IBM center=N price=150 volume=100 time=95700 cond=@ flags=16\n"
                           "trade IBM center=N price=151 volume=200 time=95800 cond=@ flags=16\n"
                           // Before the window's five minutes: never shown.
                           "trade IBM center=N price=140 volume=900 time=94000 cond=@ flags=16\n";
    std::string error;
    ASSERT_LT(0, m_server5->LoadHistoryFile(path, error)) << error;
    ASSERT_EQ(0, m_server5->Start(0));
    dov::WriteIniInt("Router", "TimeAndSalesPortNumber", m_server5->GetPort());
    StockPNCStation::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(RunUntil(
        [&] {
          CTimeAndSalesProcessor *processor = Doc().Quotes().TimeAndSales();
          return processor && testkit::ReadyForIbm(*processor);
        },
        30'000))
        << "the program's time-and-sales service never logged on";
  }
  static std::vector<std::string> Prints(const CStockPointNClick &w) {
    std::vector<std::string> out;
    for (const StockPncTnsRow &row : w.TimeAndSales().Rows())
      out.push_back(row.time.substr(0, 8) + " " + row.size + " " + row.price);
    return out;
  }

  plat::ScopedCryptContainers m_containers;
  std::unique_ptr<tools::QuoteServer5> m_server5;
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
