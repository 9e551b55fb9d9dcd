// A floating order with automatic FX held by the trading day's station: a
// stock traded in euros, priced from its own quotes (local generation-3 quote
// server) and the euro's (local generation-4 server), sent to the test
// router and filled there in two executions. Each execution buys its
// currency by a fill-or-kill order of its own; a rejected currency order goes
// once more; the order is "Done" only when both legs are.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "tests/ConditionalOrdersTwoFeeds.h"
#include "tests/day/DayStation.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/quote4/QuoteServer4.h"
#include "tools/peers/router/TestRouter.h"

namespace {

constexpr const char *kFxDay = "20260105"; // a Monday
constexpr const char *kStock = "BMW-D";
constexpr const char *kPair = "EUR/USD";
constexpr const char *kPairQuote = "EUR/USD_Q5";

class ConditionalOrdersFloatingFxTest : public testkit::TwoFeedStationTest {
protected:
  ConditionalOrdersFloatingFxTest() : TwoFeedStationTest(kFxDay) {}
  void SetUp() override {
    ASSERT_TRUE(m_station.OpenTraderDay());
    ASSERT_EQ(m_station.StartStation(), "");
    StartFeeds({qel::QuoteService::ForeignLevel1, qel::QuoteService::Currencies});
  }

  // Asks the feeds for the stock and the pair, and waits for these quotes.
  void Quote(double stockBid, double stockAsk, double fxBid, double fxAsk) {
    qel::Security *stock = Securities()->FindOrAdd(kStock, "test", 0, false);
    qel::Security *fx = Securities()->FindOrAdd(kPairQuote, "test", 0, false);
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(m_station.RunUntil(
        [&] {
          bool stockAsked = false;
          for (const std::string &s : m_stocks->SessionSubscriptions())
            stockAsked = stockAsked || s.find(std::string(": ") + kStock + ",") != std::string::npos;
          bool fxAsked = false;
          for (const std::string &s : m_second->SessionSubscriptions())
            fxAsked = fxAsked || s.find(std::string(": ") + kPairQuote + ",") != std::string::npos;
          return stockAsked && fxAsked;
        },
        30'000))
        << ::testing::PrintToString(m_stocks->SessionSubscriptions());
    ASSERT_TRUE(m_stocks->Publish(std::string(kStock) + "={vBp=" + std::to_string(stockBid) +
                                  "|vAp=" + std::to_string(stockAsk) + "|vCC=EUR|}"));
    ASSERT_TRUE(
        m_second->Publish(std::string(kPairQuote) + "|104=" + std::to_string(fxAsk) + "|106=" + std::to_string(fxBid)));
    ASSERT_TRUE(m_station.RunUntil(
        [&] {
          return stock->GetBid() == stockBid && stock->GetAsk() == stockAsk && fx->GetBid() == fxBid &&
                 fx->GetAsk() == fxAsk;
        },
        30'000))
        << fx->GetBid() << " " << fx->GetAsk();
  }

  // The new orders for a symbol the station sent the router, in order.
  std::vector<std::string> Sent(const std::string &symbol) {
    std::vector<std::string> out;
    for (const qel::tools::StationMessage &message : m_station.Router(false)->Received())
      if (Field(message.body, dov::tag::kMsgType) == "D" && Field(message.body, dov::tag::kSymbol) == symbol)
        out.push_back(message.body);
    return out;
  }
  // The router's order booked for the n-th (0-based) order of a symbol; 0 when none yet.
  int32_t Booked(const std::string &symbol, size_t nth) {
    size_t seen = 0;
    for (const auto &[number, order] : m_station.Router(false)->Orders())
      if (order.fields.find("\"" + symbol + "\"") != std::string::npos && seen++ == nth)
        return number;
    return 0;
  }
  int32_t WaitBooked(const std::string &symbol, size_t nth) {
    int32_t number = 0;
    EXPECT_TRUE(m_station.RunUntil([&] { return (number = Booked(symbol, nth)) != 0; }, 30'000)) << symbol << nth;
    return number;
  }
  // The router turns a booked order down, as it does a currency order it
  // cannot fill.
  void Reject(int32_t number, const std::string &why) {
    qel::tools::TestRouter &router = *m_station.Router(false);
    const qel::tools::BookedOrder &order = router.Orders().at(number);
    dov::CDovFix message;
    ASSERT_GT(message.Parse(order.fields, false), 0);
    message.SetField(dov::tag::kMsgType, "8");
    message.SetField(dov::tag::kExecType, "8");
    message.SetField(dov::tag::kOrdStatus, "8");
    message.SetField(dov::tag::kLeavesQty, "0");
    message.SetField(dov::tag::kText, why);
    std::string body;
    ASSERT_GT(message.Format(body, false), 0);
    router.Publish(router.MakeMessage(order.queue, "RTR", 'X', body));
  }
  std::string StateOf(const std::string &key) {
    std::string text;
    const int state = m_manager->FindOrder(key)->GetState(&text);
    return std::to_string(state) + " " + text;
  }
};

TEST_F(ConditionalOrdersFloatingFxTest, EachExecutionBuysItsEurosAndDoneWaitsForBothLegs) {
  ASSERT_NO_FATAL_FAILURE(Quote(79.9, 80.1, 1.2, 1.25));
  qel::NewOrderRequest stock;
  stock.SetSideText("BUY");
  stock.SetQuantity(100);
  stock.SetSymbol(kStock);
  stock.SetCustomer("ACC1");
  stock.SetTimeInForce("DAY");
  stock.SetRoute("AWY"); // a desk route takes any suffix
  stock.SetBranch("ABC");
  qel::NewOrderRequest fx;
  fx.SetSideText("BUY");
  fx.SetSymbol(kPair);
  fx.SetCustomer("ACC1");
  fx.SetTimeInForce("DAY");
  fx.SetRoute("FX");
  fx.SetBranch("ABC");
  // 100 dollars a share at the pair's ask of 1.25: 80 euros.
  const std::string key = m_manager->AddFloatingOrderWithAutoFX(stock, 100, "USD", fx, false, false);
  ASSERT_FALSE(key.empty());
  auto *order = dynamic_cast<qel::COFloatingOrderWithAutoFX *>(m_manager->FindOrder(key));
  ASSERT_NE(order, nullptr);
  qel::tools::TestRouter &router = *m_station.Router(false);
  const int32_t stockOrder = WaitBooked(kStock, 0);
  ASSERT_NE(stockOrder, 0);
  EXPECT_DOUBLE_EQ(router.Orders().at(stockOrder).price, 80);
  Settle();

  // The first execution: 40 shares at 80 euros buy 3,200 euros, fill or kill.
  ASSERT_TRUE(router.Fill(stockOrder, 40, 80));
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent(kPair).size() == 1; }, 30'000)) << Sent(kPair).size();
  const std::string first = Sent(kPair)[0];
  const struct {
    int tag;
    const char *value;
  } tags[] = {
      {dov::tag::kOrderQty, "3200"}, {dov::tag::kOrdType, "F"},     {dov::tag::kSecurityType, "FOR"},
      {dov::tag::kHandlInst, "1"},   {dov::tag::kTimeInForce, "4"}, {dov::tag::kSide, "1"},
  };
  for (const auto &t : tags)
    EXPECT_EQ(Field(first, t.tag), t.value) << t.tag << " in " << first;
  EXPECT_DOUBLE_EQ(std::stod(Field(first, dov::tag::kPrice)), 1.25) << first;
  const std::string items = Field(first, dov::tag::kCustomerExtra);
  for (const std::string &item : {std::string("FQ-3200"), "CO-" + order->GetTag(), "G-" + order->GetId().substr(0, 7)})
    EXPECT_NE(items.find(item), std::string::npos) << item << " in " << items;
  EXPECT_EQ(Field(first, dov::tag::kSettlementText), "");

  // The router turns it down: the same euros go once more.
  const int32_t firstFx = WaitBooked(kPair, 0);
  ASSERT_NE(firstFx, 0);
  Settle();
  Reject(firstFx, "No liquidity");
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent(kPair).size() == 2; }, 30'000)) << Sent(kPair).size();
  EXPECT_EQ(Field(Sent(kPair)[1], dov::tag::kOrderQty), "3200");
  const int32_t resent = WaitBooked(kPair, 1);
  ASSERT_NE(resent, 0);
  Settle();
  ASSERT_TRUE(router.Fill(resent, 3200, 1.25));
  Settle();
  // The euros of the first execution are bought, but the stock is still working.
  EXPECT_EQ(order->GetFxState(), qel::kCoActive);
  EXPECT_EQ(m_manager->FindOrder(key)->GetState(nullptr), qel::kCoActive) << StateOf(key);

  // The rest of the stock: 60 shares buy 4,800 euros, and both legs are done.
  ASSERT_TRUE(router.Fill(stockOrder, 60, 80));
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent(kPair).size() == 3; }, 30'000)) << Sent(kPair).size();
  EXPECT_EQ(Field(Sent(kPair)[2], dov::tag::kOrderQty), "4800");
  EXPECT_EQ(order->GetStockState(), qel::kCoDone);
  EXPECT_NE(m_manager->FindOrder(key)->GetState(nullptr), qel::kCoDone);
  const int32_t second = WaitBooked(kPair, 2);
  ASSERT_NE(second, 0);
  Settle();
  ASSERT_TRUE(router.Fill(second, 4800, 1.25));
  ASSERT_TRUE(m_station.RunUntil([&] { return m_manager->FindOrder(key)->GetState(nullptr) == qel::kCoDone; }, 30'000))
      << StateOf(key);
  EXPECT_EQ(StateOf(key), "2 Done");
  Settle();
  EXPECT_EQ(Sent(kPair).size(), 3u);
}

} // namespace
