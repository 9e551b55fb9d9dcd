/*
 * Drives trailing stops and stop orders through a real ConditionalOrderManager with a fake host, a
 * fake trading side and a hand-run loop. A test sets a last trade, adds stops by request, then
 * feeds prices: each change is posted by the security, delivered when the loop runs, and may end
 * in an entry in m_trading.sent. The tests read that list, the order states and the echoes in
 * m_host.sent. The last trade must be set before a stop is added, since a trailing stop takes its
 * first benchmark from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/COStopOrder.h"
#include "app/orders/conditional/COTrailingStop.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/testing/FakeConditionalOrderHost.h"
#include "app/orders/conditional/testing/FakeConditionalOrderTrading.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {

namespace {

// Holds the trading side as a plain pointer that is null until SetUp fills it, so a test can take
// it away again and see the Add operations refuse.
class StopsHost : public FakeConditionalOrderHost {
public:
  ConditionalOrderTrading *GetTrading() override { return trading; }
  ConditionalOrderTrading *trading = nullptr;
};

// Fills in what a caller supplies and no more. Station, trader, deliver-to and capacity stay unset
// here, so a test that finds them on a sent order knows they were added on the way.
NewOrderRequest StockRequest(const std::string &side, int32_t quantity, const char *price = "MKT") {
  NewOrderRequest request;
  request.SetSymbol("IBM");
  request.SetSideText(side);
  request.SetQuantity(quantity);
  request.SetPriceText(price);
  request.SetCustomer("ACCT1");
  request.SetBranch("BR1");
  request.SetTimeInForce("DAY");
  request.SetRoute("DEFAULT");
  return request;
}

// Prices reach the stops as the real ones do: the security posts 0x802A to
// the manager's hidden window and the loop delivers it.
class ConditionalOrderStopsTest : public ::testing::Test {
protected:
  // The loop is set before the manager is made. The one security is entered twice, with the host
  // under its index 7 and with the trading side under its symbol; a stop cannot be made without
  // the second entry.
  void SetUp() override {
    plat::SetLoop(&m_loop);
    m_host.trading = &m_trading;
    m_ibm.index = 7;
    m_host.securities[7] = &m_ibm;
    m_trading.securities["IBM"] = &m_ibm;
    m_manager = std::make_unique<ConditionalOrderManager>(m_host);
  }
  // The manager goes while the loop is still set and while the host and trading side it refers to
  // still exist.
  void TearDown() override {
    m_manager.reset();
    plat::SetLoop(nullptr);
  }
  // OnChange alone reaches no stop; RunPending delivers what it posted, so by the return the stops
  // have acted on the price.
  void Price(double last) {
    m_ibm.lastTrade = last;
    m_ibm.OnChange();
    m_loop.RunPending();
  }
  // The index of the price at which the order fired, -1 when none did.
  int FiredAt(const std::vector<double> &prices) {
    // Stops at the first price that adds to the sent list, leaving the rest undelivered: 51, 52,
    // 51.5, 51.0, 40 gives 3 and 40 is never priced. A failed send would count as well, since the
    // fake lists attempts.
    for (size_t i = 0; i < prices.size(); ++i) {
      const size_t before = m_trading.sent.size();
      Price(prices[i]);
      if (m_trading.sent.size() != before)
        return static_cast<int>(i);
    }
    return -1;
  }
  ConditionalOrder *Order(const std::string &key) { return m_manager->FindOrder(key); }

  dov::ScopedBugOut m_log;
  // Declaration order matters: the scoped clock and the loop take a reference to the clock, and
  // the manager comes last so that it is destroyed before everything it uses.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scopedClock{m_clock};
  plat::ManualLoop m_loop{m_clock};
  PricedTestSecurity m_ibm{"IBM"};
  FakeConditionalOrderTrading m_trading;
  StopsHost m_host;
  std::unique_ptr<ConditionalOrderManager> m_manager;
};

// A sell trails the highest price seen and a buy the lowest. With a buy at 10 percent made at 20,
// the trigger starts at 22; 19 lowers the benchmark and the trigger becomes 20.9, so 20.8 does
// nothing and 20.9 fires at index 2.
TEST_F(ConditionalOrderStopsTest, TrailingStopFiresOnceWhenThePriceComesBackByTheTrail) {
  const struct {
    const char *side;
    int type;
    double amount;
    double first; // the last trade when the stop is made
    std::vector<double> prices;
    int firedAt;
  } cases[] = {
      {"SL", kTrailFixed, 1.0, 50, {51, 52, 51.5, 51.0, 40}, 3},   // benchmark 52, fires at 52 - 1
      {"BUY", kTrailPercent, 10, 20, {19, 20.8, 20.9, 21, 30}, 2}, // 1.1 * 19 is 20.9 at the price's increment
      {"SL", kTrailPercent, 1.5, 10, {9.86, 9.85}, 1},             // 0.985 * 10 in doubles is above 9.85
      {"SL", kTrailPercent, 10, 50, {45}, 0},                      // equality fires
      {"SL", kTrailFixed, 1.0, 50, {60, 59.5, 59.0}, 2},           // a price that moves the benchmark never fires
      {"SL", kTrailNone, 1.0, 50, {10, 100, 1}, -1},               // no type, never
      {"SL", 5, 1.0, 50, {10, 100, 1}, -1},
      {"SL", kTrailFixed, 1.0, 0, {0, 10, 9.5, 9}, 3}, // no benchmark before the first trade
      {"BUY", kTrailFixed, 0.5, 30, {29, 29.4, 29.5}, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.side << " type " << c.type << " amount " << c.amount);
    // Set without OnChange, so nothing is delivered and the price serves purely as the starting
    // benchmark. The 10 percent sell made at 50 relies on this: its first delivered price, 45,
    // already fires.
    m_ibm.lastTrade = c.first;
    const size_t before = m_trading.sent.size();
    const std::string key = m_manager->AddTrailingStop(StockRequest(c.side, 300), "DEFAULT", c.type, c.amount);
    ASSERT_FALSE(key.empty());
    const int fired = FiredAt(c.prices);
    EXPECT_EQ(fired, c.firedAt);
    // Once only, whatever follows.
    Price(c.first == 0 ? 1 : c.first * 3);
    // A high price followed by a very low one would set off a stop of either side again, so the
    // count below shows that a fired stop stays quiet.
    Price(0.01);
    EXPECT_EQ(m_trading.sent.size() - before, c.firedAt < 0 ? 0u : 1u);
    EXPECT_EQ(Order(key)->GetState(nullptr), c.firedAt < 0 ? kCoActive : kCoDone);
    Order(key)->CancelOrder(false); // the next case's prices are not this one's
  }
}

// A sell fires at or below its stop and a buy at or above it. What sets it off is a change notice,
// not a different price: the sell at 40 made at 39 fires when 39 is delivered again.
TEST_F(ConditionalOrderStopsTest, StopOrderFiresOnceAtOrPastTheStop) {
  const struct {
    const char *side;
    double stop;
    double first;
    std::vector<double> prices;
    int firedAt;
  } cases[] = {
      {"SL", 40, 41, {40.01, 40}, 1},
      {"SL", 40, 39, {39}, 0}, // past the stop when made: fires on the first change, not before
      {"BUY", 40, 39, {39.99, 40}, 1},
      {"BUY", 40, 39, {0, 45}, 1}, // no trade is no price
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.side << " stop " << c.stop);
    m_ibm.lastTrade = c.first;
    const size_t before = m_trading.sent.size();
    const std::string key = m_manager->AddStopOrder(StockRequest(c.side, 200), "DEFAULT", c.stop);
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(m_trading.sent.size(), before) << "never at creation";
    EXPECT_EQ(FiredAt(c.prices), c.firedAt);
    // Exactly the stop price meets the condition for both sides, so a stop that could fire twice
    // would do so here.
    Price(c.stop);
    EXPECT_EQ(m_trading.sent.size() - before, 1u);
    Order(key)->CancelOrder(false);
  }
}

TEST_F(ConditionalOrderStopsTest, TheFiredOrderIsTheTradersWithTheDocumentsRouteAndCustomer) {
  m_ibm.lastTrade = 50;
  NewOrderRequest limit = StockRequest("SL", 200, "39.5");
  const std::string stop = m_manager->AddStopOrder(limit, "DEFAULT", 40);
  const std::string trailing = m_manager->AddTrailingStop(StockRequest("SSHRT", 300, "41"), "FAST", kTrailFixed, 1);
  ASSERT_FALSE(stop.empty());
  ASSERT_FALSE(trailing.empty());
  // 39 is below the stop at 40 and below the trailing trigger of 50 - 1 = 49; the short sale
  // trails like a sell.
  Price(39); // both fire on the one change, one after the other

  ASSERT_EQ(m_trading.sent.size(), 2u);
  // The stop order keeps its limit price, written with two decimals, while the trailing stop goes
  // out at market although its request said 41.
  const struct {
    const char *side;
    int32_t quantity;
    const char *price;
  } expected[] = {{"SL", 200, "39.50"}, {"SSHRT", 300, "MKT"}};
  // The manager keeps the orders by key; the stop order was made first.
  for (size_t i = 0; i < 2; ++i) {
    NewOrderRequest &sent = m_trading.sent[i].request;
    SCOPED_TRACE(sent.GetSideText());
    EXPECT_EQ(sent.GetSideText(), expected[i].side);
    EXPECT_EQ(sent.GetQuantity(), expected[i].quantity);
    EXPECT_EQ(sent.GetPriceText(), expected[i].price);
    EXPECT_EQ(sent.GetSymbol(), "IBM");
    EXPECT_EQ(sent.GetCustomer(), "ACCT1");
    EXPECT_EQ(sent.GetBranch(), "BR1");
    EXPECT_EQ(sent.GetTimeInForce(), "DAY");
    EXPECT_EQ(sent.GetStation(), "S1");
    EXPECT_EQ(std::string(sent.Fields().trader), "TRD");
    EXPECT_EQ(std::string(sent.Fields().deliverTo), "DLV");
    EXPECT_EQ(sent.Fields().capacity, 'A');
    EXPECT_EQ(sent.GetRoute(), "NYSEDEST");
    EXPECT_EQ(m_trading.sent[i].destination, "NYSEDEST");
    // The group item names the stop, as its echo's "Grp" does.
    const std::string &key = i == 0 ? stop : trailing;
    // A key is the station, a dash and the group, such as S1-GAAA, and the sent order carries the
    // group part.
    EXPECT_EQ(sent.GetPingID(), Order(key)->GetEchoAttributes().at("Grp"));
    EXPECT_TRUE(key.ends_with("-" + sent.GetPingID())) << key;
  }
  EXPECT_EQ(m_trading.resolved, (std::vector<std::string>{"DEFAULT|IBM|stock", "FAST|IBM|stock"}));
  EXPECT_EQ(limit.GetPriceText(), "39.50") << "the caller keeps its request";
}

TEST_F(ConditionalOrderStopsTest, WithTheFeedDownNothingFiresAndTheBenchmarkStays) {
  m_ibm.lastTrade = 50;
  const std::string trailing = m_manager->AddTrailingStop(StockRequest("SL", 100), "DEFAULT", kTrailFixed, 1);
  const std::string stop = m_manager->AddStopOrder(StockRequest("SL", 100), "DEFAULT", 45);
  auto *trail = dynamic_cast<COTrailingStop *>(Order(trailing));
  ASSERT_NE(trail, nullptr);

  // Had the 60 counted, the benchmark would be 60 and the trigger 59; both must still stand at 50
  // and 49 after the three prices.
  m_trading.stockFeedUp = false;
  for (const double price : {60.0, 40.0, 30.0})
    Price(price);
  EXPECT_TRUE(m_trading.sent.empty());
  EXPECT_EQ(trail->GetBenchmark(), 50);
  EXPECT_EQ(trail->GetTriggerPrice(), 49) << "the blotter's reading does not move it either";

  // An option's prices count by the option feed.
  PricedTestSecurity call("IBM_CALL", true);
  call.index = 8;
  m_host.securities[8] = &call;
  NewOrderRequest option = StockRequest("SL", 5);
  option.SetCall(1);
  option.SetMaturity(19, 1, 2027);
  option.SetStrike(150);
  // Entered under the key built from the option's terms, because the plain symbol already leads to
  // the stock.
  m_trading.securities[option.GetSecurityKey(nullptr)] = &call;
  call.lastTrade = 3;
  ASSERT_FALSE(m_manager->AddStopOrder(option, "DEFAULT", 2).empty());
  m_trading.optionFeedUp = false;
  // 1 is past the sell stop at 2, so the feed being down is all that holds this order back.
  call.lastTrade = 1;
  call.OnChange();
  m_loop.RunPending();
  EXPECT_TRUE(m_trading.sent.empty());

  m_trading.stockFeedUp = true;
  m_trading.optionFeedUp = true;
  // The call's last trade is still 1, so a bare notice is enough to fire it. It is queued here and
  // delivered by the Price call below, ahead of the stock's change; 44 then passes both 49 and 45.
  call.OnChange();
  Price(44);
  EXPECT_EQ(m_trading.sent.size(), 3u) << "each fires once the feed is back";
  EXPECT_EQ(Order(stop)->GetState(nullptr), kCoDone);
  // The option stop was added last but fired first, so finding it at the front shows that the
  // route is resolved at firing, not when the stop is made.
  EXPECT_EQ(m_trading.resolved.front(), "DEFAULT|IBM|option");
}

// A failed stop is finished as far as firing goes, yet it still counts as live, unlike a done or
// cancelled one.
TEST_F(ConditionalOrderStopsTest, AFailedSendIsFinalAndStillWarnsAtExit) {
  m_trading.sendSucceeds = false;
  m_ibm.lastTrade = 50;
  const std::string key = m_manager->AddStopOrder(StockRequest("SL", 100), "DEFAULT", 45);
  Price(44);
  Price(43);
  EXPECT_EQ(m_trading.sent.size(), 1u) << "no retry";
  std::string text;
  EXPECT_EQ(Order(key)->GetState(&text), kCoFailed);
  EXPECT_EQ(text, "Failed to send order");
  EXPECT_TRUE(m_manager->HasLiveOrders());
  EXPECT_TRUE(m_ibm.Listeners().empty()) << "the price watch goes once fired";
}

TEST_F(ConditionalOrderStopsTest, NothingIsMadeWithoutTheGateATradingSideOrASecurity) {
  const NewOrderRequest request = StockRequest("SL", 100);
  m_host.gateOpen = false;
  EXPECT_EQ(m_manager->AddTrailingStop(request, "DEFAULT", kTrailFixed, 1), "");
  EXPECT_EQ(m_manager->AddStopOrder(request, "DEFAULT", 40), "");
  m_host.gateOpen = true;
  m_host.trading = nullptr;
  EXPECT_EQ(m_manager->AddStopOrder(request, "DEFAULT", 40), "");
  m_host.trading = &m_trading;
  // With the gate open and a trading side present, the stop object does get built and is dropped
  // for want of a security, so the checks below also look for leftovers.
  m_trading.securities.clear();
  EXPECT_EQ(m_manager->AddTrailingStop(request, "DEFAULT", kTrailFixed, 1), "");
  EXPECT_TRUE(m_manager->Orders().empty());
  EXPECT_TRUE(m_host.blotter.rows.empty());
  EXPECT_TRUE(m_host.sent.empty()) << "no echo either";
}

TEST_F(ConditionalOrderStopsTest, EchoesAreWrittenAttributeForAttribute) {
  m_ibm.lastTrade = 50;
  const std::string trailing = m_manager->AddTrailingStop(StockRequest("SL", 300), "DEFAULT", kTrailPercent, 2);
  NewOrderRequest closing = StockRequest("BUY", 100, "MKT");
  // The echo writes this character as its code, 67 for C, and 0 when it was not set.
  closing.SetOpenClose('C');
  const std::string stop = m_manager->AddStopOrder(closing, "FAST", 1234.5);
  ASSERT_EQ(trailing, "S1-GAAA");
  ASSERT_EQ(stop, "S1-GAAB");
  ASSERT_EQ(m_host.sent.size(), 2u);
  EXPECT_EQ(m_host.sent[0].destination, "ECHO");
  EXPECT_EQ(m_host.sent[0].type, 'X');
  EXPECT_EQ(
      m_host.sent[0].text,
      "<Conditional Acct=\"ACCT1\" Br=\"BR1\" Grp=\"GAAA\" OpenClose=\"0\" Quant=\"300\" Route=\"DEFAULT\" "
      "Sd=\"SL\" Sta=\"S1\" SubTy=\"Percent\" Sym=\"IBM\" TIF=\"DAY\" Tr=\"TRD\" Trigger=\"2.000000\" Ty=\"TS\" />");
  // Attributes come in alphabetical order. The stop price is written with a thousands separator
  // and six decimals, so 1234.5 becomes 1,234.500000.
  EXPECT_EQ(
      m_host.sent[1].text,
      "<Conditional Acct=\"ACCT1\" Br=\"BR1\" Grp=\"GAAB\" OpenClose=\"67\" OrderPx=\"MKT\" Quant=\"100\" "
      "Route=\"FAST\" Sd=\"BUY\" Sta=\"S1\" StopPx=\"1,234.500000\" Sym=\"IBM\" TIF=\"DAY\" Tr=\"TRD\" Ty=\"Stop\" />");
  EXPECT_EQ(m_host.blotter.rows.size(), 2u);

  // The echo coming back finds its order by Sta and Grp.
  dov::RouterMessageHeader header;
  // The header's year has two digits: 26, 1 and 5 give the order date 20260105.
  header.year = 26;
  header.month = 1;
  header.day = 5;
  EXPECT_EQ(m_manager->ReadEchoMessage(m_host.sent[1].text, &header), 0);
  EXPECT_EQ(Order(stop)->GetDateYyyymmdd(), 20260105);
}

TEST_F(ConditionalOrderStopsTest, CancelAsksOnlyAnActiveStop) {
  m_ibm.lastTrade = 50;
  const std::string trailing = m_manager->AddTrailingStop(StockRequest("SL", 100), "DEFAULT", kTrailFixed, 1);
  const std::string stop = m_manager->AddStopOrder(StockRequest("SL", 100), "DEFAULT", 45);

  // A refused question leaves the stop active, so the second attempt asks again; that is why the
  // same text is expected twice.
  m_trading.answerYes = false;
  EXPECT_FALSE(m_manager->CancelOrder(trailing, true));
  EXPECT_EQ(Order(trailing)->GetState(nullptr), kCoActive);
  m_trading.answerYes = true;
  EXPECT_TRUE(m_manager->CancelOrder(trailing, true));
  EXPECT_EQ(m_trading.questions, (std::vector<std::string>{"Are you sure you want to cancel this trailing stop?",
                                                           "Are you sure you want to cancel this trailing stop?"}));

  Price(40); // the stop order fires; the cancelled trailing stop does not
  EXPECT_EQ(m_trading.sent.size(), 1u);
  m_trading.questions.clear();
  // One stop is done and the other cancelled; both are turned down before any question is put.
  EXPECT_FALSE(m_manager->CancelOrder(stop, true));
  EXPECT_FALSE(m_manager->CancelOrder(trailing, true));
  EXPECT_TRUE(m_trading.questions.empty());
  EXPECT_FALSE(m_manager->HasLiveOrders());
}

TEST_F(ConditionalOrderStopsTest, APriceDuringASendWaitsAndFiresNothingTwice) {
  m_ibm.lastTrade = 50;
  ASSERT_FALSE(m_manager->AddTrailingStop(StockRequest("SL", 100), "DEFAULT", kTrailFixed, 1).empty());
  ASSERT_FALSE(m_manager->AddStopOrder(StockRequest("SL", 100), "DEFAULT", 49.5).empty());
  // The send shows a box: the loop runs and more prices come in.
  m_trading.onSend = [this] {
    m_ibm.lastTrade = 40;
    m_ibm.OnChange();
    m_loop.RunPending();
  };
  Price(49);
  m_trading.onSend = nullptr;
  Price(30);
  EXPECT_EQ(m_trading.sent.size(), 2u) << "each stop once";
}

TEST_F(ConditionalOrderStopsTest, ASendThatThrowsFailsTheStopAndFreesTheOthers) {
  m_ibm.lastTrade = 50;
  const std::string first = m_manager->AddStopOrder(StockRequest("SL", 100), "DEFAULT", 45);
  const std::string second = m_manager->AddStopOrder(StockRequest("SL", 100), "DEFAULT", 45);
  // Limits the throw to the first send, so the second stop, due at the same price, can show that
  // it is not blocked.
  bool thrown = false;
  m_trading.onSend = [&thrown] {
    if (!thrown) {
      thrown = true;
      throw std::runtime_error("socket gone");
    }
  };
  Price(44);
  std::string text;
  EXPECT_EQ(Order(first)->GetState(&text), kCoFailed);
  EXPECT_EQ(text, "Failed to send order");
  EXPECT_EQ(Order(second)->GetState(nullptr), kCoDone) << "the next stop order still sends";
  Price(43);
  // The two are the attempt that threw, which the fake had already listed, and the second order's
  // send.
  EXPECT_EQ(m_trading.sent.size(), 2u) << "no second try of the first";
}

} // namespace

} // namespace qel
