#include "app/tools/strategy/Strategy_VWAP.h"

#include <array>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/securities/StockSecurity.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/testing/VwapStrategyTest.h"

namespace qel {
namespace {

using testing_strategy::VwapStrategyTest;
using VwapOrdersSettings = std::map<std::string, std::string>;

// The recording sender, but a re-price files the replacing child as the
// parent-order manager does (unless refused).
class VwapOrdersRepricingSender : public testing_strategy::RecordingChildSender {
public:
  SlaveOrder *ChangeOrderPrice(SlaveOrder &child, double price) override {
    RecordingChildSender::ChangeOrderPrice(child, price);
    if (refuseReprices || child.GetMaster() == nullptr)
      return nullptr;
    SlaveOrder *next = child.GetMaster()->AddSlave(
        std::make_unique<SlaveOrder>(child.GetLeavesQuantity(), child.GetMaster(), child.GetStrategyKey()));
    next->SetReplaces(&child);
    child.SetReplacedBy(next);
    return next;
  }
  bool refuseReprices = false;
};

// The fixture's parent with a stock security over its quote record, so that
// prices read a bid, an ask and a last price.
class VwapOrdersTest : public VwapStrategyTest {
protected:
  VwapOrdersTest() {
    m_parent.SetManager(&m_repricer);
    m_sellerOrder.order.SetPriceText("10.00");
    m_seller.SetOrder(&m_sellerOrder.order);
    m_seller.SetManager(&m_repricer);
    m_security.SetStockRecord(&m_quote);
    m_host.securities["IBM"] = &m_security;
    Quote("{vBp=9.99|vAp=10.01|vLp=10|vBz=5|vAz=5|}");
  }

  ~VwapOrdersTest() override {
    // The strategies go before the selling parent they may be bound to.
    m_manager.DestroyMembers();
  }

  // A running strategy of that parent (its side is the parent's);
  // randomized prices are off unless the settings turn them on.
  Strategy_VWAP &MakeFor(MasterOrder &parent, VwapOrdersSettings settings) {
    settings.emplace("RandomizePriceCentsBelow", "-1");
    settings.emplace("Price_Mkt_Based_or_Pegged", "1");
    Strategy_VWAP &strategy = Make(settings, &parent);
    EXPECT_EQ(strategy.m_run.m_Side, parent.GetSide()[0]);
    strategy.m_State = Strategy::kRunning;
    return strategy;
  }
  Strategy_VWAP &MakeBuyer(VwapOrdersSettings settings) { return MakeFor(m_parent, std::move(settings)); }

  // Sends a child of that size and has the router acknowledge it at that
  // price text. The acknowledgement carries the price text from the start,
  // as the router's does: a child reads its price once and keeps it.
  SlaveOrder &WorkingChild(Strategy_VWAP &strategy, int32_t quantity, const char *priceText,
                           const char *route = nullptr) {
    MasterOrder &parent = *strategy.GetMasterOrder();
    SlaveOrder *child = strategy.SendNewOrder(parent, quantity, priceText, route, nullptr, nullptr, false, nullptr);
    EXPECT_NE(child, nullptr);
    m_childOrders.push_back(std::make_unique<testing_strategy::RouterOrder>(
        child->GetQuantity(), "Y-" + child->GetName(), parent.GetSide().c_str()));
    DotOrderImpl &order = m_childOrders.back()->order;
    order.SetPriceText(priceText);
    if (route != nullptr)
      child->SetRoute(route);
    child->OnOrderUpdate(order);
    return *child;
  }

  bool CommentaryHas(const Strategy &strategy, const std::string &text) const {
    return std::any_of(strategy.GetCommentary().begin(), strategy.GetCommentary().end(),
                       [&](const std::string &line) { return line.find(text) != std::string::npos; });
  }

  StockSecurity m_security{"IBM", nullptr};
  // Stands in for the fixture's sender: it records the same.
  VwapOrdersRepricingSender m_repricer;
  // A selling parent of 5,000 over the same sender.
  testing_strategy::RouterOrder m_sellerOrder{5000, "", "SELL"};
  MasterOrder m_seller{"S1Q-BR-2", "IBM", "SELL"};
};

// --- cancels

TEST_F(VwapOrdersTest, RepeatedCancelsWaitLongerTheMoreTheChildWasAskedAbout) {
  Strategy_VWAP &strategy = MakeBuyer({});
  SlaveOrder &fresh = WorkingChild(strategy, 300, "9.95");
  EXPECT_EQ(strategy.CancelSlaveUnlessRecentlyCanceled(fresh), 300);
  ASSERT_EQ(m_repricer.cancelled.size(), 1u);

  // A second cancel within half an hour is not sent.
  Advance(1799);
  EXPECT_EQ(strategy.CancelSlaveUnlessRecentlyCanceled(fresh), -1);
  EXPECT_EQ(m_repricer.cancelled.size(), 1u);
  // After it the cancel goes out again and counts no new shares.
  Advance(1);
  EXPECT_EQ(strategy.CancelSlaveUnlessRecentlyCanceled(fresh), 0);
  EXPECT_EQ(m_repricer.cancelled.size(), 2u);

  // Eleven requests make the wait 15 x (121 + 8) = 1935 seconds.
  SlaveOrder &busy = WorkingChild(strategy, 200, "9.94");
  for (int i = 0; i < 10; ++i)
    busy.CountCancelRequest();
  EXPECT_EQ(strategy.CancelSlaveUnlessRecentlyCanceled(busy), 200);
  ASSERT_EQ(busy.GetCancelRequests(), 11);
  Advance(1934);
  EXPECT_EQ(strategy.CancelSlaveUnlessRecentlyCanceled(busy), -1);
  Advance(1);
  EXPECT_EQ(strategy.CancelSlaveUnlessRecentlyCanceled(busy), 0);
}

TEST_F(VwapOrdersTest, ACancelThatDidNotGoOutIsNotCountedAndMayBeAskedAgain) {
  Strategy_VWAP &strategy = MakeBuyer({});
  SlaveOrder &child = WorkingChild(strategy, 300, "9.95");
  m_repricer.refuseCancels = true;
  EXPECT_EQ(strategy.CancelSlaveUnlessRecentlyCanceled(child), -1);
  m_repricer.refuseCancels = false;
  EXPECT_EQ(strategy.CancelSlaveUnlessRecentlyCanceled(child), 300);
}

TEST_F(VwapOrdersTest, FarAwayCancelsTakeWholeChildrenFarthestFirst) {
  Strategy_VWAP &strategy = MakeBuyer({});
  WorkingChild(strategy, 100, "9.995"); // within a cent of 10.00: close enough
  SlaveOrder &oneCent = WorkingChild(strategy, 100, "9.99");
  EXPECT_EQ(strategy.CancelFarAwaySlaves(1000, 10.00), 100);
  EXPECT_EQ(m_repricer.cancelled, std::vector<std::string>{oneCent.GetName()});
  EXPECT_TRUE(CommentaryHas(strategy, "Cancel Slave " + oneCent.GetName() + ". cleanup away from the market orders."));
}

TEST_F(VwapOrdersTest, FarAwayCancelsNeverCancelPartOfAChild) {
  // Over by 300 with two children of 200: the farther goes, the other would
  // cancel more than is over.
  Strategy_VWAP &strategy = MakeBuyer({});
  SlaveOrder &near = WorkingChild(strategy, 200, "9.90");
  SlaveOrder &far = WorkingChild(strategy, 200, "9.80");
  // Neither an auction child nor a crossed one is ever picked.
  WorkingChild(strategy, 100, "MKT CLO");
  SlaveOrder &crossed = WorkingChild(strategy, 100, "9.70");
  crossed.GetOrder()->SetCustomerExtra("Z-C Y-" + crossed.GetName());
  EXPECT_EQ(strategy.CancelFarAwaySlaves(300, 0), 200);
  EXPECT_EQ(m_repricer.cancelled, std::vector<std::string>{far.GetName()});
  EXPECT_NE(near.GetName(), far.GetName());
}

TEST_F(VwapOrdersTest, OverDeploymentNeedsMoreWorkingThanRemains) {
  // The remaining quantity is not below 0 here: nothing is cancelled.
  Strategy_VWAP &strategy = MakeBuyer({});
  WorkingChild(strategy, 300, "9.95");
  EXPECT_FALSE(strategy.CheckForOverDeployment_CancelSlavesIfNecessary());
  EXPECT_TRUE(m_repricer.cancelled.empty());

  // 5,300 working for a parent of 5,000: over by 300. The farthest child of
  // 200 goes; the next 200 would cancel more than is over, and the rest too.
  SlaveOrder &far = WorkingChild(strategy, 200, "9.80");
  WorkingChild(strategy, 200, "9.85");
  WorkingChild(strategy, 4600, "9.96");
  ASSERT_EQ(strategy.GetRemainingQuantity(), -300);
  EXPECT_TRUE(strategy.CheckForOverDeployment_CancelSlavesIfNecessary());
  EXPECT_EQ(m_repricer.cancelled, std::vector<std::string>{far.GetName()});
  EXPECT_TRUE(m_trace.Has("Quantity is Over-Committed by 300 !!!!!  tried to CXL 300 but only was able to CXL 200"));
}

// --- sends

TEST_F(VwapOrdersTest, ChildPriceTexts) {
  struct Case {
    double price;
    bool atOpen;
    bool atClose;
    char subPenny;
    std::optional<std::string> text; // nullopt: nothing is sent
  };
  const Case cases[] = {{0, false, false, 'N', "MKT"},         {10.5, false, false, 'N', "10.50"},
                        {10, false, false, 'N', "10"},         {10.1234, false, false, 'Y', "10.1234"},
                        {10.12, false, false, 'Y', "10.12"},   {10.12, true, false, 'N', "MKT OPG"},
                        {10.12, false, true, 'N', "MKT CLO"},  {-0.01, false, false, 'N', std::nullopt},
                        {NAN, false, false, 'N', std::nullopt}};
  Strategy_VWAP &strategy = MakeBuyer({});
  for (const Case &c : cases) {
    m_repricer.sent.clear();
    strategy.m_run.m_SubPennyPricing = c.subPenny;
    SlaveOrder *child = strategy.SendAdditionalQuantity(100, c.price, c.atOpen, c.atClose);
    ASSERT_EQ(child != nullptr, c.text.has_value()) << c.price;
    if (c.text) {
      ASSERT_EQ(m_repricer.sent.size(), 1u);
      EXPECT_EQ(m_repricer.sent[0].priceText, *c.text);
    }
  }
  // No child of no shares.
  EXPECT_EQ(strategy.SendAdditionalQuantity(0, 10, false, false), nullptr);
}

TEST_F(VwapOrdersTest, DestinationsRotateToTheLeastLoaded) {
  Strategy_VWAP &strategy = MakeBuyer({});
  strategy.m_Destination = "A;B;C*;";
  WorkingChild(strategy, 200, "9.90", "A");
  m_repricer.sent.clear();

  ASSERT_NE(strategy.SendAdditionalQuantity(100, 9.95, false, false), nullptr);
  EXPECT_EQ(m_repricer.sent.back().route, "B");
  EXPECT_FALSE(m_repricer.sent.back().noRouteAway);
  EXPECT_EQ(strategy.m_secondSettings.m_DestinationRotationIndex, 2);
  // The starred entry carries no shares under its own text: it is least
  // loaded, sent without the star and kept on that market.
  ASSERT_NE(strategy.SendAdditionalQuantity(100, 9.95, false, false), nullptr);
  EXPECT_EQ(m_repricer.sent.back().route, "C");
  EXPECT_TRUE(m_repricer.sent.back().noRouteAway);
  EXPECT_EQ(strategy.m_secondSettings.m_DestinationRotationIndex, 0);
  // A and B now hold 200 and 100: C again, whatever the index says.
  ASSERT_NE(strategy.SendAdditionalQuantity(100, 9.95, false, false), nullptr);
  EXPECT_EQ(m_repricer.sent.back().route, "C");
  EXPECT_EQ(strategy.m_secondSettings.m_DestinationRotation, (std::vector<std::string>{"A", "B", "C*"}));
}

TEST_F(VwapOrdersTest, RemovingLiquidityListServesOnlyChildrenThatTakeTheQuote) {
  Strategy_VWAP &strategy = MakeBuyer({});
  strategy.m_secondSettings.Destinations4RemovingLiquidity = "TAKE;";
  m_host.bestExchangeRoute = "NYSE";
  // Passive: no Destination list, so the default route.
  ASSERT_NE(strategy.SendAdditionalQuantity(100, 10.00, false, false), nullptr);
  EXPECT_EQ(m_repricer.sent.back().route, "");
  // At the ask, and at market.
  ASSERT_NE(strategy.SendAdditionalQuantity(100, 10.01, false, false), nullptr);
  EXPECT_EQ(m_repricer.sent.back().route, "TAKE");
  ASSERT_NE(strategy.SendAdditionalQuantity(100, 0, false, false), nullptr);
  EXPECT_EQ(m_repricer.sent.back().route, "TAKE");

  // "BEST" is the exchange at the inside quote.
  strategy.m_secondSettings.m_DestinationRotation.clear();
  strategy.m_Destination = "best";
  ASSERT_NE(strategy.SendAdditionalQuantity(100, 10.00, false, false), nullptr);
  EXPECT_EQ(m_repricer.sent.back().route, "NYSE");
}

TEST_F(VwapOrdersTest, AuctionChildrenGoWhereTheAuctionIs) {
  Strategy_VWAP &strategy = MakeBuyer({});
  strategy.m_Destination = "A;B;";
  strategy.m_deployment.m_NasdaqOpeningDestination = "NSDQ-OPG";
  strategy.m_deployment.m_NasdaqClosingDestination = "NSDQ-CLO";
  ASSERT_NE(strategy.SendAdditionalQuantity(100, 0, true, false), nullptr);
  EXPECT_EQ(m_repricer.sent.back().route, "");
  m_host.nasdaq.insert("IBM");
  ASSERT_NE(strategy.SendAdditionalQuantity(100, 0, true, false), nullptr);
  EXPECT_EQ(m_repricer.sent.back().route, "NSDQ-OPG");
  ASSERT_NE(strategy.SendAdditionalQuantity(100, 0, false, true), nullptr);
  EXPECT_EQ(m_repricer.sent.back().route, "NSDQ-CLO");
  // Auction children are never the run's first intraday child.
  EXPECT_EQ(strategy.m_run.m_pFirstChildOfRun, nullptr);
  SlaveOrder *first = strategy.SendAdditionalQuantity(100, 9.95, false, false);
  EXPECT_EQ(strategy.m_run.m_pFirstChildOfRun, first);
}

TEST_F(VwapOrdersTest, DisplayAndMinimumQuantityFollowTheResolvedDestination) {
  struct Case {
    bool hidden;
    int32_t maxShow;
    const char *destination;
    std::optional<std::string> display;
    std::optional<std::string> minimum;
  };
  const Case cases[] = {
      {false, 0, "PLAIN", std::nullopt, std::nullopt},
      {false, 200, "PLAIN", "200", std::nullopt},
      {true, 0, "PING", "0", "500"},
      {true, 200, "PLAIN", "100", std::nullopt},
  };
  m_host.destinations["PING"] = "ROUTE-PING";
  m_host.pingRoutes.insert("ROUTE-PING");
  m_host.minQuantityRoutes.insert("ROUTE-PING");
  for (const Case &c : cases) {
    Strategy_VWAP &strategy = MakeBuyer({});
    strategy.m_secondSettings.HiddenOrder = c.hidden;
    strategy.m_secondSettings.MaxShowForSlaves = c.maxShow;
    strategy.m_secondSettings.MinQuantityForSlaves = 500;
    strategy.m_Destination = c.destination;
    ASSERT_NE(strategy.SendAdditionalQuantity(500, 9.95, false, false), nullptr);
    EXPECT_EQ(m_repricer.sent.back().maxShow, c.display) << c.destination;
    EXPECT_EQ(m_repricer.sent.back().minQuantity, c.minimum) << c.destination;
  }
}

TEST_F(VwapOrdersTest, AChildResolvesAsAChildOrderWhateverItsSide) {
  m_host.minQuantityRoutes.insert("PLAIN");
  MasterOrder shortSeller{"S1Q-BR-3", "IBM", "SSHRT"};
  shortSeller.SetManager(&m_repricer);
  for (MasterOrder *parent : {&m_parent, &m_seller, &shortSeller}) {
    Strategy_VWAP &strategy = MakeFor(*parent, {});
    strategy.m_secondSettings.MinQuantityForSlaves = 100;
    strategy.m_Destination = "PLAIN";
    m_host.resolvedFlags.clear();
    strategy.SendAdditionalQuantity(200, 9.95, false, false);
    ASSERT_EQ(m_host.resolvedFlags.size(), 1u) << parent->GetSide();
    // Option, basket, child, pair, spread: only the child flag.
    EXPECT_EQ(m_host.resolvedFlags[0], (std::array<bool, 5>{false, false, true, false, false})) << parent->GetSide();
  }
  m_manager.DestroyMembers();
}

TEST_F(VwapOrdersTest, ThirtyOneRefusedSendsInARowPauseTheStrategyOnce) {
  Strategy_VWAP &strategy = MakeBuyer({});
  m_repricer.refuse = true;
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(strategy.SendAdditionalQuantity(100, 9.95, false, false), nullptr);
  EXPECT_EQ(strategy.m_State, Strategy::kRunning);
  // A success in between starts the count again.
  m_repricer.refuse = false;
  ASSERT_NE(strategy.SendAdditionalQuantity(100, 9.95, false, false), nullptr);
  EXPECT_EQ(strategy.m_deployment.m_SendFailureCount, 0);
  m_repricer.refuse = true;
  for (int i = 0; i < 31; ++i)
    strategy.SendAdditionalQuantity(100, 9.95, false, false);
  EXPECT_EQ(strategy.m_State, Strategy::kPausedState);
  // The pause goes out as a state record too; the trader's notice is one.
  auto notices = [this] {
    std::vector<std::string> texts;
    for (const TypeXMessage &message : m_manager.GetTypeXQueue())
      if (message.name == "NOTICE")
        texts.push_back(message.text);
    return texts;
  };
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_NE(notices().front().find("ErrLvl=\"4\""), std::string::npos);
  ASSERT_EQ(m_host.errBoxes.size(), 1u);
  EXPECT_EQ(m_host.errBoxes[0].second, "!!! Strategy Failed to Send-New-Order !!!");
  // Paused already: no second notice.
  strategy.SendAdditionalQuantity(100, 9.95, false, false);
  EXPECT_EQ(notices().size(), 1u);
  EXPECT_EQ(m_host.errBoxes.size(), 1u);
}

// --- prices

TEST_F(VwapOrdersTest, ChildPricesByReferenceOffsetAndBounds) {
  struct Case {
    const char *name;
    VwapOrdersSettings settings;
    double limit;
    double price;
  };
  const Case cases[] = {
      {"bid", {{"Price_BidAskLastMid", "0"}}, 0, 9.99},
      {"ask", {{"Price_BidAskLastMid", "1"}}, 0, 10.01},
      {"last", {{"Price_BidAskLastMid", "2"}}, 0, 10.00},
      {"mid", {{"Price_BidAskLastMid", "3"}}, 0, 10.00},
      {"unknown reference", {{"Price_BidAskLastMid", "4"}}, 0, -1},
      {"market", {{"Price_Mkt_Based_or_Pegged", "0"}}, 0, 0},
      {"two cents more",
       {{"Price_BidAskLastMid", "0"}, {"Price_MoreOrLessAgressive", "M"}, {"Price_MoreOrLessAgressive_Cents", "2"}},
       0,
       10.01},
      {"never above the ask",
       {{"Price_BidAskLastMid", "1"}, {"Price_MoreOrLessAgressive", "U"}, {"Price_MoreOrLessAgressive_Cents", "5"}},
       0,
       10.01},
      {"a tick below the ask while not taking",
       {{"Price_BidAskLastMid", "1"}, {"AvoidRemovingLiquidity", "Y"}},
       0,
       10.00},
      {"the last is its own bound",
       {{"Price_BidAskLastMid", "2"}, {"Price_MoreOrLessAgressive", "M"}, {"Price_MoreOrLessAgressive_Cents", "5"}},
       0,
       10.05},
      {"less aggressive by a percent",
       {{"Price_BidAskLastMid", "0"}, {"Price_MoreOrLessAgressive", "L"}, {"Price_MoreOrLessAgressive_Percent", "1"}},
       0,
       9.89},
      {"no price at or below 0, never a market child",
       {{"Price_BidAskLastMid", "0"}, {"Price_MoreOrLessAgressive", "D"}, {"Price_MoreOrLessAgressive_Cents", "999"}},
       0,
       -1},
      {"five-cent grid", {{"Price_BidAskLastMid", "0"}, {"AggressivenessAdjustment_PriceIncrement", "5"}}, 0, 9.95},
      {"the parent's limit", {{"Price_BidAskLastMid", "1"}}, 9.98, 9.98},
  };
  for (const Case &c : cases) {
    Strategy_VWAP &strategy = MakeBuyer(c.settings);
    strategy.m_run.m_SubPennyPricing = 'N';
    strategy.m_run.m_LimitPrice = c.limit;
    EXPECT_NEAR(strategy.CalculateChildOrderPrice(false, false, 100), c.price, 1e-9) << c.name;
  }
}

TEST_F(VwapOrdersTest, SellsMirrorBuys) {
  Strategy_VWAP &strategy = MakeFor(m_seller, {{"Price_BidAskLastMid", "1"}, {"AvoidRemovingLiquidity", "Y"}});
  strategy.m_run.m_SubPennyPricing = 'N';
  EXPECT_NEAR(strategy.CalculateChildOrderPrice(true, false, 100), 10.00, 1e-9);
  strategy.m_run.m_LimitPrice = 10.005;
  EXPECT_NEAR(strategy.CalculateChildOrderPrice(true, false, 100), 10.005, 1e-9);
}

TEST_F(VwapOrdersTest, NoPriceWithoutASecurity) {
  m_host.securities.clear();
  Strategy_VWAP &strategy = MakeBuyer({});
  EXPECT_EQ(strategy.CalculateChildOrderPrice(true, false, 100), -1);
  EXPECT_EQ(strategy.GetTooFarAwayPrice(10), 0);
}

TEST_F(VwapOrdersTest, RandomPricesAvoidTheCentWhereChildrenRest) {
  // Ask size over ten times the bid size: a sell imbalance keeps a buy one
  // tick under the ask, so the range is 9.99 .. 10.00.
  Quote("{vBz=1|vAz=20|}");
  Strategy_VWAP &strategy = MakeBuyer({{"RandomizePriceCentsBelow", "0"}, {"Price_BidAskLastMid", "0"}});
  strategy.m_run.m_SubPennyPricing = 'N';
  WorkingChild(strategy, 500, "9.99");
  EXPECT_NEAR(strategy.CalculateChildOrderPrice(false, false, 100), 10.00, 1e-9);
  EXPECT_TRUE(CommentaryHas(strategy, "randomized (between 9.99 and 10.00)"));
  EXPECT_TRUE(CommentaryHas(strategy, " Sell Imbalance"));
  WorkingChild(strategy, 900, "10.00");
  EXPECT_NEAR(strategy.CalculateChildOrderPrice(true, false, 100), 9.99, 1e-9);
  EXPECT_NEAR(strategy.CalculateChildOrderPrice(true, true, 100), 9.99, 1e-9);

  // A wider range draws whole cents, again around the busy one.
  Quote("{vBp=9.95|}");
  m_host.randoms = {0, 0, 32767};
  EXPECT_NEAR(strategy.ChooseRandomPrice(9.95, 10.00), 9.95, 1e-9);
  EXPECT_NEAR(strategy.GetMostLoadedPrice(9.95, 10.00), 10.00, 1e-9);
  EXPECT_EQ(strategy.GetMostLoadedPrice(9.00, 9.50), 0);
  // Every draw lands on the busy cent: the tenth stands.
  m_host.randoms.assign(10, 32767);
  EXPECT_NEAR(strategy.ChooseRandomPrice(9.95, 10.00), 10.00, 1e-9);
}

TEST_F(VwapOrdersTest, AMissingAskLeavesALimitChildALimit) {
  Quote("{vAp=0|}");
  Strategy_VWAP &strategy = MakeBuyer({{"RandomizePriceCentsBelow", "0"}, {"Price_BidAskLastMid", "0"}});
  strategy.m_run.m_SubPennyPricing = 'N';
  EXPECT_NEAR(strategy.CalculateChildOrderPrice(true, false, 100), 9.99, 1e-9);
}

TEST_F(VwapOrdersTest, ScaleTiersSetTheLimit) {
  Strategy_VWAP &strategy = MakeBuyer({{"Price_BidAskLastMid", "1"}});
  strategy.m_run.m_SubPennyPricing = 'N';
  strategy.m_firstSettings.Scale_TierCount = 3;
  strategy.m_firstSettings.m_ScaleCumulativeQuantities = {1000, 3000, 5000};
  strategy.m_firstSettings.m_ScalePrices = {10.00, 9.98, 9.96};
  // Nothing worked yet: the next child lands at the offset + q.
  EXPECT_EQ(strategy.GetScaleTierIndex(100), 0);
  // 2,000 working: it lands at 2,100, in the second tier.
  WorkingChild(strategy, 2000, "9.98");
  EXPECT_EQ(strategy.GetScaleTierIndex(100), 1);
  EXPECT_NEAR(strategy.CalculateChildOrderPrice(true, false, 100), 9.98, 1e-9);
  EXPECT_FLOAT_EQ(
      strategy.m_firstSettings.m_ChildPriceByMinute[static_cast<size_t>(Strategy_VWAP::MinuteIndexOf(36000))], 9.98f);
  // The offset moves every child along the tiers.
  strategy.m_firstSettings.m_ScaleQuantityOffset = 1000;
  EXPECT_EQ(strategy.GetScaleTierIndex(100), 2);
  EXPECT_NEAR(strategy.CalculateChildOrderPrice(true, false, 100), 9.96, 1e-9);
  strategy.m_firstSettings.m_ScaleQuantityOffset = -1200;
  EXPECT_EQ(strategy.GetScaleTierIndex(100), 0);
}

TEST_F(VwapOrdersTest, DynamicAdjustmentComponents) {
  struct Case {
    const char *name;
    char side;
    VwapOrdersSettings settings;
    int hour, minute, second;
    double shortfall;
    double finishingUp;
    double total;
  };
  // 950 of 1,000 done at 15:59:30, when the schedule wants all but a few:
  // behind and finishing up, each capped to the spread of 2 cents.
  const Case cases[] = {
      {"finishing near four", 'B', {}, 15, 59, 30, 0.02, 0.02, 0.04},
      // Go-along follows the market's volume (none here), not the clock.
      {"a participation strategy does not hurry", 'B', {{"PercentGoAlong", "10"}}, 15, 59, 30, 0, 0, 0},
      {"weighted", 'B', {{"DynamicAggressivenessWeight", "2.5"}}, 15, 59, 30, 0.02, 0.02, 0.02},
      // Nothing executed yet is no better price, for a sell either: only the
      // shortfall against the schedule counts.
      {"a sell before any fill", 'S', {}, 11, 0, 0, 0.02, 0, 0.02},
  };
  for (const Case &c : cases) {
    VwapOrdersSettings settings = c.settings;
    settings.emplace("DynamicAggressivenessAdjustment", "Y");
    Strategy_VWAP &strategy = MakeFor(c.side == 'B' ? m_parent : m_seller, settings);
    strategy.m_run.m_Spread = 0.02;
    strategy.m_run.m_LastOwnDataMinuteIndex = 0;
    strategy.m_run.m_StartOfStrategy_secondsPastMidnight = 34200;
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34200;
    strategy.m_run.m_SharesToGoAfterSyncPoint = 1000;
    strategy.m_perMinute.m_MyCumulativeExecutedByMinute[kVwapLastMinuteIndex] = c.side == 'B' ? 950 : 0;
    SetNewYorkTime(c.hour, c.minute, c.second);
    double shortfall = -1, better = -1, finishing = -1, fast = -1;
    EXPECT_NEAR(strategy.CalculateDynamicAggressivenessAdjustment(1.00, shortfall, better, finishing, fast), c.total,
                1e-9)
        << c.name;
    EXPECT_NEAR(shortfall, c.shortfall, 1e-9) << c.name;
    EXPECT_EQ(better, 0) << c.name;
    EXPECT_NEAR(finishing, c.finishingUp, 1e-9) << c.name;
    EXPECT_EQ(fast, 0) << c.name;
  }
}

TEST_F(VwapOrdersTest, DynamicAdjustmentOffIsZeroAndStillTimed) {
  Strategy_VWAP &strategy = MakeBuyer({});
  double shortfall = 0, better = 0, finishing = 0, fast = 0;
  const int32_t before = strategy.m_accounting.m_HistDynaAggr_ms[0] + strategy.m_accounting.m_HistDynaAggr_ms[1];
  EXPECT_EQ(strategy.CalculateDynamicAggressivenessAdjustment(10, shortfall, better, finishing, fast), 0);
  int32_t after = 0;
  for (int32_t count : strategy.m_accounting.m_HistDynaAggr_ms)
    after += count;
  EXPECT_EQ(after, before + 1);
}

// --- stale children

TEST_F(VwapOrdersTest, StaleChildrenAreCancelledOnceAndNotAgainSoon) {
  Strategy_VWAP &strategy = MakeBuyer({{"Convert2MktOrCxl_To", "60"}, {"Convert2MktOrCxl_CXL", "Y"}});
  SlaveOrder &stale = WorkingChild(strategy, 300, "9.95");
  stale.GetOrder()->SetTimeNumber(95800); // two minutes old
  SlaveOrder &young = WorkingChild(strategy, 300, "9.95");
  young.GetOrder()->SetTimeNumber(95930);
  WorkingChild(strategy, 300, "MKT CLO");

  EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(10.00), 300);
  EXPECT_EQ(m_repricer.cancelled, std::vector<std::string>{stale.GetName()});
  EXPECT_TRUE(CommentaryHas(strategy, "is still open for 300 shares at 9.95, so I will Cancel it, reason: Too Old "
                                      "(02:00)  orderTime: 09:58:00"));
  // Within two seconds there is no scan.
  EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(10.00), 0);
  Advance(2);
  EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(10.00), 0);
  EXPECT_EQ(m_repricer.cancelled.size(), 1u);
  EXPECT_TRUE(CommentaryHas(strategy, "I want to Cancel it, but it has already been Canceled"));
  // A replacement price that is no better leaves them alone.
  Advance(60);
  EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(9.90), 0);
  EXPECT_EQ(m_repricer.cancelled.size(), 1u);
}

TEST_F(VwapOrdersTest, StaleChildrenGoToTheLimitButNotTwice) {
  Strategy_VWAP &strategy = MakeBuyer({{"Convert2MktOrCxl_To", "60"}, {"Convert2MktOrCxl_MKT", "Y"}});
  strategy.m_run.m_LimitPrice = 10.00;
  SlaveOrder &stale = WorkingChild(strategy, 300, "9.95");
  stale.GetOrder()->SetTimeNumber(95800);
  SlaveOrder &atLimit = WorkingChild(strategy, 300, "10.00");
  atLimit.GetOrder()->SetTimeNumber(95800);
  EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(10.01), 1);
  ASSERT_EQ(m_repricer.repriced.size(), 1u);
  EXPECT_EQ(m_repricer.repriced[0].first, stale.GetName());
  EXPECT_EQ(m_repricer.repriced[0].second, 10.00);
  EXPECT_TRUE(m_repricer.cancelled.empty());
  EXPECT_TRUE(CommentaryHas(strategy, "so I'm changing the price from 9.95 to 10.00, reason: Too Old"));
  // While its replacement is pending the child is not re-priced again.
  Advance(2);
  EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(10.01), 0);
  EXPECT_EQ(m_repricer.repriced.size(), 1u);
}

// Every child the strategy sends keeps the quote it went into: auction
// and intraday children, and the replacement of a re-priced one.
TEST_F(VwapOrdersTest, EveryChildSentKeepsTheQuoteOfThatMoment) {
  Strategy_VWAP &strategy = MakeBuyer({{"Convert2MktOrCxl_To", "60"}, {"Convert2MktOrCxl_MKT", "Y"}});
  strategy.m_run.m_LimitPrice = 10.00;
  SlaveOrder *opening = strategy.SendAdditionalQuantity(100, 0, true, false);
  SlaveOrder *intraday = strategy.SendAdditionalQuantity(100, 9.99, false, false);
  ASSERT_NE(opening, nullptr);
  ASSERT_NE(intraday, nullptr);
  for (const SlaveOrder *child : {opening, intraday}) {
    EXPECT_DOUBLE_EQ(child->GetBidAtSend(), 9.99);
    EXPECT_DOUBLE_EQ(child->GetAskAtSend(), 10.01);
  }

  Quote("{vBp=9.97|vAp=9.98|}");
  WorkingChild(strategy, 300, "9.95").GetOrder()->SetTimeNumber(95800);
  EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(10.01), 1);
  const SlaveOrder &replacement = *m_parent.GetSlaves().back();
  ASSERT_NE(replacement.GetReplaces(), nullptr);
  EXPECT_DOUBLE_EQ(replacement.GetBidAtSend(), 9.97);
  EXPECT_DOUBLE_EQ(replacement.GetAskAtSend(), 9.98);
  EXPECT_DOUBLE_EQ(intraday->GetBidAtSend(), 9.99) << "a child keeps its own";
}

TEST_F(VwapOrdersTest, ARefusedRepriceIsNotCountedAsDone) {
  Strategy_VWAP &strategy = MakeBuyer({{"Convert2MktOrCxl_To", "60"}, {"Convert2MktOrCxl_MKT", "Y"}});
  m_repricer.refuseReprices = true;
  WorkingChild(strategy, 300, "9.95").GetOrder()->SetTimeNumber(95800);
  EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(10.01), 0);
  EXPECT_EQ(m_repricer.repriced.size(), 1u);
}

TEST_F(VwapOrdersTest, AMarketReplacementIsMoreAggressiveAndNoPriceIsNot) {
  struct Case {
    char side;
    const char *childPrice;
    double newPrice;
    int32_t cancelled;
  };
  const Case cases[] = {
      {'B', "9.95", 0, 300},      {'S', "10.05", 0, 300}, // a market child would take the quote
      {'B', "9.95", -1, 0},       {'S', "10.05", -1, 0},  // no price to compare with
      {'S', "10.05", 10.00, 300}, {'S', "10.05", 10.10, 0},
  };
  for (const Case &c : cases) {
    Strategy_VWAP &strategy =
        MakeFor(c.side == 'B' ? m_parent : m_seller, {{"Convert2MktOrCxl_To", "60"}, {"Convert2MktOrCxl_CXL", "Y"}});
    SlaveOrder &child = WorkingChild(strategy, 300, c.childPrice);
    child.GetOrder()->SetTimeNumber(95800);
    EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(c.newPrice), c.cancelled)
        << c.side << " " << c.newPrice;
    // Done: not in the next case's way.
    child.GetOrder()->SetExecutedQuantity(300);
    child.OnOrderUpdate(*child.GetOrder());
  }
}

TEST_F(VwapOrdersTest, NoScanWithoutAConversionTime) {
  Strategy_VWAP &strategy = MakeBuyer({{"Convert2MktOrCxl_CXL", "Y"}});
  WorkingChild(strategy, 300, "9.95").GetOrder()->SetTimeNumber(90000);
  EXPECT_EQ(strategy.ScanForUnFilledOrders_ConvertToMarketOrCxlIfNeeded(10.00), 0);
  EXPECT_TRUE(m_repricer.cancelled.empty());
}

// --- sizes and timing

TEST_F(VwapOrdersTest, RandomSizesUseEveryLotSizeBeforeReshuffling) {
  m_host.randoms = {100, 20000, 32767, 5, 9000, 31000, 17};
  // No parent: the size is not cut to what remains.
  Strategy_VWAP &strategy =
      Make({{"RandomizeQuantity", "Y"}, {"QuantityMinimum", "200"}, {"QuantityMaximum", "500"}, {"OrderSize", "100"}},
           nullptr);
  std::multiset<int32_t> drawn{strategy.m_run.m_QuantityOfNextOrderToBeSent};
  for (int i = 0; i < 3; ++i) {
    strategy.RandomizeQuantityOfNextOrderToBeSent();
    drawn.insert(strategy.m_run.m_QuantityOfNextOrderToBeSent);
  }
  EXPECT_EQ(drawn, (std::multiset<int32_t>{200, 300, 400, 500}));
  EXPECT_EQ(strategy.m_run.m_RandomOrderSizes[4], 0);
  // The list is used up: the next draw reshuffles it.
  strategy.RandomizeQuantityOfNextOrderToBeSent();
  EXPECT_EQ(strategy.m_run.m_RandomOrderSizeIndex, 1);

  // The display cap holds, but never below the minimum.
  strategy.m_run.m_MaxShowQuantity = 100;
  strategy.RandomizeQuantityOfNextOrderToBeSent();
  EXPECT_EQ(strategy.m_run.m_QuantityOfNextOrderToBeSent, 200);
}

TEST_F(VwapOrdersTest, RandomSizesShrinkInTheLastTwentiethOfTheRun) {
  Strategy_VWAP &strategy =
      Make({{"RandomizeQuantity", "Y"}, {"QuantityMinimum", "400"}, {"QuantityMaximum", "400"}, {"OrderSize", "100"}},
           nullptr);
  strategy.m_firstSettings.QuantityMinimum = 100;
  strategy.m_run.m_RandomOrderSizeIndex = 0; // the 400 drawn at construction again
  strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 34000;
  strategy.m_run.m_DeadlineForCompletion_secPastMidnight = 36050; // a twentieth is 102 s; 50 s are left
  strategy.RandomizeQuantityOfNextOrderToBeSent();
  // 50 / 102 of 400 is 196, to the nearest lot 200.
  EXPECT_EQ(strategy.m_run.m_QuantityOfNextOrderToBeSent, 200);
}

TEST_F(VwapOrdersTest, ReloadDelaysShrinkNearTheEnd) {
  struct Case {
    int hour, minute;
    std::vector<int> randoms;
    int32_t delay;
  };
  const Case cases[] = {
      {10, 0, {0}, 10},
      {10, 0, {32767}, 20},
      {15, 59, {32767}, 1}, // 60 s left: 0 .. 1
      {16, 5, {32767}, 0},  // past the close: none
  };
  Strategy_VWAP &strategy = MakeBuyer({{"ReloadAfterDelay_Low", "10"}, {"ReloadAfterDelay_High", "20"}});
  for (const Case &c : cases) {
    m_host.randoms = c.randoms;
    EXPECT_EQ(strategy.GetReloadDelaySeconds(c.hour * 3600 + c.minute * 60), c.delay) << c.hour << ":" << c.minute;
  }
  strategy.m_firstSettings.ReloadAfterDelay_High = 5;
  EXPECT_EQ(strategy.GetReloadDelaySeconds(36000), 0);
}

TEST_F(VwapOrdersTest, GoAlongDurationFollowsTheVolumeProfile) {
  struct Case {
    int32_t quantity;
    double limit;
    bool flatProfile;
    int32_t seconds;
  };
  const Case cases[] = {
      {500, 0, false, 360},     // 5,000 shares of market volume: six minutes at 1,000 a minute
      {500, 10.00, false, 540}, // a limit may not trade all of it
      {50, 0, false, 30},       // half of the next minute
      {500, 0, true, 360 * 60}, // no volume ahead: until the close
      {0, 0, false, 0},
  };
  for (const Case &c : cases) {
    Strategy_VWAP &strategy = MakeBuyer({{"PercentGoAlong", "10"}});
    strategy.m_run.m_LimitPrice = c.limit;
    for (int32_t m = 0; m < kVwapMinutesPerArray; ++m)
      strategy.m_perMinute.m_HistoricalCumulativeVolumeByMinute[static_cast<size_t>(m)] = c.flatProfile ? 0 : m * 1000;
    EXPECT_EQ(strategy.EstimateGoAlongDurationSeconds(c.quantity), c.seconds) << c.quantity;
  }
}

TEST_F(VwapOrdersTest, DocumentLimitsCapTheChildSize) {
  Strategy_VWAP &strategy = MakeBuyer({});
  // 500,000 dollars at 10.00 is 50,000 shares: the 10,000-share limit holds.
  EXPECT_EQ(strategy.GetMaxOrderSizeByDocumentLimits(), 10000);
  EXPECT_EQ(m_host.dollarLimitCurrencies, std::vector<std::string>{"USD"});
  m_host.singleOrderDollarLimit = 55555;
  EXPECT_EQ(strategy.GetMaxOrderSizeByDocumentLimits(), 5500);
  m_host.singleOrderShareLimit = std::nullopt;
  EXPECT_EQ(strategy.GetMaxOrderSizeByDocumentLimits(), 0);
}

} // namespace
} // namespace qel
