// A floating order held by the trading day's station: priced from a one-stock
// basket whose quotes come from the local quote server, sent to the test
// router and re-priced there by replace through the blotter's change-price
// path as the bid moves; a move inside the same cent sends nothing, and the
// router's own cancel leaves the order in its unsolicited-cancel state.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "app/orders/conditional/FloatingOrderPorts.h"
#include "app/orders/conditional/PricingModels.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "tests/day/DayStation.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/router/TestRouter.h"

namespace {

constexpr const char *kFloatingDay = "20260105"; // a Monday

// The basket of one stock, valued at the stock's own bid and ask.
class OneStockBasket final : public qel::BasketIndexValues {
public:
  void SetDocument(qel::CBarDoc *doc) { m_doc = doc; }
  void CalculateIndexValues() override {
    qel::Securities *securities = m_doc ? m_doc->Quotes().GetSecurities() : nullptr;
    const qel::Security *ibm = securities ? securities->Find("IBM", 0) : nullptr;
    m_bid = ibm ? ibm->GetBid() : 0;
    m_ask = ibm ? ibm->GetAsk() : 0;
  }
  double GetBidValue() const override { return m_bid; }
  double GetAskValue() const override { return m_ask; }
  std::string GetCurrency() const override { return "USD"; }
  std::vector<std::string> GetSymbols() const override { return {"IBM"}; }

private:
  qel::CBarDoc *m_doc = nullptr;
  double m_bid = 0;
  double m_ask = 0;
};

class ConditionalOrdersFloatingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_station.OpenTraderDay());
    ASSERT_EQ(m_station.StartStation(), "");
    // A stock processor of the test's own, put away after the station: the
    // document's own frees its records before the floating orders let go of
    // their securities at the station's end. The send path prices from the
    // securities it feeds.

    m_server = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    const std::string users = m_station.Env().File("quote-users.txt");
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    std::string error;
    ASSERT_EQ(1, m_server->LoadUsersFile(users, error)) << error;
    ASSERT_EQ(0, m_server->Start(0));
    m_quoteHost.port = m_server->GetPort();
    m_quoteHost.machines = {"127.0.0.1"};
    m_quoteHost.entitlements.Set(qel::QuoteService::StockLevel1);
    qel::Securities *securities = m_station.Document()->Quotes().GetSecurities();
    ASSERT_NE(securities, nullptr);
    securities->SetEntitlements(&m_quoteHost.entitlements);
    m_feed = std::make_unique<qel::CStockQuoteProcessor>(m_quoteHost);
    m_feed->SetSecuritiesSink(securities);
    m_feed->ConnectToPriceServer({});
    ASSERT_TRUE(m_station.RunUntil([&] { return m_feed->IsConnected(); }, 30'000));
    m_manager = m_station.Document()->ConditionalOrders();
    ASSERT_NE(m_manager, nullptr);
  }
  void TearDown() override {
    m_station.EndStation();
    m_feed.reset();
    m_server.reset();
  }

  // The bid and ask from the quote server, seen by the station's security.
  void Quote(double bid, double ask) {
    ASSERT_TRUE(m_server->Publish("IBM={vBp=" + std::to_string(bid) + "|vAp=" + std::to_string(ask) + "|}"));
    ASSERT_TRUE(m_station.RunUntil(
        [&] {
          qel::Security *ibm = m_station.Document()->Quotes().GetSecurities()->Find("IBM", 0);
          return ibm && ibm->GetBid() == bid && ibm->GetAsk() == ask;
        },
        30'000));
  }
  // Lets the floating order's timer tick over the new prices.
  void Tick() {
    m_station.RunUntil([] { return false; }, 3'000);
  }

  // The order messages (new, replace) the station sent the router.
  std::vector<std::string> Orders() {
    std::vector<std::string> out;
    for (const qel::tools::StationMessage &message : m_station.Router(false)->Received())
      if (message.body.find("<DOVFIX") != std::string::npos || Field(message.body, dov::tag::kMsgType) != "?")
        if (Field(message.body, dov::tag::kSymbol) == "IBM")
          out.push_back(message.body);
    return out;
  }
  static std::string Field(const std::string &body, int tag) {
    dov::CZovevFIX message(dov::CZovevFIX::kOrder);
    if (message.Parse(body, false) <= 0)
      return "?";
    const char *text = message.GetFieldText(tag);
    return text ? text : "";
  }
  // The router's one open order of the station, its number; 0 when none.
  int32_t OpenAtRouter() {
    int32_t open = 0;
    for (const auto &[number, order] : m_station.Router(false)->Orders())
      if (!order.done && order.fields.find("\"IBM\"") != std::string::npos)
        open = open == 0 ? number : -1;
    return open > 0 ? open : 0;
  }
  std::string StateOf(const std::string &key) {
    std::string text;
    const int state = m_manager->FindOrder(key)->GetState(&text);
    return std::to_string(state) + " " + text;
  }

  // Outlives the station's floating orders that read it.
  OneStockBasket m_basket;
  day::DayStation m_station{kFloatingDay};
  plat::ScopedCryptContainers m_containers;
  qel::FakeStockQuoteHost m_quoteHost;
  std::unique_ptr<qel::tools::QuoteServer> m_server;
  std::unique_ptr<qel::CStockQuoteProcessor> m_feed;
  qel::ConditionalOrderManager *m_manager = nullptr;
};

TEST_F(ConditionalOrdersFloatingTest, FollowsTheBidByReplaceAndTakesTheRoutersCancel) {
  m_basket.SetDocument(m_station.Document());
  // The station asks the quote server for the stock before the first quote.
  ASSERT_NE(m_station.Document()->Quotes().GetSecurities()->FindOrAdd("IBM", "test", 0, false), nullptr);
  ASSERT_TRUE(m_station.RunUntil(
      [&] {
        for (const std::string &s : m_server->SessionSubscriptions())
          if (s.find(": IBM,") != std::string::npos)
            return true;
        return false;
      },
      30'000));
  Quote(20.00, 20.10);
  qel::NewOrderRequest request;
  request.SetSideText("BUY");
  request.SetQuantity(100);
  request.SetSymbol("IBM");
  request.SetPriceText("20");
  request.SetCustomer("ACC1");
  request.SetTimeInForce("DAY");
  request.SetRoute("NYSE");
  request.SetBranch("ABC");
  const std::string key = m_manager->AddFloatingOrder(request, m_basket, 0.0, false);
  ASSERT_FALSE(key.empty());

  // The first order goes at the bid and the router acknowledges it.
  ASSERT_TRUE(m_station.RunUntil([&] { return Orders().size() == 1; }, 30'000)) << Orders().size();
  EXPECT_DOUBLE_EQ(std::stod(Field(Orders()[0], dov::tag::kPrice)), 20.00);
  Tick();

  // The bid moves up a cent: one replace at the new price, naming the first.
  Quote(20.01, 20.10);
  Tick();
  ASSERT_EQ(Orders().size(), 2u);
  const std::string replace = Orders()[1];
  EXPECT_EQ(Field(replace, dov::tag::kMsgType), "G");
  EXPECT_DOUBLE_EQ(std::stod(Field(replace, dov::tag::kPrice)), 20.01);
  EXPECT_EQ(Field(replace, dov::tag::kOrderQty), "100");
  // The replace carries the tag that brings its events back to the order.
  EXPECT_NE(Field(replace, dov::tag::kCustomerExtra).find("CO-"), std::string::npos) << replace;
  EXPECT_EQ(m_manager->FindOrder(key)->GetState(nullptr), qel::kCoActive);

  // Inside the same cent nothing goes.
  Quote(20.014, 20.10);
  Tick();
  EXPECT_EQ(Orders().size(), 2u);

  // The router cancels the working order by itself.
  qel::tools::TestRouter &router = *m_station.Router(false);
  ASSERT_TRUE(m_station.RunUntil([&] { return OpenAtRouter() != 0; }, 30'000));
  const int32_t working = OpenAtRouter();
  EXPECT_DOUBLE_EQ(router.Orders().at(working).price, 20.01);
  ASSERT_TRUE(router.CancelOpen(working));
  ASSERT_TRUE(
      m_station.RunUntil([&] { return m_manager->FindOrder(key)->GetState(nullptr) != qel::kCoActive; }, 30'000))
      << StateOf(key);
  EXPECT_EQ(StateOf(key), "3 Unsolicited cancel");
}

// Cancel All of a streaming quote cancels its bid and then its offer
// floating order; while the router has not answered the price change of
// either, each cancel waits for its change's answer and then reaches the
// router.
TEST_F(ConditionalOrdersFloatingTest, CancelsOfBothOrdersWhoseChangesAreUnansweredReachTheRouter) {
  m_basket.SetDocument(m_station.Document());
  ASSERT_NE(m_station.Document()->Quotes().GetSecurities()->FindOrAdd("IBM", "test", 0, false), nullptr);
  ASSERT_TRUE(m_station.RunUntil(
      [&] {
        for (const std::string &s : m_server->SessionSubscriptions())
          if (s.find(": IBM,") != std::string::npos)
            return true;
        return false;
      },
      30'000));
  Quote(20.00, 20.10);
  std::vector<std::string> keys;
  for (const char *side : {"BUY", "SL"}) {
    qel::NewOrderRequest request;
    request.SetSideText(side);
    request.SetQuantity(100);
    request.SetSymbol("IBM");
    request.SetPriceText("20");
    request.SetCustomer("ACC1");
    request.SetTimeInForce("DAY");
    request.SetRoute("NYSE");
    request.SetBranch("ABC");
    keys.push_back(m_manager->AddFloatingOrder(request, m_basket, 0.0, false));
    ASSERT_FALSE(keys.back().empty());
  }
  std::vector<qel::COFloatingOrder *> floating;
  for (const std::string &key : keys)
    floating.push_back(dynamic_cast<qel::COFloatingOrder *>(m_manager->FindOrder(key)));
  ASSERT_TRUE(floating[0] && floating[1]);
  ASSERT_TRUE(m_station.RunUntil([&] { return Orders().size() == 2; }, 30'000)) << Orders().size();
  ASSERT_TRUE(m_station.RunUntil([&] { return !floating[0]->IsOrderOut() && !floating[1]->IsOrderOut(); }, 30'000));

  // Both prices move and both changes go out; nothing has been answered when
  // the trader cancels both.
  Quote(20.01, 20.09);
  for (qel::COFloatingOrder *order : floating)
    order->GetPricingModel()->Update();
  ASSERT_TRUE(floating[0]->IsOrderOut() && floating[1]->IsOrderOut());
  for (const std::string &key : keys)
    EXPECT_TRUE(m_manager->CancelOrder(key, false));

  const auto cancels = [&] {
    std::vector<std::string> out;
    for (const std::string &order : Orders())
      if (Field(order, dov::tag::kMsgType) == "F")
        out.push_back(Field(order, dov::tag::kOrigClOrdID));
    return out;
  };
  ASSERT_TRUE(m_station.RunUntil([&] { return cancels().size() >= 2; }, 30'000)) << [&] {
    std::string all;
    for (const qel::tools::StationMessage &message : m_station.Router(false)->Received())
      all += message.destination + ": " + message.body + "\n";
    for (const std::string &key : keys)
      all += key + " " + StateOf(key) + "\n";
    return all;
  }();
  Tick();
  const std::vector<std::string> sent = cancels();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0], sent[1]);
  ASSERT_TRUE(m_station.RunUntil([&] { return OpenAtRouter() == 0; }, 30'000)) << "both cancelled at the router";
  for (const std::string &key : keys)
    EXPECT_EQ(StateOf(key), "2 Done");
}

} // namespace
