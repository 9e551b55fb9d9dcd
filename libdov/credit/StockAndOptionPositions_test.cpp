/*
 * Exercises the option record's arithmetic and names on hand-built legs, then the owning record's
 * parsing, merging, refusals, requirement cache and shutdown. The leg tests need no owner, as the
 * derived figures depend on the leg's own fields alone. The owner tests go through
 * AddOptionPosition, checking the returned index, the stored positions and the trace lines
 * together. The last test runs a real thread to show that destruction stops and joins it.
 */
#include "libdov/credit/StockAndOptionPositions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "libdov/log/testing/ScopedTraceLines.h"

namespace dov {
namespace {

using Leg = OptionPositionRecord;

// The defaults describe a standard dated contract, so a case spells out only what differs from it.
// An expiry of 2501 makes a leg without a day.
Leg MakeLeg(int32_t putCall, float strike, int32_t quantity, float deliverable = 1, float multiplier = 100,
            int32_t expiry = 250117) {
  return Leg("IBM", strike, expiry, putCall, quantity, 1.0f, deliverable, multiplier, nullptr);
}

TEST(OptionPositionRecordTest, DerivedQuantities) {
  struct Case {
    const char *name;
    Leg leg;
    float adjustedStrike;
    int32_t shares;
    int32_t lots;
  };
  // The cases pair each special value with the figure it must not disturb: a deliverable of 1.5
  // turns 2 contracts into 3 lots while the share count stays 200, and 25 contracts of 10 shares
  // make 2 lots, the half being cut.
  const Case cases[] = {
      {"standard", MakeLeg(Leg::kCall, 50, 3), 50, 300, 3},
      {"short", MakeLeg(Leg::kPut, 50, -3), 50, -300, -3},
      {"multiplier 0 counts as 100", MakeLeg(Leg::kCall, 50, 2, 1, 0), 50, 200, 2},
      {"deliverable 0 leaves the strike", MakeLeg(Leg::kCall, 50, 2, 0), 50, 200, 2},
      {"adjusted deliverable", MakeLeg(Leg::kCall, 60, 2, 1.5f), 40, 200, 3},
      {"lots truncate toward zero", MakeLeg(Leg::kCall, 60, -3, 1.5f), 40, -300, -4},
      {"mini contracts", MakeLeg(Leg::kCall, 50, 25, 1, 10), 50, 250, 2},
      // 10 x 100 x 0.7f is 700 in single precision, 699.99... in double.
      {"fractional deliverable", MakeLeg(Leg::kCall, 50, 10, 0.7f), 50 / 0.7f, 1000, 7},
  };
  for (const Case &c : cases) {
    // Compared with a float tolerance, since 50 / 0.7f has no exact value; the counts below must
    // match exactly.
    EXPECT_FLOAT_EQ(c.adjustedStrike, c.leg.GetAdjustedStrike()) << c.name;
    EXPECT_EQ(c.shares, c.leg.GetShareQuantity()) << c.name;
    EXPECT_EQ(c.lots, c.leg.GetStandardLots()) << c.name;
  }
}

// Covers the deliverable and the multiplier separately, then both at 0, where each step is skipped
// and lots equal contracts.
TEST(OptionPositionRecordTest, ContractsForLots) {
  EXPECT_EQ(3, MakeLeg(Leg::kCall, 50, 5).ContractsForLots(3));
  EXPECT_EQ(2, MakeLeg(Leg::kCall, 50, 5, 1.5f).ContractsForLots(3));
  // 1 / 0.1f falls a hair short of 10: the epsilon keeps it whole.
  EXPECT_EQ(10, MakeLeg(Leg::kCall, 50, 5, 0.1f).ContractsForLots(1));
  EXPECT_EQ(30, MakeLeg(Leg::kCall, 50, 5, 1, 10).ContractsForLots(3));
  // 2 / 3 is truncated to 0: no whole contract fits in two lots when one contract delivers three.
  EXPECT_EQ(0, MakeLeg(Leg::kCall, 50, 5, 3).ContractsForLots(2));
  EXPECT_EQ(3, MakeLeg(Leg::kCall, 50, 5, 0, 0).ContractsForLots(3));
}

// Checks both sides of the strike for puts and calls, the put exactly at the strike, and a leg
// that is neither, which yields 0 even where a call would give 5.
TEST(OptionPositionRecordTest, ExpiryKeyAndOutOfTheMoney) {
  EXPECT_EQ(250117, MakeLeg(Leg::kCall, 50, 1).GetExpirationKey());
  EXPECT_EQ(2501, MakeLeg(Leg::kCall, 50, 1, 1, 100, 2501).GetExpirationKey());
  const Leg put = MakeLeg(Leg::kPut, 50, 1);
  const Leg call = MakeLeg(Leg::kCall, 50, 1);
  const Leg neither = MakeLeg(0, 50, 1);
  EXPECT_DOUBLE_EQ(5, put.GetOutOfTheMoney(55));
  EXPECT_DOUBLE_EQ(0, put.GetOutOfTheMoney(45));
  EXPECT_DOUBLE_EQ(0, put.GetOutOfTheMoney(50));
  EXPECT_DOUBLE_EQ(5, call.GetOutOfTheMoney(45));
  EXPECT_DOUBLE_EQ(0, call.GetOutOfTheMoney(55));
  EXPECT_DOUBLE_EQ(0, neither.GetOutOfTheMoney(45));
  // Against the adjusted strike: 60 / 1.5 = 40.
  EXPECT_DOUBLE_EQ(5, MakeLeg(Leg::kPut, 60, 1, 1.5f).GetOutOfTheMoney(45));
}

// Sets the two renderings side by side. The description keeps the root's case and pads the strike,
// as in "ibm" and " 7.00", while the leg name uses capitals and the trimmed strike. Month 0 shows
// as dots in the one and as plain digits in the other.
TEST(OptionPositionRecordTest, DescriptionAndLegName) {
  struct Case {
    Leg leg;
    const char *description;
    const char *legName;
  };
  const Case cases[] = {
      {MakeLeg(Leg::kCall, 150, 1), "IBM CALL 17JAN25\t150.00", "IBM_C_250117_150"},
      {MakeLeg(Leg::kPut, 150, 1, 1, 100, 2501), "IBM PUT  JAN25\t150.00", "IBM_P_2501_150"},
      {MakeLeg(Leg::kPut, 22.5f, 1, 1, 100, 2500), "IBM PUT  ...25\t22.50", "IBM_P_2500_22.5"},
      {Leg("ibm", 7, 260320, Leg::kPut, 1, 1, 1, 100, nullptr), "ibm PUT  20MAR26\t 7.00", "IBM_P_260320_7"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.description, c.leg.GetDescription());
    EXPECT_EQ(c.legName, c.leg.GetLegName());
  }
}

TEST(StockAndOptionPositionsTest, StockRequirementPerShare) {
  struct Case {
    int32_t quantity;
    double price;
    double factor;
    double perShare;
  };
  // One case or more for each price step. A factor of 0 counts as 1 and -2 doubles the result, as
  // only its size matters. At 16.67 the 30 % rule has just taken over, giving 5.001 instead of the
  // flat 5.
  const Case cases[] = {
      {100, 40, 0, 10},
      {100, 40, -2, 20},
      {-100, 2, 0, 2.5},
      {-100, 10, 0, 5},
      {-100, 20, 0, 6},
      {-100, 20, 0.5, 3},
      {-100, 16.67, 0, 0.3 * 16.67},
  };
  for (const Case &c : cases) {
    // A new record for each case, because the cached requirement of the previous one would be
    // returned otherwise.
    StockAndOptionPositions p;
    p.m_nStockQty = c.quantity;
    p.m_dStockPrice = c.price;
    p.m_dStockFactor = c.factor;
    EXPECT_DOUBLE_EQ(c.perShare, p.GetStockRequirementPerShare()) << c.quantity << " at " << c.price;
    EXPECT_DOUBLE_EQ(c.perShare, p.m_dStockReqPerShare);
    p.m_dStockPrice = 1000; // kept while not 0
    EXPECT_DOUBLE_EQ(c.perShare, p.GetStockRequirementPerShare());
  }
}

// Shows what makes a holding distinct: the day and the kind do, the spelling of the strike does
// not.
TEST(StockAndOptionPositionsTest, OnePositionPerLegName) {
  ScopedTraceLines trace;
  StockAndOptionPositions p;
  EXPECT_EQ(1, p.AddOptionPosition("IBM PUT 20JAN17 150", 3, 1.5, 1, 100));
  EXPECT_EQ(2, p.AddOptionPosition("IBM PUT JAN17 150", 4, 1.5, 1, 100)); // no day: another row
  EXPECT_EQ(3, p.AddOptionPosition("IBM CALL 20JAN17 150", 5, 1.5, 1, 100));
  // "150.0" names the same leg as "150", so the first index comes back and the quantities net to 3
  // - 5 = -2.
  EXPECT_EQ(1, p.AddOptionPosition("IBM PUT 20JAN17 150.0", -5, 1.5, 1, 100));
  ASSERT_EQ(3u, p.GetOptionCount());
  EXPECT_EQ(-2, p.GetOption(0)->m_nQuantity);
  EXPECT_EQ(-2, p.GetOption(0)->m_nOriginalQuantity);
  EXPECT_EQ(4, p.GetOption(1)->m_nQuantity);
  const auto lines = trace.Lines();
  int duplicates = 0;
  // Each matching line adds 1, so the check below proves that one merge is logged exactly once.
  for (const std::string &line : lines)
    duplicates +=
        line.find("Duplicate position, BaseSymbol IBM Put ExpDate_YYMM 1701  Strike 150.000000") != std::string::npos;
  EXPECT_EQ(1, duplicates);
}

// Starts with a holding near the limit: 20,000,000 x 100 is 2,000,000,000 shares, just under
// 2,147,483,647. That makes the last refused case fail on the combined total of 2,200,000,000,
// though its own quantity would fit.
TEST(StockAndOptionPositionsTest, FiguresPastTheRecordAreRefused) {
  ScopedTraceLines trace;
  StockAndOptionPositions p;
  ASSERT_EQ(1, p.AddOptionPosition("IBM PUT 20JAN17 150", 20'000'000, 1.5, 1, 100));
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char *symbol;
    int32_t quantity;
    double price, deliverable, multiplier;
  };
  // Each row breaks one figure, so a refusal can be traced to it: not a number, infinite, too
  // large for single precision, negative, or a count past 32 bits.
  const Case refused[] = {
      {"IBM CALL 20JAN17 150", 1, nan, 1, 100},        {"IBM CALL 20JAN17 150", 1, 1e300, 1, 100},
      {"IBM CALL 20JAN17 150", 1, 1, inf, 100},        {"IBM CALL 20JAN17 150", 1, 1, 1, -100},
      {"IBM CALL 20JAN17 150", 1, 1, 1, nan},          {"IBM CALL 20JAN17 1e300", 1, 1, 1, 100},
      {"IBM CALL 20JAN17 150", 30'000'000, 1, 1, 100}, // shares past 32 bits
      {"IBM CALL 20JAN17 150", 2'000'000, 1, 20, 100}, // deliverables past 32 bits
      {"IBM PUT 20JAN17 150", 2'000'000, 1.5, 1, 100}, // the holding would pass them
  };
  for (const Case &c : refused)
    EXPECT_EQ(0, p.AddOptionPosition(c.symbol, c.quantity, c.price, c.deliverable, c.multiplier)) << c.symbol;
  // The refused calls must leave no trace in the list: still one option, with its quantity
  // unchanged.
  ASSERT_EQ(1u, p.GetOptionCount());
  EXPECT_EQ(20'000'000, p.GetOption(0)->m_nQuantity);
  EXPECT_TRUE(trace.Has("out of range"));

  // The server's "no deliverable" is a standard one.
  EXPECT_EQ(2, p.AddOptionPosition("IBM CALL 20JAN17 150", 1, 1, 0, 100));
  EXPECT_FLOAT_EQ(1, p.GetOption(1)->m_fDeliverableMultiplier);
  // A negative deliverable is finite and passes the range check, then is stored as 1 just like 0.
  EXPECT_EQ(3, p.AddOptionPosition("IBM CALL 20JAN17 155", 1, 1, -2, 100));
  EXPECT_FLOAT_EQ(1, p.GetOption(2)->m_fDeliverableMultiplier);
}

// Stands in for a solve with a thread that ends only when the abort flag is raised, so the test
// finishes only if the destructor raises it before joining.
TEST(StockAndOptionPositionsTest, DestroyingTheRecordAbortsAndJoinsItsWorker) {
  auto p = std::make_unique<StockAndOptionPositions>();
  std::atomic<bool> started{false};
  // The worker gets the plain pointer because the unique_ptr itself is changed by reset on this
  // thread while the worker is still running.
  StockAndOptionPositions *record = p.get();
  p->m_bBusy = 1;
  p->m_hThread = std::thread([record, &started] {
    started = true;
    while (!record->m_bAbort)
      std::this_thread::yield();
    // Writes to the record after the abort, which is valid only because the destructor joins
    // before the members are gone.
    record->m_bBusy = 0;
  });
  // Waits until the worker is running, so that destruction meets a live thread and not one that
  // has yet to start.
  while (!started)
    std::this_thread::yield();
  p.reset(); // would hang or leave the thread running without the abort
  SUCCEED();
}

} // namespace
} // namespace dov
