// A basket's day on the station: made from a .BSK template of the files
// folder, sent one order per line through the basket send path to the test
// router, acknowledged, partly and wholly filled, and its rest cancelled by
// the router. After each step the basket's figures (sent, executed, money,
// slippage, P/L, index values) are those worked out by hand below.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/BasketDay.h"

namespace day {
namespace {

// The quotes of the day: IBM 20.00 / 20.10, last 20.05, VWAP 20.06; MSFT
// 10.00 / 10.02, last 10.01. A basket of 2 units of TECH.BSK (IBM 100,
// MSFT 200), price weighted over a divisor of 2 and base shares of 1, bought
// at the ask. Its benchmarks are the last prices when it was sent.
//
// Line figures (T target, S sent, C cancelled, E executed, M money, B
// benchmark, N = S - C ordered net, K = S - C - E, U = T - (S - C), P the
// ask): committed cost = K x P + M; projected cost = U x P + committed;
// committed slippage = committed - B x N; committed P/L = N x last -
// committed; executed P/L = E x last - M; projected P/L = T x last -
// projected; projected vs VWAP = T x VWAP - projected.
//
// Index values: the sums of target x quote over (divisor x base shares) and
// over the units, so each total is divided by 4 in index units:
// bid (200 x 20.00 + 400 x 10.00) / 4 = 2000, ask (4020 + 4008) / 4 = 2007,
// last (4010 + 4004) / 4 = 2003.5.
struct LineStep {
  int64_t sent = 0;
  int64_t executed = 0;
  int64_t cancelled = 0;
  double money = 0;
};

struct LifeStep {
  const char *name;
  LineStep ibm;
  LineStep msft;
  double committedCost;
  double committedSlippage;
  double committedPL;
  double executedPL;
  double projectedCost;
  double projectedPL;
  double projectedVsVwap;
  double executedMoney;
  double bidIndex = 2000;
  double askIndex = 2007;
  double lastIndex = 2003.5;
};

const LifeStep kLife[] = {
    // Made: nothing committed; projected at the ask without benchmarks:
    // 200 x 20.10 + 400 x 10.02 = 8028; P/L (4010 - 4020) + (4004 - 4008).
    {"made", {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0, 0, 8028, -14, 200 * 20.06 - 4020, 0},
    // Sent and acknowledged: committed = projected = 8028; benchmarks
    // 20.05 and 10.01: slippage (4020 - 4010) + (4008 - 4004) = 14.
    {"acknowledged", {200, 0, 0, 0}, {400, 0, 0, 0}, 8028, 14, -14, 0, 8028, -14, -8, 0},
    // IBM 100 at 20.08 (M 2008), MSFT 400 at 10.00 (M 4000): IBM committed
    // 100 x 20.10 + 2008 = 4018, MSFT 4000; slippage 8 - 4; committed P/L
    // -8 + 4; executed P/L (2005 - 2008) + (4004 - 4000) = 1.
    {"filled", {200, 100, 0, 2008}, {400, 400, 0, 4000}, 8018, 4, -4, 1, 8018, -4, 4012 - 4018.0, 6008},
    // The router cancels IBM's other 100: N = 100, K = 0, U = 100; IBM
    // committed 2008, slippage 2008 - 2005 = 3, P/L 2005 - 2008 = -3;
    // projected 100 x 20.10 + 2008 = 4018 as before.
    {"rest cancelled", {200, 100, 100, 2008}, {400, 400, 0, 4000}, 6008, -1, 1, 1, 8018, -4, -6, 6008},
    // IBM moves to 20.20 / 20.30, last 20.25: IBM projected 100 x 20.30 +
    // 2008 = 4038; committed and executed P/L 2025 - 2008 = 17; projected
    // P/L 4050 - 4038 = 12; vs VWAP 4012 - 4038. Index values bid
    // (4040 + 4000) / 4, ask (4060 + 4008) / 4, last (4050 + 4004) / 4.
    {"IBM moved",
     {200, 100, 100, 2008},
     {400, 400, 0, 4000},
     6008,
     -1,
     21,
     21,
     8038,
     16,
     -26,
     6008,
     2010,
     2017,
     2013.5},
};

class BasketLifeTest : public BasketDayTest {
protected:
  void SetUp() override {
    WriteTechTemplate();
    StartDay();
  }

  static void Check(qel::Basket &basket, const LifeStep &step) {
    SCOPED_TRACE(step.name);
    basket.Recalculate();
    basket.CalculateIndexValues();
    const qel::BasketTotals &t = basket.Totals();
    const auto line = [&](const char *symbol, const LineStep &want) {
      SCOPED_TRACE(symbol);
      const qel::BasketItem *item = basket.FindItem(symbol);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->GetSentQuantity(), want.sent);
      EXPECT_EQ(item->GetExecutedQuantity(), want.executed);
      EXPECT_EQ(item->GetCancelledQuantity(), want.cancelled);
      EXPECT_NEAR(item->GetExecutedMoney(), want.money, 1e-6);
    };
    line("IBM", step.ibm);
    line("MSFT", step.msft);
    const struct {
      const char *name;
      double usd;
      double index;
      double want;
    } figures[] = {
        {"committed cost", t.money.committedCost, t.index.committedCost, step.committedCost},
        {"committed slippage", t.money.committedSlippage, t.index.committedSlippage, step.committedSlippage},
        {"committed P/L", t.money.committedPL, t.index.committedPL, step.committedPL},
        {"executed P/L", t.money.executedPL, t.index.executedPL, step.executedPL},
        {"projected cost", t.money.projectedCost, t.index.projectedCost, step.projectedCost},
        {"projected P/L", t.money.projectedPL, t.index.projectedPL, step.projectedPL},
        {"projected vs VWAP", t.money.projectedVsVwap, t.index.projectedVsVwap, step.projectedVsVwap},
    };
    for (const auto &f : figures) {
      EXPECT_NEAR(f.usd, f.want, 1e-6) << f.name;
      EXPECT_NEAR(f.index, f.want / 4, 1e-6) << f.name << " in index units";
    }
    EXPECT_NEAR(t.executedMoney, step.executedMoney, 1e-6);
    EXPECT_NEAR(t.fractionDone, step.committedCost == 0 ? 0 : step.executedMoney / step.committedCost, 1e-9);
    EXPECT_NEAR(basket.GetPercentDone(), step.executedMoney / step.projectedCost * 100, 1e-9);
    EXPECT_NEAR(t.bidIndex, step.bidIndex, 1e-9);
    EXPECT_NEAR(t.askIndex, step.askIndex, 1e-9);
    EXPECT_NEAR(t.lastIndex, step.lastIndex, 1e-9);
    EXPECT_FALSE(t.missingQuote);
  }
};

TEST_F(BasketLifeTest, FiguresFollowTheOrdersFromSendToCancel) {
  qel::Basket *basket = MakeBasket(2);
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->GetBasketId(), "AA");
  EXPECT_EQ(basket->GetKey(), "ABC20260105STA1_AA");
  EXPECT_EQ(basket->GetShares(), 2);
  ASSERT_TRUE(Subscribed({"IBM", "MSFT"}));
  Quote("IBM", 20.00, 20.10, 20.05, 20.06);
  Quote("MSFT", 10.00, 10.02, 10.01);
  Check(*basket, kLife[0]);

  Send(*basket);
  ASSERT_TRUE(Attached(*basket, 0, 0));
  const std::vector<qel::tools::StationMessage> orders = SentTo("NYSE");
  ASSERT_EQ(orders.size(), 2u);
  for (const auto &[symbol, quantity, price] : {std::tuple{"IBM", "200", 20.10}, std::tuple{"MSFT", "400", 10.02}}) {
    SCOPED_TRACE(symbol);
    const int32_t number = RouterOrder(symbol, '1');
    ASSERT_NE(number, 0);
    const qel::tools::BookedOrder &booked = m_station.Router(false)->Orders().at(number);
    EXPECT_EQ(booked.quantity, std::stoi(quantity));
    EXPECT_DOUBLE_EQ(booked.price, price);
  }
  EXPECT_DOUBLE_EQ(basket->FindItem("IBM")->GetBenchmarkPrice(), 20.05);
  EXPECT_DOUBLE_EQ(basket->FindItem("MSFT")->GetBenchmarkPrice(), 10.01);
  Check(*basket, kLife[1]);

  qel::tools::TestRouter &router = *m_station.Router(false);
  const int32_t ibm = RouterOrder("IBM", '1');
  ASSERT_TRUE(router.Fill(ibm, 100, 20.08));
  ASSERT_TRUE(router.Fill(RouterOrder("MSFT", '1'), 400, 10.00));
  ASSERT_TRUE(Attached(*basket, 500, 0));
  Check(*basket, kLife[2]);

  ASSERT_TRUE(router.CancelOpen(ibm));
  ASSERT_TRUE(Attached(*basket, 500, 100));
  Check(*basket, kLife[3]);
  EXPECT_NEAR(basket->GetPercentSent(), 500.0 / 600 * 100, 1e-9);

  Quote("IBM", 20.20, 20.30, 20.25, 20.06);
  Check(*basket, kLife[4]);
}

} // namespace
} // namespace day
