#pragma once
// Pairs worked by the trading day's station: stocks from a local
// generation-3 quote server, currencies from a local generation-4 one, the
// legs' orders on the test router, templates stored in the settings file
// before the station starts, and boxes answered by a scripted prompt service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/ConditionalOrdersTwoFeeds.h"
#include "tools/peers/router/TestRouter.h"

namespace testkit {

// Answers from a script and, while a chosen box is open, runs what the
// test hands it (as the loop would deliver messages under a modal box).
class PairPrompts : public plat::ScriptedPromptService {
public:
  int MessageBox(plat::WindowId owner, const std::string &text, const std::string &caption, uint32_t kind) override {
    if (whileOpen && text.find(openOn) != std::string::npos) {
      const std::function<void()> hook = std::move(whileOpen);
      whileOpen = nullptr;
      hook();
    }
    return ScriptedPromptService::MessageBox(owner, text, caption, kind);
  }
  std::string openOn;
  std::function<void()> whileOpen;
};

class PairStationTest : public TwoFeedStationTest {
protected:
  PairStationTest() : TwoFeedStationTest("20260105") {} // a Monday

  // A legged pair: buys 500 IBM at its bid against a sale of MSFT (100 % of
  // the fills, rounded up to lots) at its ask; in the money when IBM's ask less MSFT's bid
  // reaches -5. Totals are given at activation.
  static qel::ArbTemplate LeggedTemplate(const std::string &key) {
    qel::ArbTemplate t(key);
    t.m_description = "IBM v MSFT";
    t.m_customer1 = t.m_customer2 = "ACC1";
    t.m_firm1 = t.m_firm2 = "DOV";
    t.m_accountIdCode1 = t.m_accountIdCode2 = 'A';
    t.m_route1 = t.m_route2 = "DEFAULT";
    t.m_item1.SetSymbol("IBM");
    t.m_item1.m_side = '1';
    t.m_item1.m_quantityType = 3;
    t.m_item1.m_quantityAmount = 500;
    t.m_item1.m_priceType = 4;
    t.m_item2.SetSymbol("MSFT");
    t.m_item2.m_side = '2';
    t.m_item2.m_quantityType = 4;
    t.m_item2.m_quantityAmount = 100;
    t.m_item2.m_roundingForOBOA = 2; // hedges round up to whole lots
    t.m_item2.m_priceType = 5;
    t.m_minusDividedBy = 1;
    t.m_comparison = 4;
    t.m_requiredSpread = -5;
    t.m_bidAskLastSymbol1 = 2;
    t.m_bidAskLastSymbol2 = 1;
    t.m_sellFirstBuyFirstOrTogether = 2;
    return t;
  }

  // Stores the templates, starts the station on its day at 10:00 New York
  // (or at openAtMs, New York milliseconds after midnight) and both feeds.
  void StartWith(const std::vector<qel::ArbTemplate> &templates, int64_t openAtMs = 10LL * 3600 * 1000,
                 std::initializer_list<qel::QuoteService> services = {}) {
    ASSERT_TRUE(m_station.OpenTraderDay(openAtMs));
    for (const qel::ArbTemplate &t : templates)
      ASSERT_TRUE(dov::WriteIniString(qel::kArbTemplateSection, t.m_windowKey, t.Format()));
    ASSERT_EQ(m_station.StartStation(), "");
    // The branch's out queues as the router announces them: the default
    // queue, the legs' named route and the pair order classes.
    const std::string &branch = m_station.Identity().branch;
    for (const char *line : {"DEFAULT DFLTQ", "NYSE NYSEQ", "PAIRLISTED PAIRLQ", "PAIROTC PAIROQ"})
      m_station.Publish('L', "OUTQ_LCL_MSG " + branch + " " + line);
    ASSERT_TRUE(m_station.RunUntil(
        [&] {
          return m_station.Document()->ResolveDestination("DEFAULT", "IBM", false, false, false, true, false) ==
                 "PAIRLQ";
        },
        30'000));
    // The replay is over after a few quiet seconds: pairs are worked only
    // once start-up mode has ended.
    m_station.AdvanceTo(m_station.NowMs() + 7'000);
    ASSERT_TRUE(m_station.RunUntil([&] { return !m_station.Document()->Router().IsStartupMode(); }, 30'000));
    StartFeeds(services);
    ASSERT_NE(Pairs(), nullptr);
  }

  qel::ArbCollection *Pairs() { return m_station.Document()->GetArbCollection(); }

  // The stored template made into this station's pair and activated.
  qel::Arb *Activate(const std::string &key, int32_t total) {
    qel::ArbTemplateCollection *templates = m_station.Document()->GetArbTemplates();
    EXPECT_NE(templates, nullptr);
    if (!templates || !templates->Find(key))
      return nullptr;
    qel::Arb *pair =
        Pairs()->CreateFromTemplate(*templates->Find(key), m_station.Identity().branch, m_station.Identity().station);
    EXPECT_NE(pair, nullptr);
    if (!pair)
      return nullptr;
    // What the pairs manager's window does before it activates a pair.
    pair->m_idle = 0;
    pair->m_started = 1;
    EXPECT_TRUE(pair->ActivateArb(total)) << ::testing::PrintToString(Shown());
    return pair;
  }

  // Publishes a stock's quote and waits until the station's security has it.
  void QuoteStock(const std::string &symbol, double bid, double ask) {
    qel::Security *security = Securities()->FindOrAdd(symbol, "test", 0, false);
    ASSERT_NE(security, nullptr);
    ASSERT_TRUE(m_station.RunUntil(
        [&] {
          for (const std::string &s : m_stocks->SessionSubscriptions())
            if (s.find(": " + symbol + ",") != std::string::npos)
              return true;
          return false;
        },
        30'000));
    ASSERT_TRUE(m_stocks->Publish(symbol + "={vBp=" + std::to_string(bid) + "|vAp=" + std::to_string(ask) +
                                  "|vLp=" + std::to_string(bid) + "|vBz=5|vAz=5|}"));
    ASSERT_TRUE(m_station.RunUntil([&] { return security->GetBid() == bid && security->GetAsk() == ask; }, 30'000))
        << symbol << " " << security->GetBid() << " " << security->GetAsk();
  }

  // The new orders for a symbol the station sent the router, in order.
  std::vector<std::string> Sent(const std::string &symbol) {
    std::vector<std::string> out;
    for (const qel::tools::StationMessage &message : m_station.Router(false)->Received())
      if (Field(message.body, dov::tag::kMsgType) == "D" && Field(message.body, dov::tag::kSymbol) == symbol)
        out.push_back(message.body);
    return out;
  }
  // The cancel requests the station sent the router, by the booked order's
  // ClOrdID.
  std::vector<std::string> Cancelled() {
    std::vector<std::string> out;
    for (const qel::tools::StationMessage &message : m_station.Router(false)->Received())
      if (Field(message.body, dov::tag::kMsgType) == "F")
        out.push_back(Field(message.body, dov::tag::kOrigClOrdID));
    return out;
  }
  std::string ClOrdId(int32_t order) {
    const auto &orders = m_station.Router(false)->Orders();
    const auto found = orders.find(order);
    return found == orders.end() ? std::string() : found->second.id;
  }
  std::vector<std::string> Quantities(const std::string &symbol) {
    std::vector<std::string> out;
    for (const std::string &body : Sent(symbol))
      out.push_back(Field(body, dov::tag::kOrderQty));
    return out;
  }
  // The router's number of the n-th (0-based) booked order of a symbol.
  int32_t WaitBooked(const std::string &symbol, size_t nth) {
    int32_t number = 0;
    auto booked = [&] {
      size_t seen = 0;
      for (const auto &[n, order] : m_station.Router(false)->Orders())
        if (order.fields.find("\"" + symbol + "\"") != std::string::npos && seen++ == nth)
          return n;
      return 0;
    };
    EXPECT_TRUE(m_station.RunUntil([&] { return (number = booked()) != 0; }, 30'000)) << symbol << " " << nth;
    Settle();
    return number;
  }
  void Fill(int32_t order, int32_t quantity, double price) {
    ASSERT_TRUE(m_station.Router(false)->Fill(order, quantity, price));
    Settle();
  }
  // The router refuses a booked order: its reject, as the router writes it,
  // to the station's queue.
  void Reject(int32_t order, const std::string &text) {
    const auto &orders = m_station.Router(false)->Orders();
    ASSERT_EQ(orders.count(order), 1u) << order;
    dov::CDovFix message;
    ASSERT_GT(message.Parse(orders.at(order).fields, false), 0);
    message.SetField(dov::tag::kMsgType, "8");
    message.SetField(dov::tag::kExecType, "8");
    message.SetField(dov::tag::kOrdStatus, "8");
    message.SetField(dov::tag::kText, text);
    std::string body;
    ASSERT_GT(message.Format(body, false), 0);
    ASSERT_NE(m_station.Publish('X', body), 0);
    Settle();
  }
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const plat::ShownPrompt &p : m_prompts.shown())
      out.push_back(p.text);
    for (const auto &box : m_station.Ports().notifier.boxes)
      out.push_back(box.text);
    return out;
  }

  PairPrompts m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
};

} // namespace testkit
