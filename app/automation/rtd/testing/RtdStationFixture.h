#pragma once
// Tests of the topic kinds: a station with real orders, customer positions,
// securities and pairs behind the document port, the station's kinds, a
// manager on a manual loop with a fake clock, and one feed whose client is a
// fake sink. Values are read the way a client reads them: a topic connected
// through the feed.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/automation/rtd/ExcelFeed.h"
#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "app/automation/rtd/testing/RtdFakes.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/testing/NullOrderHost.h"
#include "app/positions/testing/PositionsFixture.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel::rtd {

class RtdStationFixture : public ::testing::Test {
protected:
  RtdStationFixture() {
    document.orders = &orders;
    document.positions = &positionsFixture.positions;
    document.securities = &securities;
    document.arbs = &pairs;
    host.kinds = StationTopicKinds();
    manager = std::make_unique<ExcelRtdManager>(host, document, &loop);
    feed = std::make_unique<CExcelFeed>(host);
    int32_t started = 0;
    EXPECT_TRUE(feed->ServerStart(&sink, started).ok());
  }
  ~RtdStationFixture() override {
    feed.reset();
    manager.reset();
  }

  // An order of the day: branch ABC, the given sequence.
  DotOrder &Order(int32_t sequence, const std::string &account, const std::string &side, const std::string &symbol,
                  int32_t quantity) {
    DotOrder *order = orders.AddNewOrder("ABC", sequence, 240115, "DAY", nullptr);
    EXPECT_NE(order, nullptr);
    order->SetAccount(account.c_str());
    order->SetSide(side.c_str());
    order->SetSymbol(symbol.c_str());
    order->SetQuantity(quantity);
    order->SetPriceText("10");
    return *order;
  }
  // A report of the order: time HHMMSS, quantity at price; the order's
  // executed quantity and average follow.
  void Fill(DotOrder &order, int32_t time, int32_t quantity, double price, uint8_t flags = 0) {
    auto fill = std::make_unique<OrderFill>();
    fill->time = time;
    fill->quantity = quantity;
    fill->price = price;
    fill->flags = flags;
    fill->reportNumber = order.GetFillCount() + 1;
    int32_t before = order.GetExecutedQuantity();
    double money = order.GetExecutedValue();
    order.AddFill(std::move(fill));
    if (flags != 0)
      return;
    order.SetExecutedQuantity(before + quantity);
    order.SetAveragePrice((money + quantity * price) / (before + quantity));
  }
  // A pair filed under its id, with its two legs' symbols and sides.
  Arb &Pair(const std::string &id, const std::string &symbol1, int side1, const std::string &symbol2, int side2) {
    auto pair = std::make_unique<Arb>(&pairs);
    pair->m_branch = "B12";
    pair->m_stationID = "STA1";
    pair->m_arbID = id;
    pair->m_key = "B12-STA1-" + id;
    pair->m_item1.SetSymbol(symbol1);
    pair->m_item1.m_side = side1;
    pair->m_item2.SetSymbol(symbol2);
    pair->m_item2.m_side = side2;
    Arb *filed = pairs.Add(pair);
    EXPECT_NE(filed, nullptr) << id;
    return *filed;
  }

  // The value a client gets for the texts (a new connection each time).
  RtdValue Read(const std::vector<std::string> &texts) {
    RtdValue value;
    bool getNew = true;
    RtdResult result = feed->ConnectData(++m_nextId, texts, getNew, value);
    EXPECT_TRUE(result.ok()) << result.message;
    return value;
  }
  // The leaf the texts lead to (none when the root refuses them).
  RTD_Topic *Leaf(const std::vector<std::string> &texts) { return feed->Root().FindOrAddLeafTopic(texts, 0); }
  int SeqOf(const std::vector<std::string> &texts) {
    RTD_Topic *leaf = Leaf(texts);
    EXPECT_NE(leaf, nullptr);
    return leaf ? leaf->GetPropSeqNum(leaf->GetPropIndex(texts.back())) : 0;
  }
  void AdvanceMs(uint64_t ms) { clock.AdvanceMs(ms); }

  plat::FakeClock clock;
  plat::ScopedClock scopedClock{clock};
  plat::ManualLoop loop{clock};
  ScopedProgramLoop programLoop{loop};
  NullOrderHost orderHost;
  DotOrderCollectionImpl orders{orderHost};
  PositionsFixture positionsFixture;
  FakeSecurities securities;
  FakePairHost pairHost;
  ArbCollection pairs{pairHost, nullptr};
  FakeRtdDocument document;
  ExcelRtdHost host;
  std::unique_ptr<ExcelRtdManager> manager;
  FakeRtdSink sink;
  std::unique_ptr<CExcelFeed> feed;

private:
  int32_t m_nextId = 0;
};

inline RtdValue Text(const std::string &s) { return RtdValue::Text(s); }
inline RtdValue Int(int32_t n) { return RtdValue::Integer(n); }
inline RtdValue Dbl(double d) { return RtdValue::Double(d); }

} // namespace qel::rtd
