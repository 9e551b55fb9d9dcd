#pragma once
// Conditional orders held by the trading day's station on two feeds: the
// stock from a local generation-3 quote server, currencies or options from a
// local generation-4 one, and the orders on the test router.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "tests/day/DayStation.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/quote4/QuoteServer4.h"
#include "tools/peers/router/TestRouter.h"

namespace testkit {

class TwoFeedStationTest : public ::testing::Test {
protected:
  explicit TwoFeedStationTest(const char *day) : m_station(day) {}

  // After the station started: both quote servers, the feeds connected to
  // them (the stock feed entitled to these services besides level 1), and
  // the document's conditional orders.
  void StartFeeds(std::initializer_list<qel::QuoteService> services) {
    const std::string users = m_station.Env().File("quote-users.txt");
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    std::string error;
    m_stocks = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    ASSERT_EQ(1, m_stocks->LoadUsersFile(users, error)) << error;
    ASSERT_EQ(0, m_stocks->Start(0));
    qel::tools::QuoteServer4Options options;
    options.address = plat::kInaddrLoopback;
    m_second = std::make_unique<qel::tools::QuoteServer4>(options);
    ASSERT_EQ(1, m_second->LoadUsersFile(users, error)) << error;
    ASSERT_EQ(0, m_second->Start(0));

    m_stockHost.port = m_stocks->GetPort();
    m_stockHost.machines = {"127.0.0.1"};
    m_stockHost.entitlements.Set(qel::QuoteService::StockLevel1);
    for (qel::QuoteService service : services)
      m_stockHost.entitlements.Set(service);
    m_secondHost.port = m_second->GetPort();
    m_secondHost.machines = {"127.0.0.1"};
    qel::Securities *securities = Securities();
    ASSERT_NE(securities, nullptr);
    securities->SetEntitlements(&m_stockHost.entitlements);
    m_stockFeed = std::make_unique<qel::CStockQuoteProcessor>(m_stockHost);
    m_stockFeed->SetSecuritiesSink(securities);
    m_stockFeed->ConnectToPriceServer({});
    m_secondFeed = std::make_unique<qel::COptionFutureQuoteProcessor>(m_secondHost, m_station.Env().File("feed4"));
    m_secondFeed->SetSecuritiesSink(securities);
    m_secondFeed->ConnectToPriceServer();
    ASSERT_TRUE(m_station.RunUntil([&] { return m_stockFeed->IsConnected() && m_secondFeed->IsConnected(); }, 30'000));
    m_manager = m_station.Document()->ConditionalOrders();
    ASSERT_NE(m_manager, nullptr);
  }
  void TearDown() override {
    m_station.EndStation();
    m_stockFeed.reset();
    m_secondFeed.reset();
    m_stocks.reset();
    m_second.reset();
  }

  qel::Securities *Securities() { return m_station.Document()->Quotes().GetSecurities(); }

  // A field of an order-dialect body; "?" when it does not parse.
  static std::string Field(const std::string &body, int tag) {
    dov::CZovevFIX message(dov::CZovevFIX::kOrder);
    if (message.Parse(body, false) <= 0)
      return "?";
    const char *text = message.GetFieldText(tag);
    return text ? text : "";
  }
  // Lets the station take what the router published.
  void Settle() {
    m_station.RunUntil([] { return false; }, 2'000);
  }

  day::DayStation m_station;
  plat::ScopedCryptContainers m_containers;
  qel::FakeStockQuoteHost m_stockHost;
  qel::FakeOptionQuoteHost m_secondHost;
  std::unique_ptr<qel::tools::QuoteServer> m_stocks;
  std::unique_ptr<qel::tools::QuoteServer4> m_second;
  std::unique_ptr<qel::CStockQuoteProcessor> m_stockFeed;
  std::unique_ptr<qel::COptionFutureQuoteProcessor> m_secondFeed;
  qel::ConditionalOrderManager *m_manager = nullptr;
};

} // namespace testkit
