#pragma once
// The trading day's station with the strategy engine, for the strategy
// scenarios: a Monday in winter (New York is UTC-5), IBM quoted 19.95 / 20.05,
// parent orders published by the test router on the parent queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "libdov/text/DateLetters.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayStation.h"
#include "tools/peers/router/TestRouter.h"

namespace day {

class StrategyDayTest : public ::testing::Test {
protected:
  static constexpr const char *kStrategyDay = "20260105";
  static constexpr int64_t kStrategyHourMs = 3600 * 1000;

  // The routers, the quote machines and the station up at 10:00 New York
  // (or at openAtMs, New York milliseconds after midnight); a branch given
  // replaces the day's own.
  void StartDay(const std::string &branch = "", int64_t openAtMs = 10 * kStrategyHourMs) {
    if (!branch.empty()) {
      DayIdentity identity;
      identity.branch = branch;
      m_station.SetIdentity(identity);
    }
    m_areas.push_back(std::make_unique<DayQuotes>());
    m_station.SetAreas(&m_areas);
    ASSERT_TRUE(m_station.OpenTraderDay(openAtMs));
    m_station.Publish('X', DayQuotes::QuoteAuthMessage(m_station.Identity().branch, m_station.Identity().trader));
    ASSERT_EQ(m_station.PriceStock("IBM", 19.95, 20.05, 20.0), "");
    ASSERT_EQ(m_station.StartStation(), "");
    ASSERT_NE(Manager(), nullptr);
    ASSERT_NE(Templates(), nullptr);
  }

  qel::StrategyManager *Manager() { return m_station.Document()->GetStrategyManager(); }
  qel::StrategyTemplateManager *Templates() { return m_station.Document()->GetStrategyTemplateManager(); }

  // A buy of IBM at 20 of the station's branch from another station, on the
  // parent queue, sent now: the router's copy of the new order, then its
  // acknowledgement.
  void PublishParentMessages(int32_t sequence, int32_t quantity, const std::string &extra) {
    qel::tools::TestRouter &router = *m_station.Router(false);
    const std::string id =
        dov::EncodeDateLetters(2026, 1, 5) + "-" + m_station.Identity().branch + "-" + std::to_string(sequence);
    const int64_t utcSeconds = (m_station.NowMs() + 5 * kStrategyHourMs) / 1000;
    char sent[32];
    std::snprintf(sent, sizeof sent, "20260105-%02d:%02d:%02d", static_cast<int>(utcSeconds / 3600),
                  static_cast<int>(utcSeconds / 60 % 60), static_cast<int>(utcSeconds % 60));
    const std::string fields = "54=\"1\" 55=\"IBM\" 40=\"2\" 59=\"0\" 115=\"ACC1\" 116=\"TRADER1\" 60=\"" +
                               std::string(sent) + "\" 11=\"" + id + "\" 38=\"" + std::to_string(quantity) +
                               "\" 44=\"20\" 11000=\"" + extra + "\"";
    router.Publish(router.MakeMessage("NYMASTER", "RTR", 'X', "<DOVFIX 35=\"D\" " + fields + "/>"));
    router.Publish(router.MakeMessage("NYMASTER", "RTR", 'X',
                                      "<DOVFIX 35=\"8\" 150=\"0\" 39=\"0\" 14=\"0\" 151=\"" + std::to_string(quantity) +
                                          "\" 17=\"" + id + "-A\" " + fields + "/>"));
  }

  // The parent's order of the day, or null.
  qel::DotOrder *ParentOrder(int32_t sequence) {
    return m_station.Document()->Desk().MainOrders().FindOrderByDateKey(260105, m_station.Identity().branch.c_str(),
                                                                        sequence);
  }

  // The parent published and taken by the station; null when it did not
  // arrive.
  qel::MasterOrder *PublishParent(int32_t sequence, int32_t quantity, const std::string &extra = "S-STA2") {
    PublishParentMessages(sequence, quantity, extra);
    qel::DotOrder *order = nullptr;
    const bool arrived = m_station.RunUntil(
        [&] {
          order = ParentOrder(sequence);
          return order && order->GetMasterOrder();
        },
        30'000);
    return arrived ? order->GetMasterOrder() : nullptr;
  }

  // The station's messages to the router for the destination that carry
  // the text.
  size_t SentWith(const std::string &destination, const std::string &text) {
    size_t count = 0;
    for (const qel::tools::StationMessage &message : m_station.Router(false)->Received())
      count += message.destination == destination && message.body.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
  size_t NoticesWith(const std::string &text) { return SentWith("NOTICE", text); }

  std::vector<std::unique_ptr<DayArea>> m_areas;
  DayStation m_station{kStrategyDay};
};

} // namespace day
