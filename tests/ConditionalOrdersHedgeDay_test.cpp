// A delta-neutral hedge held by the trading day's station: the stock quoted
// by the local generation-3 quote server, the call option (its contract size
// among its fields) by a local generation-4 one, the greeks from the option
// analytics that stand in for the option analytics module's. Each execution of the option order on the test
// router brings a market order in the stock that keeps the position neutral.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "app/orders/conditional/testing/FakeConditionalOrderTrading.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/XmlElement.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "tests/ConditionalOrdersTwoFeeds.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayStation.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/quote4/QuoteServer4.h"
#include "tools/peers/router/TestRouter.h"

namespace {

constexpr const char *kHedgeDay = "20260105"; // a Monday
constexpr const char *kUnderlying = "IBM";
constexpr const char *kCall = "IBM_CALL_JAN26_150";

class ConditionalOrdersHedgeDayTest : public testkit::TwoFeedStationTest {
protected:
  ConditionalOrdersHedgeDayTest() : TwoFeedStationTest(kHedgeDay) {}
  void SetUp() override {
    ASSERT_TRUE(m_station.OpenTraderDay());
    dov::WriteIniInt("Rir", "ShowOptionQuotes", 1);
    ASSERT_EQ(m_station.StartStation(), "");
    // The router's quote grant names options: the send path lets the call go.
    m_station.Publish('X', day::DayQuotes::QuoteAuthMessage(m_station.Identity().branch, m_station.Identity().trader));
    ASSERT_TRUE(m_station.RunUntil(
        [&] { return m_station.Document()->Entitlements().IsOn(qel::QuoteService::Options); }, 30'000));
    StartFeeds({qel::QuoteService::Options});
    m_station.Document()->Modules().Replace<qel::OptionGreeksCalculator>(m_greeks);
  }

  // Asks both feeds for the stock and the call and waits for these quotes;
  // the call's record names its contract size.
  void Quote(double stockBid, double stockAsk, double callBid, double callAsk, int contractSize) {
    qel::Security *stock = Securities()->FindOrAdd(kUnderlying, "test", 0, false);
    qel::Security *call = Securities()->FindOrAdd(kCall, "test", 0, false);
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(call, nullptr);
    ASSERT_TRUE(call->IsOption());
    ASSERT_TRUE(m_station.RunUntil(
        [&] {
          bool stockAsked = false;
          for (const std::string &s : m_stocks->SessionSubscriptions())
            stockAsked = stockAsked || s.find(std::string(": ") + kUnderlying + ",") != std::string::npos;
          bool callAsked = false;
          for (const std::string &s : m_second->SessionSubscriptions())
            callAsked = callAsked || s.find(kCall) != std::string::npos;
          return stockAsked && callAsked;
        },
        30'000))
        << ::testing::PrintToString(m_second->SessionSubscriptions());
    ASSERT_TRUE(m_stocks->Publish(std::string(kUnderlying) + "={vBp=" + std::to_string(stockBid) +
                                  "|vAp=" + std::to_string(stockAsk) + "|}"));
    ASSERT_TRUE(m_second->Publish(std::string(kCall) + "|104=" + std::to_string(callAsk) +
                                  "|106=" + std::to_string(callBid) + "|130=" + std::to_string(contractSize)));
    ASSERT_TRUE(m_station.RunUntil(
        [&] {
          return stock->GetBid() == stockBid && stock->GetAsk() == stockAsk && call->GetBid() == callBid &&
                 call->GetMultiplier() == contractSize;
        },
        30'000))
        << call->GetBid() << " " << call->GetMultiplier();
    m_greeks.delta[call] = 0.5;
  }

  // The new stock orders (or option orders) the station sent the router, in
  // order; both kinds name the underlying.
  std::vector<std::string> Sent(bool options) {
    std::vector<std::string> out;
    for (const qel::tools::StationMessage &message : m_station.Router(false)->Received())
      if (Field(message.body, dov::tag::kMsgType) == "D" && Field(message.body, dov::tag::kSymbol) == kUnderlying &&
          (Field(message.body, dov::tag::kSecurityType) == "OPT") == options)
        out.push_back(message.body);
    return out;
  }
  // The router's number of the first option order; 0 when none is booked.
  int32_t WaitBookedOption() {
    int32_t number = 0;
    EXPECT_TRUE(m_station.RunUntil(
        [&] {
          for (const auto &[n, order] : m_station.Router(false)->Orders())
            if (order.fields.find("167=\"OPT\"") != std::string::npos)
              return (number = n) != 0;
          return false;
        },
        30'000));
    return number;
  }
  qel::FakeGreeksCalculator m_greeks;
};

TEST_F(ConditionalOrdersHedgeDayTest, EachOptionExecutionBringsTheStockOrderThatKeepsItNeutral) {
  ASSERT_NO_FATAL_FAILURE(Quote(149.9, 150.1, 2.0, 2.2, 100));

  // The hedge trades the underlying for the account; the call is bought.
  qel::NewOrderRequest stock;
  stock.SetSideText("BUY");
  stock.SetSymbol(kUnderlying);
  stock.SetCustomer("ACC1");
  stock.SetTimeInForce("DAY");
  stock.SetBranch("ABC");
  std::string tag;
  const std::string key = m_manager->AddDeltaNeutral(stock, "AWY", kCall, &tag);
  ASSERT_FALSE(key.empty());
  ASSERT_FALSE(tag.empty());

  qel::NewOrderRequest call;
  call.SetSideText("BUY");
  call.SetQuantity(10);
  call.SetSymbol(kUnderlying); // the option's key is made of its fields
  call.SetMaturity(0, 1, 2026);
  call.SetStrike(150);
  call.SetPriceText("2.10");
  call.SetCustomer("ACC1");
  call.SetTimeInForce("DAY");
  call.SetFlag(qel::kReqCall, 1);
  call.SetOtherItems("CO-" + tag);
  call.SetBranch("ABC");
  qel::ConditionalOrderTrading *trading = m_manager->GetHost().GetTrading();
  ASSERT_NE(trading, nullptr);
  ASSERT_TRUE(trading->SendNewOrder(call, "AWY"));
  const int32_t callOrder = WaitBookedOption();
  ASSERT_NE(callOrder, 0);
  Settle();
  qel::tools::TestRouter &router = *m_station.Router(false);

  // 4 of 10 contracts of 100 shares at a delta of 0.5: 200 shares sold.
  ASSERT_TRUE(router.Fill(callOrder, 4, 2.1));
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent(false).size() == 1; }, 30'000)) << Sent(false).size();
  const std::string first = Sent(false)[0];
  EXPECT_EQ(Field(first, dov::tag::kOrderQty), "200") << first;
  EXPECT_EQ(Field(first, dov::tag::kSide), "2") << first;    // a sale
  EXPECT_EQ(Field(first, dov::tag::kOrdType), "1") << first; // at the market
  // The stock order names the hedge in its group item, as the hedge's echo does.
  std::string echoGroup = "?";
  for (const qel::tools::StationMessage &message : router.Received())
    if (message.destination == "ECHO" && message.body.find(" CO=\"" + tag + "\"") != std::string::npos)
      if (const auto echo = dov::XmlElement::Parse(message.body); echo && echo->GetAttribute("Grp"))
        echoGroup = *echo->GetAttribute("Grp");
  dov::CZovevFIX order(dov::CZovevFIX::kOrder);
  ASSERT_GT(order.Parse(first, false), 0);
  EXPECT_EQ(order.GetCustomerExtraItem("G"), echoGroup) << first;
  EXPECT_TRUE(tag.ends_with("-" + echoGroup)) << tag;
  EXPECT_EQ(m_manager->FindOrder(key)->GetState(nullptr), qel::kCoActive);
  // The underlying was priced at the middle of its quote.
  ASSERT_FALSE(m_greeks.prices.empty());
  EXPECT_DOUBLE_EQ(m_greeks.prices.back(), 150.0);

  // The other 6: 300 shares more, and the hedge is done with the option order.
  ASSERT_TRUE(router.Fill(callOrder, 6, 2.1));
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent(false).size() == 2; }, 30'000)) << Sent(false).size();
  EXPECT_EQ(Field(Sent(false)[1], dov::tag::kOrderQty), "300");
  EXPECT_EQ(m_manager->FindOrder(key)->GetState(nullptr), qel::kCoDone);
  Settle();
  EXPECT_EQ(Sent(false).size(), 2u);
}

} // namespace
