#pragma once
// The trading day's station with its basket engine, for the basket suites: a
// Monday in winter (New York is UTC-5), the station's files folder holding
// the basket templates a test writes before the station starts, the local
// test router booking and answering the station's orders, and the local
// stock quote server feeding the station's securities. A test can end the
// station and start it again over the same folder, router and quote server.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/transmission/BasketSends.h"
#include "app/orders/transmission/testing/FakeBaskets.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/BasketsModule.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/day/DayStation.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/router/TestRouter.h"

namespace day {

class BasketDayTest : public ::testing::Test {
protected:
  static constexpr const char *kBasketDay = "20260105";

  void TearDown() override { EndDay(); }

  // A file of the station's files folder, its lines ended with CR LF.
  void WriteBasketFile(const std::string &name, const std::vector<std::string> &lines) {
    std::ofstream out(m_station.Env().File(name), std::ios::binary);
    for (const std::string &line : lines)
      out << line << "\r\n";
  }
  std::string BasketFile(const std::string &name) { return m_station.Env().File(name); }
  // The file's last write at the day's clock, so that its age is the day's
  // and not the machine's.
  void StampFile(const std::string &name, int64_t msBeforeNow) {
    const int64_t unixMs = static_cast<int64_t>(plat::GetSystemTimeAsFileTime() / plat::kFileTimePerMs) -
                           static_cast<int64_t>(plat::kUnixEpochFileTime / plat::kFileTimePerMs) - msBeforeNow;
    const auto at = std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(unixMs));
    std::filesystem::last_write_time(BasketFile(name), std::chrono::file_clock::from_sys(at));
  }

  // The routers up at 10:00 New York, the trader's account ACC1 published,
  // the station started and the quote server feeding it.
  void StartDay() {
    OpenDay();
    if (!HasFatalFailure())
      StartStation();
  }
  // The routers and the quote server up at 10:00 New York, the trader's
  // account ACC1 published; the station not started yet.
  void OpenDay() {
    ASSERT_TRUE(m_station.OpenTraderDay());
    m_server = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    const std::string users = m_station.Env().File("quote-users.txt");
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    std::string error;
    ASSERT_EQ(1, m_server->LoadUsersFile(users, error)) << error;
    ASSERT_EQ(0, m_server->Start(0));
  }
  // The station (again) over the same folder, router and quote server. The
  // feed is a stock processor of the test's own, put away after the station:
  // the document's own frees its records before the floating orders let go
  // of their securities at the station's end.
  void StartStation() {
    ASSERT_EQ(m_station.StartStation(), "");
    m_quoteHost.port = m_server->GetPort();
    m_quoteHost.machines = {"127.0.0.1"};
    m_quoteHost.entitlements.Set(qel::QuoteService::StockLevel1);
    qel::Securities *securities = Doc().Quotes().GetSecurities();
    ASSERT_NE(securities, nullptr);
    securities->SetEntitlements(&m_quoteHost.entitlements);
    m_feed = std::make_unique<qel::CStockQuoteProcessor>(m_quoteHost);
    m_feed->SetSecuritiesSink(securities);
    m_feed->ConnectToPriceServer({});
    ASSERT_TRUE(m_station.RunUntil([&] { return m_feed->IsConnected(); }, 30'000));
    ASSERT_NE(Module().Engine(), nullptr);
  }
  void EndStation() {
    m_station.EndStation();
    m_feed.reset();
  }
  void EndDay() {
    EndStation();
    m_server.reset();
  }

  qel::CBarDoc &Doc() { return *m_station.Document(); }
  qel::BasketsModule &Module() { return *Doc().Modules().Find<qel::BasketsModule>(); }
  qel::BasketCollection &Collection() { return *Module().Engine()->Collection(); }
  std::shared_ptr<qel::BasketTemplate> Template(const std::string &name) {
    qel::BasketTemplateStore *store = Doc().GetBasketTemplates();
    return store ? store->Find(name) : nullptr;
  }

  // Waits until the quote server holds each symbol for the station. The
  // test's feed joins the securities after the station's start, so the
  // symbols the start-up gave a security (bench files read) are asked for
  // once more, as the station's own feed asks for them when it comes up.
  bool Subscribed(const std::vector<std::string> &symbols) {
    for (const std::string &symbol : symbols)
      Doc().Quotes().GetSecurities()->FindOrAdd(symbol, "BasketDay", 0, false);
    return m_station.RunUntil(
        [&] {
          const std::vector<std::string> held = m_server->SessionSubscriptions();
          for (const std::string &symbol : symbols) {
            bool found = false;
            for (const std::string &line : held)
              found = found || line.find(": " + symbol + ",") != std::string::npos;
            if (!found)
              return false;
          }
          return true;
        },
        30'000);
  }
  // The quote on the quote server, where the send path prices a line from
  // the station's securities; waits until the station's security holds it.
  void Quote(const std::string &symbol, double bid, double ask, double last, double vwap = 0) {
    ASSERT_TRUE(Subscribed({symbol})) << symbol;
    std::string line =
        symbol + "={vBp=" + std::to_string(bid) + "|vAp=" + std::to_string(ask) + "|vLp=" + std::to_string(last) + "|";
    if (vwap > 0)
      line += "vWap=" + std::to_string(vwap) + "|";
    ASSERT_TRUE(m_server->Publish(line + "}"));
    ASSERT_TRUE(m_station.RunUntil(
        [&] {
          qel::Security *security = Doc().Quotes().GetSecurities()->Find(symbol, 0);
          return security && security->GetBid() == bid && security->GetAsk() == ask && security->GetLast() == last;
        },
        30'000))
        << symbol;
  }

  // The station's messages to the router for a destination.
  std::vector<qel::tools::StationMessage> SentTo(const std::string &destination) {
    std::vector<qel::tools::StationMessage> out;
    for (const qel::tools::StationMessage &message : m_station.ReceivedBy(false))
      if (message.destination == destination)
        out.push_back(message);
    return out;
  }
  // A dialect field of a message body; "?" when it is no dialect message.
  static std::string Field(const std::string &body, int tag) {
    dov::CDovFix message;
    if (body.empty() || body[0] != '<' || message.Parse(body, false) <= 0)
      return "?";
    const char *text = message.GetFieldText(tag);
    return text ? text : "";
  }
  // The router's open booked order of the symbol and side letter ('1' buy,
  // '2' sell); 0 when none.
  int32_t RouterOrder(const std::string &symbol, char side) {
    for (const auto &[number, order] : m_station.Router(false)->Orders()) {
      if (order.done)
        continue;
      if (Field(order.fields, dov::tag::kSymbol) == symbol &&
          Field(order.fields, dov::tag::kSide) == std::string(1, side))
        return number;
    }
    return 0;
  }
  // TECH.BSK: IBM 100 and MSFT 200 on the underlying TECHX, price weighted
  // over a divisor of 2 and base shares of 1, delta 1.5, for ACC1 in USD.
  void WriteTechTemplate() {
    WriteBasketFile("TECH.BSK",
                    {"Description=Tech basket", "BASKETTYPE=PriceWeighted", "DIVISOR=2", "DELTA=1.5", "BASESHARES=1",
                     "CUSTOMER=ACC1", "CURRENCY=USD", "UNDERLYING=TECHX", "100;IBM;", "200;MSFT;"});
  }

  // The basket of the template as the basket order window makes it before
  // the send: units, side, customer, this station's, one reference, its
  // bench file.
  qel::Basket *MakeBasket(double units) {
    std::shared_ptr<qel::BasketTemplate> tech = Template("TECH.BSK");
    EXPECT_NE(tech, nullptr);
    if (!tech)
      return nullptr;
    qel::Basket *basket = Collection().CreateFromTemplate(tech, "ABC", "STA1", units);
    if (!basket)
      return nullptr;
    basket->SetSideCode('B');
    basket->SetCustomer("ACC1");
    basket->SetOriginatedHere(true);
    basket->AddRef();
    basket->SaveBenchFile();
    return basket;
  }

  // The command's send after the ticket closed with OK: at the ask, on NYSE.
  void Send(qel::Basket &basket) {
    qel::BasketOrderTicket &t = m_dialogs.ticket;
    t.result = 1;
    t.basket = &basket;
    t.account = "ACC1";
    t.side = "BUY";
    t.priceBasis = "ASK";
    t.destination = "NYSE";
    t.basketId = basket.GetBasketId();
    t.branch = "ABC";
    t.timeInForce = "DAY";
    Doc().Baskets().SetPorts({&m_dialogs, &Module().Engine()->Book()});
    Doc().Baskets().DoBasketOrder();
  }

  // Every line has one order of the router, applied with this state.
  bool Attached(qel::Basket &basket, int32_t executed, int32_t cancelled) {
    return RunUntil([&] {
      int64_t e = 0;
      int64_t c = 0;
      for (const auto &[symbol, item] : basket.Items()) {
        if (item->GetOrders().size() != 1)
          return false;
        e += item->GetExecutedQuantity();
        c += item->GetCancelledQuantity();
      }
      return e == executed && c == cancelled;
    });
  }

  // Runs the loop until the condition holds (virtual time).
  bool RunUntil(const std::function<bool()> &done, uint64_t ms = 30'000) { return m_station.RunUntil(done, ms); }

  plat::ScriptedPromptService m_prompt;
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  qel::ScriptedBasketDialogs m_dialogs;
  DayStation m_station{kBasketDay};
  qel::FakeStockQuoteHost m_quoteHost;
  std::unique_ptr<qel::tools::QuoteServer> m_server;
  std::unique_ptr<qel::CStockQuoteProcessor> m_feed;
};

} // namespace day
