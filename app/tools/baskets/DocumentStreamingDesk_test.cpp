// The document's side of the streaming quotes desk and its basket order box,
// each over small stand-ins: the floating orders over a conditional-order
// manager with fake services, the desk's host over a station of answers and
// the streaming quotes' own view, the basket order box's station over a
// recording credit server, positions and windows.
#include "app/tools/baskets/DocumentStreamingDesk.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/testing/FakeWindowOpener.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrderPorts.h"
#include "app/orders/conditional/testing/FakeFloatingOrderServices.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/baskets/DocumentBasketOrderStation.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

// A basket whose index values the test sets.
class FixedIndexValues final : public BasketIndexValues {
public:
  void CalculateIndexValues() override {}
  double GetBidValue() const override { return bid; }
  double GetAskValue() const override { return ask; }
  std::string GetCurrency() const override { return "USD"; }
  std::vector<std::string> GetSymbols() const override { return {}; }
  double bid = 0;
  double ask = 0;
};

class StreamingFloatingOrdersTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetLoop(&m_loop);
    m_manager = std::make_unique<ConditionalOrderManager>(m_host);
    m_basket.bid = 400.10;
    m_basket.ask = 400.30;
  }
  void TearDown() override {
    m_manager.reset();
    plat::SetLoop(nullptr);
  }
  static NewOrderRequest Request(const char *side, int32_t quantity) {
    NewOrderRequest request;
    request.SetSymbol("SPY");
    request.SetSideText(side);
    request.SetQuantity(quantity);
    request.SetRoute("ARCA");
    request.SetTrader("TR");
    request.SetStation("S1");
    request.SetCustomer("ACC1");
    request.SetTimeInForce("DAY");
    request.SetBranch("BR1");
    return request;
  }

  dov::ScopedBugOut m_log;
  plat::FakeClock m_clock;
  plat::ScopedClock m_scopedClock{m_clock};
  plat::ManualLoop m_loop{m_clock};
  FakeFloatingOrderHost m_host;
  std::unique_ptr<ConditionalOrderManager> m_manager;
  FixedIndexValues m_basket;
  bool m_managerUp = true;
  DocumentStreamingFloatingOrders m_orders{[this] { return m_managerUp ? m_manager.get() : nullptr; }};
};

// Each order works at the basket's value less (buy) or plus (sell) its own
// offset, in its own size, until an acknowledged order works at a limit.
TEST_F(StreamingFloatingOrdersTest, EachOrderShowsItsPriceAndSize) {
  const std::string bid = m_orders.AddFloatingOrder(Request("BUY", 500), m_basket, 0.05);
  const std::string offer = m_orders.AddFloatingOrder(Request("SL", 600), m_basket, 0.07);
  ASSERT_FALSE(bid.empty());
  ASSERT_FALSE(offer.empty());
  ASSERT_NE(bid, offer);
  std::optional<StreamingFloatingOrderFigures> figures = m_orders.FindOrder(bid);
  ASSERT_TRUE(figures);
  EXPECT_NEAR(figures->price, 400.05, 1e-9);
  EXPECT_EQ(figures->size, 500);
  figures = m_orders.FindOrder(offer);
  ASSERT_TRUE(figures);
  EXPECT_NEAR(figures->price, 400.37, 1e-9);
  EXPECT_EQ(figures->size, 600);
  // Each went to the router at once at its price.
  ASSERT_EQ(m_host.services.sentOrders.size(), 2u);
  EXPECT_DOUBLE_EQ(m_host.services.sentOrders[0].GetLimitPrice(), 400.05);
  EXPECT_DOUBLE_EQ(m_host.services.sentOrders[1].GetLimitPrice(), 400.37);

  // The router's acknowledgement: the buy works at its limit from now on.
  OrderData record;
  record.symbol = "SPY";
  record.branch = "BR1";
  record.sequence = 7;
  record.quantity = 500;
  record.priceText = "400.04";
  record.customerExtra = m_host.services.sentOrders[0].GetOtherItems();
  record.instrument = 'S';
  record.time = 93000;
  DotOrderImpl working(&record);
  m_host.services.orders[working.GetOrderKey()] = &working;
  m_manager->OnOrderUpdate(&working, kOrderAcknowledged, "");
  m_basket.bid = 401;
  figures = m_orders.FindOrder(bid);
  ASSERT_TRUE(figures);
  EXPECT_DOUBLE_EQ(figures->price, 400.04);
}

TEST_F(StreamingFloatingOrdersTest, CancelStopsTheOrderAndUnknownKeysDoNothing) {
  const std::string bid = m_orders.AddFloatingOrder(Request("BUY", 500), m_basket, 0.05);
  ASSERT_FALSE(bid.empty());
  m_orders.CancelOrder(bid);
  std::string text;
  EXPECT_EQ(m_manager->FindOrder(bid)->GetState(&text), kCoCancelPending) << text;
  m_orders.CancelOrder("no such key");
  EXPECT_FALSE(m_orders.FindOrder("no such key"));
}

// The manager keeps a cancelled order for the day, its quote's basket goes
// with the last desk: what the manager does with the order afterwards
// (ticks, the day's end) never reaches the basket.
TEST_F(StreamingFloatingOrdersTest, ACancelledOrderOutlivesTheBasketItWasPricedFrom) {
  auto basket = std::make_unique<FixedIndexValues>();
  basket->bid = 400.10;
  const std::string bid = m_orders.AddFloatingOrder(Request("BUY", 500), *basket, 0.05);
  ASSERT_FALSE(bid.empty());
  m_orders.CancelOrder(bid);
  basket.reset();
  m_loop.AdvanceMs(5'000);
  const std::optional<StreamingFloatingOrderFigures> figures = m_orders.FindOrder(bid);
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->price, 0);
  EXPECT_EQ(figures->size, 500);
  m_manager.reset();
}

// The manager comes and goes with its module: without one nothing is made,
// cancelled or found.
TEST_F(StreamingFloatingOrdersTest, WithoutAManagerNothingIsMade) {
  const std::string bid = m_orders.AddFloatingOrder(Request("BUY", 500), m_basket, 0.05);
  m_managerUp = false;
  EXPECT_EQ(m_orders.AddFloatingOrder(Request("BUY", 500), m_basket, 0.05), "");
  m_orders.CancelOrder(bid);
  EXPECT_FALSE(m_orders.FindOrder(bid));
  m_managerUp = true;
  EXPECT_EQ(m_manager->FindOrder(bid)->GetState(nullptr), kCoActive);
  EXPECT_EQ(m_host.services.sentOrders.size(), 1u);
}

// ---- the desk's host

class DeskHostTest : public ::testing::Test {
protected:
  DotOrder &Order(const char *branch, const char *account, const char *side, int32_t executed, const char *u) {
    auto &made = m_records.emplace_back(std::make_unique<OrderData>());
    made->branch = branch;
    made->sequence = static_cast<int32_t>(m_records.size());
    made->account = account;
    made->sideWord = side;
    made->symbol = "IBM";
    made->quantity = 1000;
    made->executed = executed;
    made->itemU = u;
    return *m_orders.emplace_back(std::make_unique<DotOrderImpl>(made.get()));
  }

  StreamingDeskStation m_station;
  DocumentStreamingQuotesDeskHost m_host{m_station};
  FakeStreamingQuoteHost m_quotes;
  FakeWindowOpener m_windows;
  std::vector<std::unique_ptr<OrderData>> m_records;
  std::vector<std::unique_ptr<DotOrderImpl>> m_orders;
};

// A station that answers nothing leaves the desk with nothing: no routes,
// no customers, not connected, no rate, the settings' defaults.
TEST_F(DeskHostTest, AnEmptyStationAnswersNone) {
  EXPECT_TRUE(m_host.GetRouteNames().empty());
  EXPECT_TRUE(m_host.GetCustomerChoices().empty());
  EXPECT_TRUE(m_host.GetMasterAccounts().empty());
  EXPECT_EQ(m_host.GetDefaultCustomerForSymbol("SPY"), "");
  EXPECT_FALSE(m_host.IsRouterConnected());
  EXPECT_EQ(m_host.ResolveDestination("ARCA", "SPY"), "");
  EXPECT_EQ(m_host.GetCurrencyConversionRate("USD", "EUR"), 0);
  EXPECT_TRUE(m_host.GetPositionEntries("ACC1", "IBM").empty());
  EXPECT_EQ(m_host.GetIniInt("StreamingQuotes", "ShowAdjusted", 7), 7);
  m_host.WriteIniInt("StreamingQuotes", "ShowAdjusted", 1);
  m_host.OpenStockPointNClick("SPY");
  m_host.OpenTemplateManager(5);
}

TEST_F(DeskHostTest, AnswersFromTheStation) {
  std::vector<std::string> resolved;
  m_station.routeNames = [] { return std::vector<std::string>{"ARCA", "", "ARCAQTS (MM)"}; };
  m_station.defaultCustomer = [] { return std::string("HOUSE"); };
  m_station.resolveDestination = [&](const std::string &route, const std::string &symbol, bool basket) {
    resolved.push_back(route + " " + symbol + (basket ? " basket" : " plain"));
    return route + "-Q";
  };
  m_station.quoteHost = [this] { return &m_quotes; };
  m_station.windows = [this] { return &m_windows; };
  EXPECT_EQ(m_host.GetRouteNames(), (std::vector<std::string>{"ARCA", "", "ARCAQTS (MM)"}));
  // Without overrides a symbol's default customer is the default.
  EXPECT_EQ(m_host.GetDefaultCustomerForSymbol("SPY"), "HOUSE");
  // The quote's orders go to the route as plain orders.
  EXPECT_EQ(m_host.ResolveDestination("ARCA", "SPY"), "ARCA-Q");
  EXPECT_EQ(resolved, (std::vector<std::string>{"ARCA SPY plain"}));
  m_quotes.ini[{"StreamingQuotes", "ShowAdjusted"}] = 1;
  EXPECT_EQ(m_host.GetIniInt("StreamingQuotes", "ShowAdjusted", 0), 1);
  m_host.WriteIniInt("Basket", "DecimalPlaces", 3);
  EXPECT_EQ(m_quotes.ini[(std::pair<std::string, std::string>{"Basket", "DecimalPlaces"})], 3);
  m_host.OpenStockPointNClick("SPY");
  m_host.OpenTemplateManager(5);
  EXPECT_EQ(m_windows.opened,
            (std::vector<std::pair<std::string, std::string>>{{"PointNClick", "SPY"}, {"StreamingQuoteManager", ""}}));
}

// Each order of the position is one entry: its own branch and account, its
// side, the shares it executed and the basket it belongs to by its "U" item.
TEST_F(DeskHostTest, PositionEntriesAreTheOrdersOfThePosition) {
  m_station.quoteHost = [this] { return &m_quotes; };
  m_quotes.positions[{"ACC1", "IBM"}] = {&Order("NY", "ACC1", "BUY", 300, "SPY"), &Order("LN", "ACC1", "SL", 100, ""),
                                         &Order("NY", "ACC1", "SSHRT", 0, "QQQ")};
  const std::vector<DeskPositionEntry> entries = m_host.GetPositionEntries("ACC1", "IBM");
  ASSERT_EQ(entries.size(), 3u);
  const struct {
    const char *branch;
    bool buy;
    int32_t quantity;
    const char *reference;
  } expected[] = {{"NY", true, 300, "SPY"}, {"LN", false, 100, ""}, {"NY", false, 0, "QQQ"}};
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].branch, expected[i].branch);
    EXPECT_EQ(entries[i].account, "ACC1");
    EXPECT_EQ(entries[i].buy, expected[i].buy);
    EXPECT_EQ(entries[i].quantity, expected[i].quantity);
    EXPECT_EQ(entries[i].basketReference, expected[i].reference);
  }
  EXPECT_TRUE(m_host.GetPositionEntries("ACC2", "IBM").empty());
}

// ---- the basket order box's station

class ScriptedBatchCredit final : public BatchCreditChecker {
public:
  bool IsServerConnected() const override { return connected; }
  std::optional<uint32_t> GetAccountCheckFlags(const std::string &account) const override {
    if (account == "FLAGGED")
      return 0x10;
    return std::nullopt;
  }
  uint32_t GetDefaultCheckFlags() const override { return 0x3; }
  int CheckOrders(const dov::CreditCheckBatch &, dov::CreditCheckResult &, std::string &text, uint32_t flags) override {
    checkedFlags.push_back(flags);
    if (fail)
      throw std::runtime_error("server gone");
    text = "over the limit";
    return code;
  }
  bool connected = true;
  bool fail = false;
  int code = 1;
  std::vector<uint32_t> checkedFlags;
};

class BasketOrderStationTest : public ::testing::Test {
protected:
  dov::ScopedBugOut m_log;
  StreamingDeskStation m_station;
  BasketOrderStationParts m_parts;
  DocumentBasketOrderStation m_box{m_station, m_parts};
  ScriptedBatchCredit m_server;
  FakeWindowOpener m_windows;
};

// The server check runs only while the server is up, with the account's own
// flags or the defaults; a check that throws is a refusal.
TEST_F(BasketOrderStationTest, ServerCheckWhileTheServerIsUp) {
  dov::CreditCheckBatch batch;
  batch.AddOrder("BUY", 100, "IBM", 20, "ACC1");
  EXPECT_FALSE(m_box.CheckOrdersOnServer(batch, "ACC1"));
  m_parts.serverCredit = [this] { return &m_server; };
  m_server.connected = false;
  EXPECT_FALSE(m_box.CheckOrdersOnServer(batch, "ACC1"));
  m_server.connected = true;
  m_server.code = -1;
  std::optional<BasketServerCreditAnswer> answer = m_box.CheckOrdersOnServer(batch, "ACC1");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->code, -1);
  EXPECT_EQ(answer->text, "over the limit");
  ASSERT_TRUE(m_box.CheckOrdersOnServer(batch, "FLAGGED"));
  m_server.fail = true;
  answer = m_box.CheckOrdersOnServer(batch, "ACC1");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->code, 0);
  EXPECT_EQ(answer->text, "no answer from the credit-limit server");
  EXPECT_EQ(m_server.checkedFlags, (std::vector<uint32_t>{0x3, 0x10, 0x3}));
}

TEST_F(BasketOrderStationTest, SendsThroughTheDocument) {
  std::vector<std::string> resolved;
  std::vector<NoticeArgs> notices;
  m_station.resolveDestination = [&](const std::string &route, const std::string &symbol, bool basket) {
    resolved.push_back(route + " " + symbol + (basket ? " basket" : " plain"));
    return std::string("BSKT");
  };
  m_parts.sendNotice = [&](const NoticeArgs &notice) { notices.push_back(notice); };
  m_station.windows = [this] { return &m_windows; };
  // A line of a basket goes to the route as a basket's line.
  EXPECT_EQ(m_box.ResolveDestination("DEFAULT", "IBM"), "BSKT");
  EXPECT_EQ(resolved, (std::vector<std::string>{"DEFAULT IBM basket"}));
  m_box.SendNotice("Tarv6 (QEL) BASKET Credit Check Error: no.", 1, "NY", "ST1", "ACC1");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text, "Tarv6 (QEL) BASKET Credit Check Error: no.");
  EXPECT_EQ(notices[0].errorLevel, 1);
  EXPECT_EQ(notices[0].branch, "NY");
  EXPECT_EQ(notices[0].station, "ST1");
  EXPECT_EQ(notices[0].customer, "ACC1");
  EXPECT_TRUE(m_box.OpenStockOrderBar("Sell", "IBM", 300, "ACC1", "SPY"));
  EXPECT_EQ(m_windows.orderBars, (std::vector<StockOrderBarFill>{{"Sell", "IBM", 300, "ACC1", "SPY"}}));
}

// Without the document's parts nothing is sent, checked or kept.
TEST_F(BasketOrderStationTest, AnEmptyStationSendsNothing) {
  NewOrderRequest request;
  EXPECT_FALSE(m_box.SendNewOrder(request, "NYSE"));
  EXPECT_FALSE(m_box.FindOrAddKtwCustomer("ACC1"));
  EXPECT_EQ(m_box.FindOrAddSecurity("IBM"), nullptr);
  dov::CreditCheckBatch batch;
  EXPECT_EQ(m_box.CheckCreditLimit("ACC1", batch).code, 0);
  EXPECT_FALSE(m_box.IsEstablishingTrade("ACC1", "BUY", 100, "IBM"));
  EXPECT_FALSE(m_box.OpenStockOrderBar("Buy", "IBM", 100, "ACC1", "SPY"));
  const StreamingBasketOrderSettings settings = m_box.GetSettings();
  EXPECT_EQ(settings.warnAboveQuantity, 20);
  EXPECT_TRUE(settings.confirmBasket);
  m_parts.findOrAddCustomer = [](const std::string &) { return BasketOrderCustomer{.capacity = 'P'}; };
  EXPECT_FALSE(m_box.FindOrAddKtwCustomer(""));
  EXPECT_EQ(m_box.FindOrAddKtwCustomer("ACC1")->capacity, 'P');
}

} // namespace
} // namespace qel
